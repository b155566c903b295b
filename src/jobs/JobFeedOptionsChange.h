#pragma once

#include "jobs/JobFeedOptions.h"

#include <optional>

// What the filter control room changed in the feed switches; an absent field is unchanged.
struct JobFeedOptionsChange
{
    std::optional<bool> favoriteCompaniesOnly;
    std::optional<bool> bestMatch;

    // The switches that differ between `original` and `draft`; absent when either is
    // absent or nothing differs. A best-match value that became absent counts as unchanged.
    static std::optional<JobFeedOptionsChange> changedFields(const std::optional<JobFeedOptions> &original,
                                                             const std::optional<JobFeedOptions> &draft);

    bool operator==(const JobFeedOptionsChange &) const = default;
};
