#pragma once

#include <optional>

// The job list's own feed switches, handed to the filter control room.
struct JobFeedOptions
{
    bool favoriteCompaniesOnly = false;
    std::optional<bool> bestMatch; // absent where the list offers no best-match ordering

    bool operator==(const JobFeedOptions &) const = default;
};
