/*
 * Reads a listing's availability from JSON and writes it back, leaving out optional members that
 * hold nothing.
 */
#include "tracker/TrackerAvailability.h"

#include "net/APIResponses.h"

std::optional<TrackerAvailability> TrackerAvailability::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerAvailability out;
    out.state = TrackerAvailabilityStates::fromRawValue(r.lenient<QString>(u"state"));
    out.observedAt = r.lenient<QString>(u"observedAt");
    // Without a word the parser is not called, so a missing precision stays empty.
    if (const auto precision = r.lenient<QString>(u"precision"))
        out.precision = TrackerTimelinePrecisions::fromRawValue(precision);
    return out;
}

QJsonObject TrackerAvailability::toJson() const
{
    // The state is written even when the JSON read had none: it then goes out as "unknown".
    QJsonObject out{{QStringLiteral("state"), TrackerAvailabilityStates::rawValue(state)}};
    if (observedAt)
        out.insert(QStringLiteral("observedAt"), *observedAt);
    if (precision)
        out.insert(QStringLiteral("precision"), TrackerTimelinePrecisions::rawValue(*precision));
    return out;
}
