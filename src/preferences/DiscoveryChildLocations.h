#pragma once

#include "jobs/LocationRegion.h"

#include <QString>

#include <optional>

class JobPreferences;

// The state and province narrowing of the US and Canada regions, in the form requests
// carry it: sorted upper-case codes joined by ",", absent when nothing narrows.
struct DiscoveryChildLocations
{
    std::optional<QString> usState;
    std::optional<QString> caProvinces;

    // The saved codes that apply to `regions`: states only with the US, provinces only
    // with Canada.
    static DiscoveryChildLocations from(const JobPreferences &preferences, const LocationRegionSet &regions);

    // "CA, NY, ON"; absent when no code is set.
    std::optional<QString> displaySummary() const;

    bool operator==(const DiscoveryChildLocations &) const = default;
};
