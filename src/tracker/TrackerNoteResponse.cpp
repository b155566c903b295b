/*
 * Converts the reply to a note request from and to JSON, where the success flag is required and
 * the note and the error text may be missing.
 */
#include "tracker/TrackerNoteResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<TrackerNoteResponse> TrackerNoteResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerNoteResponse out;
    out.success = r.required<bool>(u"success");
    out.note = r.optional<TrackerNote>(u"note");
    out.error = r.optional<QString>(u"error");
    // Checked once after all reads, so a reply is returned whole or not at all.
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerNoteResponse::toJson() const
{
    QJsonObject o{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(o, QStringLiteral("note"), note);
    WireJson::putIfPresent(o, QStringLiteral("error"), error);
    return o;
}
