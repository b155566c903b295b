#pragma once

#include "core/Clock.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "state/AppState.h"

// The application's own services for what a companies screen was not given: the list and a
// company's detail take the same client, browse filters, preferences, clock and starring record.
template<typename Dependencies>
void fillCompanyBrowseDefaults(Dependencies &deps)
{
    if (!deps.apiClient)
        deps.apiClient = &APIClient::shared();
    if (!deps.browseFilters)
        deps.browseFilters = &BrowseFilterState::shared();
    if (!deps.preferences)
        deps.preferences = [] { return AppState::shared().preferences(); };
    if (!deps.clock)
        deps.clock = &Clock::shared();
    if (!deps.recordCompanyStarred)
        deps.recordCompanyStarred = [] { AppState::shared().recordCompanyStarred(); };
}
