/*
 * Loads the companies of the current mode and keeps them fresh. runLoad() shows a cached snapshot
 * first, then awaits the server and hands the reply to handleLoadResponse() or
 * handleLoadFailure(). Only one load runs at a time, guarded by the loading and refreshing flags,
 * and a request for another mode is remembered and run when the current load ends. Staleness
 * checks and filter changes go through debouncedRefresh(), which waits for a pause and for a
 * running load before it starts a new one. The filter generation ties each loaded list to the
 * filters it was requested with.
 */
#include "companyscreens/CompaniesViewModel.h"

#include "analytics/AnalyticsService.h"
#include "analytics/InternalDiagnosticsService.h"
#include "analytics/InternalPerfRoute.h"
#include "companies/CompanyEndpoints.h"
#include "core/Clock.h"
#include "core/Logging.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"

#include <cmath>

using namespace std::chrono_literals;

// Forgetting the loaded mode keeps isModeSettled() false until a load for the new mode has ended.
void CompaniesViewModel::setCurrentMode(CompanyListMode mode)
{
    if (mode == m_currentMode)
        return;
    m_currentMode = mode;
    m_loadedMode.reset();
    emit currentModeChanged();
}

// Switches the mode and drops the running search, but starts no load; that takes a separate call
// such as load().
void CompaniesViewModel::setListMode(CompanyListMode mode)
{
    if (mode == m_currentMode)
        return;
    setCurrentMode(mode);
    invalidateSearchForFilterChange();
}

// runLoad() decides `refreshing` once and passes the same value at start and end, so the flag that
// was raised is the one lowered, even if the list became empty or filled in between.
void CompaniesViewModel::setLoadFlag(bool refreshing, bool value)
{
    bool &flag = refreshing ? m_isRefreshing : m_isLoading;
    if (flag == value)
        return;
    flag = value;
    if (refreshing)
        emit isRefreshingChanged();
    else
        emit isLoadingChanged();
}

void CompaniesViewModel::setErrorMessage(std::optional<QString> message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

void CompaniesViewModel::load()
{
    auto task = loadCompanies(m_currentMode);
    Q_UNUSED(task);
}

void CompaniesViewModel::reloadIfStaleNow() { reloadIfStale(m_deps.clock->now()); }

void CompaniesViewModel::setWatchesStaleness(bool watches)
{
    if (watches == watchesStaleness())
        return;
    // Cancelled in both cases, so turning the watch off ends the loop and turning it on starts
    // from a single one.
    m_stalenessTask.cancel();
    if (watches) {
        m_stalenessTask.start([self = QPointer(this)](CancellationToken token) { return watchStaleness(self, token); });
    }
    emit watchesStalenessChanged();
}

QCoro::Task<> CompaniesViewModel::watchStaleness(QPointer<CompaniesViewModel> self, CancellationToken token)
{
    while (self) {
        auto pause = self->m_deps.clock->sleep(std::chrono::seconds(60), token);
        // The view model may be gone or the watch cancelled after the minute's sleep, so both are
        // tested before `self` is used.
        if (!co_await pause || !self || token.isCancelled())
            co_return;
        self->reloadIfStaleNow();
    }
}

QCoro::Task<> CompaniesViewModel::loadCompanies(CompanyListMode mode)
{
    return runLoad(QPointer<CompaniesViewModel>(this), mode);
}

// A missing or unsuccessful snapshot leaves the present rows alone; a successful one replaces them
// all, even when it is empty.
void CompaniesViewModel::applyCachedSnapshot(const std::optional<CompaniesResponse> &snapshot)
{
    if (!snapshot || !snapshot->success)
        return;
    m_companies.clear();
    for (const APICompany &wire : snapshot->companies)
        m_companies.append(CompanyListItem(wire));
    rebuildEntries();
    recomputeFilteredCompanies();
}

QCoro::Task<> CompaniesViewModel::runLoad(QPointer<CompaniesViewModel> self, CompanyListMode mode)
{
    if (!self)
        co_return;
    if (mode != self->m_currentMode) {
        self->setCurrentMode(mode);
        self->invalidateSearchForFilterChange();
    }
    // Generation and filters are read together before the await. If the filters change while the
    // request runs, the older generation is the one recorded, and reloadIfStale() then sees the
    // mismatch.
    const quint64 requestedGeneration = self->m_deps.browseFilters->filterGeneration();
    const CompanyDiscoveryFilters filters = self->currentDiscoveryFilters();
    APIClient &api = *self->m_deps.apiClient;
    const bool favorites = mode == CompanyListMode::Favorites;
    self->applyCachedSnapshot(favorites ? CompanyEndpoints::getCachedFavoriteCompaniesSnapshot(api, filters)
                                        : CompanyEndpoints::getCachedCompaniesSnapshot(api, filters));
    // Read after the snapshot was applied: with rows to show this is a refresh, with none a first
    // load.
    const bool refreshing = !self->m_companies.isEmpty();
    if (self->m_isLoading || self->m_isRefreshing) {
        // The running load belongs to another mode when the mode just changed; its reply is
        // dropped and this mode is loaded once it ends.
        self->m_reloadForModeAfterLoad = true;
        co_return;
    }
    self->setLoadFlag(refreshing, true);
    self->setErrorMessage(std::nullopt);
    const double startedAt = self->m_deps.clock->monotonicSeconds();
    const InternalPerfRoute route = favorites ? InternalPerfRoute::CompaniesFavorites : InternalPerfRoute::CompaniesAll;

    auto fetch = favorites ? CompanyEndpoints::getFavoriteCompanies(api, filters, true)
                           : CompanyEndpoints::getCompanies(api, filters, true);
    const auto reply = co_await fetch;
    if (!self)
        co_return;
    if (mode != self->m_currentMode)
        self->m_reloadForModeAfterLoad = true; // a reply for the previous mode never lands under this one
    else if (reply.ok())
        self->handleLoadResponse(reply.value(), mode, requestedGeneration, route, startedAt);
    else
        self->handleLoadFailure(reply.error(), route, startedAt);
    // Lowered before a follow-up load starts, since runLoad() would otherwise find a load running
    // and only set the reload mark again.
    self->setLoadFlag(refreshing, false);

    if (self->m_reloadForModeAfterLoad) {
        self->m_reloadForModeAfterLoad = false;
        // A second request for the same mode also sets the mark, but needs no further run: the
        // load that just ended served it.
        if (mode != self->m_currentMode) {
            auto next = runLoad(self, self->m_currentMode);
            co_await next;
            co_return;
        }
    }
    // A failed load gets here too, so the loaded mode means "ended", not "succeeded";
    // isModeSettled() looks at the error message as well.
    if (self && mode == self->m_currentMode && !self->m_isLoading && !self->m_isRefreshing) {
        self->m_loadedMode = mode;
        emit self->modeLoadFinished();
    }
}

// Anything under one millisecond counts as 0, the rest is rounded: 0.9 gives 0 and 12.6 gives 13.
int CompaniesViewModel::elapsedMilliseconds(double startedAt) const
{
    const double ms = (m_deps.clock->monotonicSeconds() - startedAt) * 1000.0;
    return ms < 1 ? 0 : int(std::lround(ms));
}

void CompaniesViewModel::handleLoadFailure(const APIError &error, InternalPerfRoute route, double startedAt)
{
    m_deps.diagnostics->record(route, elapsedMilliseconds(startedAt), false);
    const QString message = error.kind() == APIError::Kind::DecodingError
        ? QStringLiteral("Some company data couldn't be loaded")
        : QStringLiteral("Failed to load companies");
    setErrorMessage(refreshErrorMessage(message, int(m_companies.size())));
}

void CompaniesViewModel::handleLoadResponse(const CompaniesResponse &response, CompanyListMode mode,
                                            quint64 requestedGeneration, InternalPerfRoute route, double startedAt)
{
    if (!response.success) {
        m_deps.diagnostics->record(route, elapsedMilliseconds(startedAt), false);
        setErrorMessage(refreshErrorMessage(QStringLiteral("Failed to load companies"), int(m_companies.size())));
        return;
    }
    // The age counts from the arrival of the reply, the generation from the moment of the request.
    m_lastSuccessfulLoadAt = m_deps.clock->now();
    m_lastLoadedGeneration = requestedGeneration;
    m_companies.clear();
    for (const APICompany &wire : response.companies)
        m_companies.append(CompanyListItem(wire));
    rebuildEntries();
    recomputeFilteredCompanies();
    // Needs the new rows in place, because it does nothing while the list is empty.
    applyPendingAutoSelection();
    AnalyticsService::shared().track(QStringLiteral("company_jobs_viewed"),
                                     {{QStringLiteral("mode"), CompanyListModes::name(mode)},
                                      {QStringLiteral("result_count"), int(m_companies.size())}});
    m_deps.diagnostics->record(route, elapsedMilliseconds(startedAt), true);
    // Replacing the list also dropped the rows that an earlier search had merged into it, so a
    // search text still present is run again.
    if (!m_searchText.trimmed().isEmpty())
        scheduleSearchPipeline();
}

// Refreshes if nothing was loaded yet, if the filters moved on since the last successful load, or
// if that load is at least 600 seconds old. A running load postpones the decision to the next
// call.
void CompaniesViewModel::reloadIfStale(const QDateTime &now)
{
    if (m_isLoading || m_isRefreshing)
        return;
    if (m_lastSuccessfulLoadAt && m_lastLoadedGeneration == m_deps.browseFilters->filterGeneration()
        && !shouldRefreshCompanySnapshot(m_lastSuccessfulLoadAt, now, 600))
        return;
    debouncedRefresh();
}

// Clears the search at once but reloads later. An empty `reload` means runLoad() for whatever mode
// is current when the wait is over.
void CompaniesViewModel::debouncedRefresh(std::function<QCoro::Task<>()> reload)
{
    invalidateSearchForFilterChange();
    // Has to look at the list now, while it still shows whether the old filters gave no companies.
    prepareAutoSelectionAfterEmptyInternshipState();
    QPointer<CompaniesViewModel> self(this);
    Clock *clock = m_deps.clock;
    // The clock is passed on its own, as the coroutine sleeps before it first tests `self`.
    m_refreshTask.start([self, clock, reload = std::move(reload)](CancellationToken token) {
        return runDebouncedRefresh(self, clock, reload, token);
    });
}

QCoro::Task<> CompaniesViewModel::runDebouncedRefresh(QPointer<CompaniesViewModel> self, Clock *clock,
                                                      std::function<QCoro::Task<>()> reload, CancellationToken token)
{
    auto pause = clock->sleep(250ms, token);
    co_await pause;
    while (self && !token.isCancelled()) {
        // Waits for the running load instead of calling into it: runLoad() would only set the
        // reload mark, which starts nothing when the mode is the same, and the new filters would
        // go unloaded.
        if (!self->m_isLoading && !self->m_isRefreshing) {
            if (reload) {
                auto run = reload();
                co_await run;
            } else {
                auto run = runLoad(self, self->m_currentMode);
                co_await run;
            }
            co_return;
        }
        auto poll = clock->sleep(50ms, token);
        co_await poll;
    }
}

bool CompaniesViewModel::shouldRefreshCompanySnapshot(const std::optional<QDateTime> &lastSuccessfulLoadAt,
                                                      const QDateTime &now, double maxAgeSeconds)
{
    return !lastSuccessfulLoadAt || lastSuccessfulLoadAt->msecsTo(now) / 1000.0 >= maxAgeSeconds;
}

// An error is shown only when there are no companies; with rows on screen a failed refresh passes
// quietly and any earlier message stays cleared.
std::optional<QString> CompaniesViewModel::refreshErrorMessage(const QString &message, int visibleCompanyCount)
{
    return visibleCompanyCount > 0 ? std::nullopt : std::optional<QString>(message);
}

void CompaniesViewModel::prepareAutoSelectionAfterEmptyInternshipState()
{
    if (m_companies.isEmpty() && !m_deps.browseFilters->internshipLevels().isEmpty()
        && JobModalities::includesInternships(m_deps.browseFilters->modality())) {
        qCInfo(lcApp, "[VM] debouncedRefresh: setting forceAutoSelect (companies empty, levels non-empty)");
        m_forceAutoSelectOnNextLoad = true;
    }
}

void CompaniesViewModel::applyPendingAutoSelection()
{
    // The request survives loads that come back empty and is used up by the first one with
    // companies. The raised generation is what tells listeners to select.
    if (!m_forceAutoSelectOnNextLoad || m_companies.isEmpty())
        return;
    qCInfo(lcApp, "[VM] forceAutoSelect firing, companies=%d", int(m_companies.size()));
    m_forceAutoSelectOnNextLoad = false;
    ++m_autoSelectGeneration;
    emit autoSelectGenerationChanged();
}
