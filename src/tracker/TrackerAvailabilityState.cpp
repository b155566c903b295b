/*
 * Translates between the service's availability words and the enum; each enum value survives a
 * trip to text and back, but an unrecognised word comes back as "unknown".
 */
#include "tracker/TrackerAvailabilityState.h"

namespace TrackerAvailabilityStates {

TrackerAvailabilityState fromRawValue(const std::optional<QString> &raw)
{
    if (!raw)
        return TrackerAvailabilityState::Unknown;
    // " Active " becomes "active" and matches; "no longer available" with spaces inside does not,
    // and ends as Unknown.
    const QString word = raw->trimmed().toLower();
    if (word == u"active")
        return TrackerAvailabilityState::Active;
    if (word == u"no_longer_available")
        return TrackerAvailabilityState::NoLongerAvailable;
    return TrackerAvailabilityState::Unknown;
}

QString rawValue(TrackerAvailabilityState state)
{
    switch (state) {
    case TrackerAvailabilityState::Active:
        return QStringLiteral("active");
    case TrackerAvailabilityState::NoLongerAvailable:
        return QStringLiteral("no_longer_available");
    case TrackerAvailabilityState::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

} // namespace TrackerAvailabilityStates
