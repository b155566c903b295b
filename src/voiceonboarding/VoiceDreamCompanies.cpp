/*
 * Resolves spoken company names to listed companies through the search endpoint, then favourites
 * and selects them in the onboarding state. seedResolved normalises the names, lets resolve search
 * them one at a time, and then writes one favourite at a time. Both check after their waits that
 * the onboarding they began with still holds the store, and stop if it does not. A single failed
 * search or write does not stop the rest.
 */
#include "voiceonboarding/VoiceDreamCompanies.h"

#include "companies/CompanyEndpoints.h"
#include "companies/CompanyFavoriteEvents.h"
#include "jobs/JobModality.h"
#include "jobs/LocationRegion.h"
#include "onboarding/OnboardingStep.h"
#include "state/AppState.h"
#include "state/OnboardingOwner.h"
#include "voice/VoiceCompanyNames.h"


namespace VoiceDreamCompanies {

namespace {

// Reported when the request went through but the reply refused, a case with no error object to
// describe.
const QString refusedFavoriteError = QStringLiteral("The favorite was not saved.");

QString matchKey(const QString &name)
{
    return VoiceCompanyNames::comparisonKey(name);
}

// Narrows the search by the saved preferences. Internship levels are set only when the modality
// includes internships, and the state and province values depend on the regions read from the
// location text.
CompanyDiscoveryFilters searchFilters(const JobPreferences &preferences)
{
    CompanyDiscoveryFilters filters;
    filters.locationFilter = preferences.locationFilterStorage;
    const QString modality = JobModalities::rawValue(preferences.jobModality);
    filters.jobModality = modality;
    if (JobModalities::includesInternships(preferences.jobModality))
        filters.internshipLevels = preferences.internshipLevels;
    const LocationRegionSet regions = LocationRegions::browseDefaults(QStringView(preferences.locationFilterStorage));
    filters.usState = preferences.usStateFilterAPIValue(regions);
    filters.caProvinces = preferences.caProvinceFilterAPIValue(regions);
    return filters;
}

// The owner and the names are taken by value so that they live in the coroutine across its waits;
// the API client is a reference and must outlive the task.
QCoro::Task<QList<CompanyListItem>> resolve(APIClient &api, OnboardingOwner owner, QStringList names)
{
    QList<CompanyListItem> resolved;
    for (const QString &name : names.mid(0, maxResolvedNames)) {
        // Checked before each search because the preferences are read through the owner just
        // below. What was found so far is returned, and the caller checks the owner again.
        if (!owner.holds())
            co_return resolved;
        auto search = CompanyEndpoints::searchCompanies(api, VoiceCompanyNames::correctedVoiceCompanySearchQuery(name),
                                                        searchFilters(owner.store()->preferences()), searchLimit, 0);
        const auto reply = co_await search;
        if (!reply.ok())
            continue;
        QList<CompanyListItem> candidates;
        for (const APICompany &company : reply.value().companies)
            candidates.append(CompanyListItem(company));
        const auto match = bestCompanyMatch(name, candidates);
        if (!match)
            continue;
        // Two spoken names can lead to the same company; it is kept once, at its first place.
        const bool seen = std::any_of(resolved.cbegin(), resolved.cend(),
                                      [&](const CompanyListItem &item) { return item.id == match->id; });
        if (!seen)
            resolved.append(*match);
    }
    co_return resolved;
}

void trackResolution(AppState &store, int requested, int matched, int favorited)
{
    store.trackOnboardingEvent(QStringLiteral("onboarding_voice_dream_companies_resolved"),
                               OnboardingStep::FavoriteCompanies,
                               QVariantMap{{"requested_count", requested}, {"matched_count", matched}, {"favorited_count", favorited}});
}

} // namespace

std::optional<CompanyListItem> bestCompanyMatch(const QString &name, const QList<CompanyListItem> &candidates)
{
    if (candidates.isEmpty())
        return std::nullopt;
    // The spoken name gets the same correction as the search query, and both sides are then
    // reduced to a comparison key, so the match need not be letter for letter.
    const QString key = matchKey(VoiceCompanyNames::correctedVoiceCompanySearchQuery(name));
    for (const CompanyListItem &candidate : candidates) {
        if (matchKey(candidate.name) == key)
            return candidate;
    }
    // With no match by name the first candidate is taken, so a list that is not empty gives a
    // result, possibly under a different name.
    return candidates.first();
}

QCoro::Task<> seedResolved(APIClient &api, AppState &storeRef, QStringList names)
{
    // Signed out (or the onboarding started over) while a search or a write ran: the
    // matches belong to the onboarding that is gone, never to the next account's.
    const OnboardingOwner owner = OnboardingOwner::of(storeRef);
    // After a wait this plain pointer is used only once the owner is known to hold.
    AppState *store = &storeRef;
    names = VoiceCompanyNames::normalizedDreamCompanyNames(names);
    if (names.isEmpty()) {
        trackResolution(storeRef, 0, 0, 0);
        co_return;
    }
    auto resolving = resolve(api, owner, names);
    const QList<CompanyListItem> resolved = co_await resolving;
    if (!owner.holds())
        co_return;

    // Starts from the companies already selected, so those are neither favourited nor appended
    // again.
    QSet<qint64> known;
    for (const CompanyListItem &item : store->onboardingSelectedCompanies())
        known.insert(item.id);
    int favorited = 0;
    // A copy, since its favourite flags are updated before it joins the selection.
    for (CompanyListItem row : resolved) {
        if (known.contains(row.id))
            continue;
        known.insert(row.id);
        // Already a favourite: selected without a write and not counted as newly favourited.
        if (row.isFavorite) {
            store->modifyOnboardingSelectedCompanies([&](auto &list) { list.append(row); });
            continue;
        }
        auto write = CompanyEndpoints::setCompanyFavorite(api, row.id, true);
        const auto reply = co_await write;
        if (!owner.holds())
            co_return;
        // A reply saying no ("success" false) is a write that failed, whatever else it says.
        if (!reply.ok() || !reply.value().success) {
            // A failed write is reported, but the company still joins the selection below, with
            // its flags unchanged.
            store->trackOnboardingEvent(QStringLiteral("onboarding_voice_company_favorite_failed"),
                                        OnboardingStep::FavoriteCompanies,
                                        QVariantMap{{"company_id", row.id},
                                         {"company_name", row.name},
                                         {"error", reply.ok() ? refusedFavoriteError : reply.error().errorDescription()}});
        } else if (reply.value().isFavorite.value_or(true)) {
            // A successful reply that leaves out the favourite state counts as yes. An explicit no
            // skips this branch, and the row is selected as it was.
            store->modifyOnboardingFavoritedCompanyIds([&](auto &ids) { ids.insert(row.id); });
            // Only a company known not to be a favourite before counts as newly starred. When the
            // earlier state is unknown, listeners are told but no star or event is recorded.
            if (row.isFavoriteKnown) {
                ++favorited;
                CompanyFavoriteEvents::post(row.id, true);
                store->recordCompanyStarred();
                store->trackOnboardingEvent(QStringLiteral("company_favorited"), OnboardingStep::FavoriteCompanies,
                                            QVariantMap{{"company_id", row.id}, {"source", "voice_summary"}});
            } else {
                CompanyFavoriteEvents::post(row.id, true);
            }
            row.isFavorite = true;
            row.isFavoriteKnown = true;
        }
        store->modifyOnboardingSelectedCompanies([&](auto &list) { list.append(row); });
    }
    // The counts can differ: with 8 normalised names only 6 are searched, and if two of those give
    // the same company, 8 are requested and at most 5 matched. Matches already selected count as
    // matched too.
    trackResolution(*store, int(names.size()), int(resolved.size()), favorited);
}

} // namespace VoiceDreamCompanies
