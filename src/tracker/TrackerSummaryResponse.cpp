/*
 * Reads and writes the envelope around a TrackerSummary.
 */
#include "tracker/TrackerSummaryResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<TrackerSummaryResponse> TrackerSummaryResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerSummaryResponse out;
    out.success = r.required<bool>(u"success");
    out.summary = r.optional<TrackerSummary>(u"summary");
    out.error = r.optional<QString>(u"error");
    // Only success must be present. A reply with success false still parses, with or without an
    // error text, so callers have to check success themselves.
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerSummaryResponse::toJson() const
{
    QJsonObject o{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(o, QStringLiteral("summary"), summary);
    WireJson::putIfPresent(o, QStringLiteral("error"), error);
    return o;
}
