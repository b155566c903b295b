/*
 * Runs the company search behind the text field, from typed text to displayed results.
 * setSearchText bounds the text and scheduleSearch replaces the running search with a new one,
 * which runSearch sends after a pause. The search task's cancellation token keeps a superseded
 * search from writing its results over newer ones. Results, the searching flag and the error
 * message change together before listeners are notified.
 */
#include "onboardingfavorites/FavoriteCompaniesStepViewModel.h"

#include "onboardingfavorites/BoundedBulkCompanyInput.h"

#include "companies/CompanyEndpoints.h"
#include "core/Clock.h"

namespace Policy = BulkCompanyResolutionPolicy;

// Compares the text after cutting it, so typing beyond the limit neither restarts the search nor
// changes the stored text.
void FavoriteCompaniesStepViewModel::setSearchText(const QString &typed)
{
    const QString text = BoundedBulkCompanyInput::firstCharacters(typed, maximumSearchCharacters).text;
    if (text == m_searchText) {
        // The field shows the cut text again when the user typed past the limit.
        if (typed != text)
            notify();
        return;
    }
    m_searchText = text;
    scheduleSearch(text);
}

void FavoriteCompaniesStepViewModel::setMissingSearchFocused(bool focused)
{
    if (focused == m_missingSearchFocused)
        return;
    m_missingSearchFocused = focused;
    emit changed();
}

// Drops the results at once. With the text already empty, setSearchText would return without
// notifying, so that case notifies here.
void FavoriteCompaniesStepViewModel::clearSearch()
{
    clearSearchResults();
    if (m_searchText.isEmpty()) {
        notify();
        return;
    }
    setSearchText(QString());
}

void FavoriteCompaniesStepViewModel::clearSearchResults()
{
    m_searchResults.clear();
    m_similarSearchResults.clear();
    m_searchResolution.reset();
    m_searchRequest.reset();
}

// Every keystroke cancels the search before it; the request goes out once typing has
// paused for the debounce, with the whole trimmed text.
void FavoriteCompaniesStepViewModel::scheduleSearch(const QString &text)
{
    // Cancelled before the empty check, so that clearing the field also stops a search still
    // waiting or under way.
    m_searchTask.cancel();
    const QString query = Policy::trimmedBlanks(text);
    if (query.isEmpty()) {
        clearSearchResults();
        m_isSearching = false;
        m_errorMessage.reset();
        notify();
        return;
    }
    // The previous results stay in place while the new search runs; its reply or its failure
    // replaces them.
    m_isSearching = true;
    m_errorMessage.reset();
    notify();
    m_searchTask.start([self = QPointer(this), query, filters = discoveryFilters(m_deps.preferences()),
                        clock = m_deps.clock](CancellationToken token) {
        return runSearch(self, query, filters, clock, std::move(token));
    });
}

QCoro::Task<> FavoriteCompaniesStepViewModel::runSearch(QPointer<FavoriteCompaniesStepViewModel> self, QString query,
                                                        CompanyDiscoveryFilters filters, Clock *clock,
                                                        CancellationToken token)
{
    // The pause gets the token too, and the check after it stops a cancelled search before any
    // request is sent.
    auto pause = clock->sleep(searchDebounce, token);
    co_await pause;
    if (!self || token.isCancelled())
        co_return;
    auto request = CompanyEndpoints::searchCompanies(*self->m_deps.api, query, filters, searchLimit, 0);
    const auto reply = co_await request;
    if (!self || token.isCancelled())
        co_return;
    if (!reply.ok()) {
        // Results of an earlier query must not stand beside the failure message of this one.
        self->clearSearchResults();
        self->m_errorMessage = tr("Search failed");
        self->m_isSearching = false;
        self->notify();
        co_return;
    }
    // This reference stays valid because the reply lives in the coroutine frame and nothing is
    // awaited after it.
    const CompanySearchResponse &answer = reply.value();
    self->m_searchResults = companiesFrom(answer.companies);
    self->m_similarSearchResults = companiesFrom(answer.similarCompanies.value_or(QList<APICompany>()));
    self->m_searchResolution = answer.resolution;
    self->m_searchRequest = answer.request;
    // Set anew by every successful answer: a resolution of another kind, or none at all, turns the
    // focus off.
    self->m_missingSearchFocused = answer.resolution && answer.resolution->kind == CompanySearchResolutionKind::Missing;
    self->m_errorMessage.reset();
    self->m_isSearching = false;
    self->notify();
}
