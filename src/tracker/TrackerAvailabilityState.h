#pragma once

#include <QString>

#include <optional>

// Whether a job's listing is still live, as the service last observed it.
enum class TrackerAvailabilityState {
    Active,
    NoLongerAvailable,
    Unknown,
};

namespace TrackerAvailabilityStates {

// Trimmed and lower-cased before matching; anything unrecognised is Unknown.
TrackerAvailabilityState fromRawValue(const std::optional<QString> &raw);
QString rawValue(TrackerAvailabilityState state);

} // namespace TrackerAvailabilityStates
