/*
 * Converts one timeline milestone between its JSON object and the struct, in both directions.
 * Reading falls back field by field instead of failing, and writing leaves out the optional texts
 * that hold nothing.
 */
#include "tracker/TrackerDisplayTimelineEntry.h"

#include "net/APIResponses.h"

std::optional<TrackerDisplayTimelineEntry> TrackerDisplayTimelineEntry::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerDisplayTimelineEntry out;
    out.kind = TrackerTimelineEntryKind::fromRawValue(r.lenient<QString>(u"kind").value_or(QString()));
    // The kind has to be set before this line, because a missing label is replaced by the default
    // label of that kind.
    out.label = r.lenient<QString>(u"label").value_or(out.kind.defaultLabel());
    out.date = r.lenient<QString>(u"date");
    out.timestamp = r.lenient<QString>(u"timestamp");
    out.precision = TrackerTimelinePrecisions::fromRawValue(r.lenient<QString>(u"precision").value_or(QString()));
    out.icon = r.lenient<QString>(u"icon");
    out.tone = r.lenient<QString>(u"tone");
    // No check of the reader comes first, so even an empty object yields an entry.
    return out;
}

// The label is written even when it came from the kind's default, so reading the result back gives
// the same text without needing the fallback.
QJsonObject TrackerDisplayTimelineEntry::toJson() const
{
    QJsonObject out{{QStringLiteral("kind"), kind.rawValue()},
                    {QStringLiteral("label"), label},
                    {QStringLiteral("precision"), TrackerTimelinePrecisions::rawValue(precision)}};
    if (date)
        out.insert(QStringLiteral("date"), *date);
    if (timestamp)
        out.insert(QStringLiteral("timestamp"), *timestamp);
    if (icon)
        out.insert(QStringLiteral("icon"), *icon);
    if (tone)
        out.insert(QStringLiteral("tone"), *tone);
    return out;
}
