/*
 * Converts the focus queue reply between JSON and a struct.
 */
#include "tracker/TrackerFocusResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

// A reply of success false with an error text still gives a value; nullopt means the JSON itself
// did not fit. Callers therefore check both the optional and success.
std::optional<TrackerFocusResponse> TrackerFocusResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerFocusResponse out;
    out.success = r.required<bool>(u"success");
    out.items = r.optional<QList<TrackerFocusItem>>(u"items");
    out.total = r.optional<qint64>(u"total");
    out.error = r.optional<QString>(u"error");
    return r.ok() ? std::optional(out) : std::nullopt;
}

// The key success is written even when false, since fromJson() requires it.
QJsonObject TrackerFocusResponse::toJson() const
{
    QJsonObject o{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(o, QStringLiteral("items"), items);
    WireJson::putIfPresent(o, QStringLiteral("total"), total);
    WireJson::putIfPresent(o, QStringLiteral("error"), error);
    return o;
}
