#pragma once

#include <QString>

#include <optional>

// How precise a timeline date is. Unknown words never fail: they fall to `Unknown`, and
// the service's "none" (or an empty word) means no time is known.
enum class TrackerTimelinePrecision {
    Date,
    Minute,
    Unspecified,
    Unknown,
};

namespace TrackerTimelinePrecisions {

// Trimmed and lower-cased before matching; no value gives Unknown.
TrackerTimelinePrecision fromRawValue(const std::optional<QString> &raw);
// The word written back: Unspecified is "none".
QString rawValue(TrackerTimelinePrecision precision);

} // namespace TrackerTimelinePrecisions
