#pragma once

#include "jobs/SponsorshipFilterMode.h"
#include "preferences/JobPreferences.h"
#include "net/APIClient.h"

// The warm-up of browsing data after sign-in.
namespace BrowsingPrefetch {

// Warms the newest and best-match pages, the company list and the top details; never fails.
QCoro::Task<> prefetchBrowsingData(APIClient &api, JobPreferences preferences, SponsorshipFilterMode sponsorship);

} // namespace BrowsingPrefetch
