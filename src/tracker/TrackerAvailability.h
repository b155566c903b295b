#pragma once

#include "tracker/TrackerAvailabilityState.h"
#include "tracker/TrackerTimelinePrecision.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Whether a tracked job's listing is still live. Read leniently: any JSON object decodes,
// and a member of the wrong type counts as missing, so an odd value never costs the job.
struct TrackerAvailability
{
    TrackerAvailabilityState state = TrackerAvailabilityState::Unknown;
    std::optional<QString> observedAt; // ISO-8601 text, unparsed
    std::optional<TrackerTimelinePrecision> precision;

    bool operator==(const TrackerAvailability &) const = default;

    // Never empty: the optional is the record convention of the decoders.
    static std::optional<TrackerAvailability> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
