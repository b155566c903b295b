#pragma once

#include "jobs/CompanyDiscoveryFilters.h"
#include "jobs/JobFeedFilters.h"
#include "preferences/JobPreferences.h"

#include <optional>

// The requests of the hunt preview, every filter taken from the onboarding preferences:
// the newest jobs of the whole search or of one company, and the dream-company search.
namespace HuntPreviewJobQuery {

// Sorted raw ranges when the modality includes full-time work and ranges are chosen.
std::optional<QStringList> experienceRanges(const JobPreferences &preferences);
JobFeedFilters jobs(const JobPreferences &preferences, qint64 limit, std::optional<qint64> companyId = std::nullopt);
CompanyDiscoveryFilters companySearch(const JobPreferences &preferences);

} // namespace HuntPreviewJobQuery
