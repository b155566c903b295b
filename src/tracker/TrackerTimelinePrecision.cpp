/*
 * Translates between the service's precision words and the enum.
 */
#include "tracker/TrackerTimelinePrecision.h"

namespace TrackerTimelinePrecisions {

TrackerTimelinePrecision fromRawValue(const std::optional<QString> &raw)
{
    // A missing value and an empty word part ways: nullopt gives Unknown, while a word of blanks
    // only is trimmed to nothing and gives Unspecified.
    if (!raw)
        return TrackerTimelinePrecision::Unknown;
    const QString word = raw->trimmed().toLower();
    if (word == u"date")
        return TrackerTimelinePrecision::Date;
    if (word == u"minute")
        return TrackerTimelinePrecision::Minute;
    if (word.isEmpty() || word == u"none")
        return TrackerTimelinePrecision::Unspecified;
    return TrackerTimelinePrecision::Unknown;
}

QString rawValue(TrackerTimelinePrecision precision)
{
    switch (precision) {
    case TrackerTimelinePrecision::Date:
        return QStringLiteral("date");
    case TrackerTimelinePrecision::Minute:
        return QStringLiteral("minute");
    case TrackerTimelinePrecision::Unspecified:
        return QStringLiteral("none");
    case TrackerTimelinePrecision::Unknown:
        break;
    }
    // Unknown does not keep the word it came from: "hour" is read as Unknown and written as
    // "unknown".
    return QStringLiteral("unknown");
}

} // namespace TrackerTimelinePrecisions
