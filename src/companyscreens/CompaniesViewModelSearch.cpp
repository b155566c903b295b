/*
 * Runs the company search in two stages: a short pause before the local rows are recomputed, then
 * a longer one before the server is asked. scheduleSearchPipeline() starts a run and gives it the
 * search generation, filter generation and mode of that moment; later steps compare these with the
 * present ones and drop a reply that no longer fits. Server results are merged into the loaded
 * companies, while similar companies stay in their own list. In Favorites mode the search stays
 * local. Each outcome replaces the whole search state before the rows are recomputed.
 */
#include "companyscreens/CompaniesViewModel.h"

#include "analytics/AnalyticsService.h"
#include "core/Clock.h"
#include "core/GraphemeCount.h"
#include "preferences/BrowseFilterState.h"

using namespace std::chrono_literals;

// Counted after compatibility normalization, so the single ligature "ﬁ" becomes two letters and
// qualifies, while an "e" with a combining accent is one character and does not. Expects text
// already trimmed.
bool CompaniesViewModel::queryQualifies(const QString &trimmedQuery)
{
    return graphemeCount(trimmedQuery.normalized(QString::NormalizationForm_KC)) >= 2;
}

void CompaniesViewModel::setSearchResolving(bool value)
{
    if (m_isSearchResolving == value)
        return;
    m_isSearchResolving = value;
    emit searchStateChanged();
}

void CompaniesViewModel::resetSearchState()
{
    m_serverSearchCompanies.reset();
    m_similarCompanies.clear();
    m_searchResolution.reset();
    m_searchRequest.reset();
    m_searchResolutionError.reset();
    m_isSearchResolving = false;
    emit searchStateChanged();
}

void CompaniesViewModel::scheduleSearchPipeline()
{
    m_searchTask.cancel();
    resetSearchState();
    // Cancelling alone may not stop a reply that is already on its way; the new number makes
    // searchStillCurrent() turn it down.
    ++m_searchGeneration;
    const QString query = m_searchText.trimmed();
    if (!queryQualifies(query))
        return;
    if (m_currentMode == CompanyListMode::All) {
        // An empty list that is present differs from the unset state left by the reset: it says a
        // server search is under way with no results yet.
        m_serverSearchCompanies = QList<CompanyListItem>();
        setSearchResolving(true);
    }
    QPointer<CompaniesViewModel> self(this);
    Clock *clock = m_deps.clock;
    const quint64 generation = m_searchGeneration;
    const quint64 filterGeneration = m_deps.browseFilters->filterGeneration();
    const CompanyListMode mode = m_currentMode;
    m_searchTask.start([=](CancellationToken token) {
        return runSearchPipeline(self, clock, query, generation, filterGeneration, mode, token);
    });
}

// Ends the search without starting another, though the text stays. The next successful load starts
// it again through handleLoadResponse().
void CompaniesViewModel::invalidateSearchForFilterChange()
{
    m_searchTask.cancel();
    ++m_searchGeneration;
    resetSearchState();
    recomputeFilteredCompanies();
}

QCoro::Task<> CompaniesViewModel::runSearchPipeline(QPointer<CompaniesViewModel> self, Clock *clock, QString query,
                                                    quint64 generation, quint64 filterGeneration,
                                                    CompanyListMode mode, CancellationToken token)
{
    // The local rows follow after 50 ms and the server request after 150 ms in all, so further
    // typing within that time cancels the run before a request is made.
    auto localPause = clock->sleep(50ms, token);
    co_await localPause;
    if (!self || token.isCancelled())
        co_return;
    self->recomputeFilteredCompanies();
    auto serverPause = clock->sleep(100ms, token);
    co_await serverPause;
    if (!self || token.isCancelled())
        co_return;
    auto run = executeSearchPipeline(self, query, generation, filterGeneration, mode);
    co_await run;
}

// Covers a newer search and a changed mode. Filter changes are tested separately, because they
// also have to end the resolving state.
bool CompaniesViewModel::searchStillCurrent(quint64 generation, CompanyListMode mode) const
{
    return generation == m_searchGeneration && mode == m_currentMode;
}

void CompaniesViewModel::trackCompanySearch(const QString &query)
{
    // The length a person typed, in the characters they see: an accent, an emoji or a flag
    // is one, however many code units it takes.
    AnalyticsService::shared().track(QStringLiteral("search_performed"),
                                     {{QStringLiteral("query_length"), int(graphemeCount(query))},
                                      {QStringLiteral("surface"), QStringLiteral("companies")},
                                      {QStringLiteral("mode"), CompanyListModes::name(m_currentMode)}});
}

QCoro::Task<> CompaniesViewModel::executeSearchPipeline(QPointer<CompaniesViewModel> self, QString query,
                                                        quint64 generation, quint64 filterGeneration,
                                                        CompanyListMode mode)
{
    // Relies on the caller having tested `self` just before; a new test is needed only after the
    // await below.
    if (!queryQualifies(query) || !self->searchStillCurrent(generation, mode))
        co_return;
    if (filterGeneration != self->m_deps.browseFilters->filterGeneration()) {
        self->setSearchResolving(false);
        co_return;
    }
    self->trackCompanySearch(query);
    if (mode == CompanyListMode::Favorites) {
        self->setSearchResolving(false);
        co_return;
    }
    auto search = self->m_deps.companySearcher(query, self->currentDiscoveryFilters(), 120, 0);
    const std::optional<CompanySearchResponse> reply = co_await search;
    // Returns without touching the resolving state, which by now belongs to a newer run or was
    // already reset.
    if (!self || !self->searchStillCurrent(generation, mode))
        co_return;
    if (filterGeneration != self->m_deps.browseFilters->filterGeneration()) {
        self->setSearchResolving(false);
        co_return;
    }
    // A successful reply without a resolution is handled as a failure too.
    if (reply && reply->success && reply->resolution)
        self->applySearchResponse(*reply);
    else
        self->applySearchFailure();
}

CompaniesViewModel::SearchRows CompaniesViewModel::makeSearchRows(const CompanySearchResponse &response) const
{
    QHash<qint64, const CompanyListItem *> loadedById;
    for (const CompanyListItem &row : m_companies)
        if (!loadedById.contains(row.id)) // the first of a repeated id wins
            loadedById.insert(row.id, &row);
    // Shared by both calls below, so results must be built first: results 1, 2, 2 and similar 2, 3
    // give the rows 1, 2 and 3 alone as similar.
    QSet<qint64> seen;
    auto uniqueRows = [&](const QList<APICompany> &wires) {
        QList<CompanyListItem> rows;
        for (const APICompany &wire : wires) {
            if (seen.contains(wire.id))
                continue;
            seen.insert(wire.id);
            const CompanyListItem *kept = loadedById.value(wire.id);
            rows.append(CompanyListItem(wire, kept ? std::optional<CompanyListItem>(*kept) : std::nullopt));
        }
        return rows;
    };
    SearchRows out;
    out.results = uniqueRows(response.companies);
    out.similar = uniqueRows(response.similarCompanies.value_or(QList<APICompany>()));
    return out;
}

// Updates rows in place and appends the new ones: loaded 1, 2 with results 2, 3 gives 1, the fresh
// 2, then 3. `rows` must hold each id once, as makeSearchRows() ensures, or a new company would be
// appended twice.
void CompaniesViewModel::mergeFreshSearchRows(const QList<CompanyListItem> &rows)
{
    QHash<qint64, const CompanyListItem *> freshById;
    for (const CompanyListItem &row : rows)
        freshById.insert(row.id, &row);
    QSet<qint64> loaded;
    for (CompanyListItem &row : m_companies) {
        loaded.insert(row.id);
        if (const CompanyListItem *fresh = freshById.value(row.id))
            row = *fresh;
    }
    for (const CompanyListItem &row : rows)
        if (!loaded.contains(row.id))
            m_companies.append(row);
}

void CompaniesViewModel::applySearchResponse(const CompanySearchResponse &response)
{
    // Built before the merge, because it takes the earlier rows from the list that the merge
    // overwrites.
    const SearchRows rows = makeSearchRows(response);
    mergeFreshSearchRows(rows.results);
    rebuildEntries();
    m_searchResolution = response.resolution;
    m_searchRequest = response.request;
    m_similarCompanies = rows.similar;
    m_searchResolutionError.reset();
    // The whole state is in place before the signal, so a listener never sees new results beside
    // an old error or a busy mark.
    m_isSearchResolving = false;
    m_serverSearchCompanies = rows.results;
    emit searchStateChanged();
    recomputeFilteredCompanies();
}

// Leaves the loaded companies as they are and sets an empty result list along with the error, so
// no rows of an earlier search remain.
void CompaniesViewModel::applySearchFailure()
{
    m_searchResolution.reset();
    m_searchRequest.reset();
    m_similarCompanies.clear();
    m_searchResolutionError = QStringLiteral("Couldn't search companies right now.");
    m_isSearchResolving = false;
    m_serverSearchCompanies = QList<CompanyListItem>();
    emit searchStateChanged();
    recomputeFilteredCompanies();
}
