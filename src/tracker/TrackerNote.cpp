/*
 * Converts one note of a tracked job between JSON and a struct.
 */
#include "tracker/TrackerNote.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

// A note needs its id and text; empty text is still text. Either timestamp may be absent.
std::optional<TrackerNote> TrackerNote::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerNote out;
    out.id = r.required<qint64>(u"id");
    out.noteText = r.required<QString>(u"noteText");
    out.createdAt = r.optional<QString>(u"createdAt");
    out.updatedAt = r.optional<QString>(u"updatedAt");
    return r.ok() ? std::optional(out) : std::nullopt;
}

// The id and text are written unconditionally, so the result has what fromJson() requires.
QJsonObject TrackerNote::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("noteText"), noteText}};
    WireJson::putIfPresent(o, QStringLiteral("createdAt"), createdAt);
    WireJson::putIfPresent(o, QStringLiteral("updatedAt"), updatedAt);
    return o;
}
