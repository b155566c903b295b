#include "network/NetworkHomeModel.h"

#include "analytics/AnalyticsService.h"
#include "core/Clock.h"
#include "network/NetworkEndpoints.h"
#include "state/AppState.h"

#include <utility>

// The screen's loaders and the tasks that run them: appearance, search, refresh, coverage
// and removal. Every result is applied only by the load holding the current number of its
// kind, and only while its task was not cancelled.

void NetworkHomeModel::appear()
{
    m_shown = true;
    const bool shownBefore = std::exchange(m_hasAppeared, true);
    const bool changedWhileHidden = std::exchange(m_reloadOnAppear, false);
    if (shownBefore && m_reloadsWhenShownAgain)
        forgetLastShowing(changedWhileHidden);
    // An import made elsewhere meanwhile (the checklist, a job's people) or targets changed
    // in Settings reach a kept screen only so.
    if (changedWhileHidden || (shownBefore && m_reloadsWhenShownAgain)) {
        refreshNetworkData();
        return;
    }
    QPointer<NetworkHomeModel> self(this);
    // A search the screen's going cut short is asked again, so the list answers the field.
    const bool searchUnanswered = m_hasLoaded && m_searchText.trimmed() != m_peopleSearch;
    // Status and people are asked for at once; coverage goes beside them.
    m_appearStatusTask.start([self](CancellationToken token) { return loadImportStatus(self, false, token); });
    m_appearPeopleTask.start(
        [self, searchUnanswered](CancellationToken token) { return loadPeople(self, searchUnanswered, token); });
    reloadCoverage(false);
}

void NetworkHomeModel::forgetLastShowing(bool changedWhileHidden)
{
    // The count of an import made here before and a removal's failure were news of that
    // showing; another import or a removal made elsewhere since would be contradicted by
    // them, as the stored count outranks the status. The one kept is this screen's own import
    // answered while it was away, which no one has seen yet (a removal meanwhile dropped it).
    if (!changedWhileHidden)
        m_lastImportResult.reset();
    // A removal refused while the screen was away is news too: nobody has read it yet.
    if (!std::exchange(m_clearFailedWhileHidden, false))
        m_clearConnectionsError.reset();
    emit stateChanged();
}

void NetworkHomeModel::disappear()
{
    m_shown = false;
    m_searchTask.cancel();
    m_refreshTask.cancel();
    m_coverageTask.cancel();
    m_appearStatusTask.cancel();
    m_appearPeopleTask.cancel();
    // A removal's answer is applied however the screen goes; only the reloads it started
    // stop, and the next appearance makes them.
    if (m_clearReloading) {
        m_clearReloading = false;
        m_clearTask.cancel();
        m_reloadOnAppear = true;
        setClearing(false);
    }
}

void NetworkHomeModel::refreshNetworkData()
{
    QPointer<NetworkHomeModel> self(this);
    m_refreshTask.start([self](CancellationToken token) { return refreshInOrder(self, token); });
    reloadCoverage(true);
}

void NetworkHomeModel::reloadCoverage(bool force)
{
    QPointer<NetworkHomeModel> self(this);
    m_coverageTask.start([self, force](CancellationToken token) { return loadCoverage(self, force, token); });
}

void NetworkHomeModel::scheduleSearch()
{
    QPointer<NetworkHomeModel> self(this);
    Clock *clock = m_deps.clock;
    m_searchTask.start([self, clock](CancellationToken token) { return debouncedSearch(self, clock, token); });
}

void NetworkHomeModel::clearConnections()
{
    if (m_isClearingConnections)
        return;
    m_isClearingConnections = true;
    m_clearConnectionsError.reset();
    m_clearFailedWhileHidden = false;
    m_showClearConnectionsConfirm = false;
    emit stateChanged();
    QPointer<NetworkHomeModel> self(this);
    m_clearTask.start([self](CancellationToken token) { return removeAll(self, token); });
}

quint64 NetworkHomeModel::beginLoad(quint64 &counter, bool &loading)
{
    loading = true;
    emit stateChanged();
    return ++counter;
}

void NetworkHomeModel::endLoad(bool &loading)
{
    loading = false;
    emit stateChanged();
}

QCoro::Task<> NetworkHomeModel::refreshInOrder(QPointer<NetworkHomeModel> self, CancellationToken token)
{
    auto status = loadImportStatus(self, true, token);
    co_await status;
    if (!self || token.isCancelled())
        co_return;
    auto people = loadPeople(self, true, token);
    co_await people;
}

QCoro::Task<> NetworkHomeModel::debouncedSearch(QPointer<NetworkHomeModel> self, Clock *clock, CancellationToken token)
{
    auto pause = clock->sleep(searchPause, token);
    const bool elapsed = co_await pause;
    if (!elapsed || !self || token.isCancelled())
        co_return;
    auto people = loadPeople(self, true, token);
    co_await people;
}

QCoro::Task<> NetworkHomeModel::loadImportStatus(QPointer<NetworkHomeModel> self, bool force, CancellationToken token)
{
    if (!force && self->m_hasLoadedImportStatus)
        co_return;
    self->m_importStatusFailed = false;
    const quint64 number = self->beginLoad(self->m_importStatusFetchSeq, self->m_isLoadingImportStatus);
    auto call = NetworkEndpoints::getConnectionsVaultStatus(self->api(), token);
    const auto reply = co_await call;
    if (!self || self->m_importStatusFetchSeq != number)
        co_return;
    // A cancelled load writes nothing; only the newest load lowers the flag.
    if (!token.isCancelled())
        self->applyStatus(reply);
    self->endLoad(self->m_isLoadingImportStatus);
}

QCoro::Task<> NetworkHomeModel::loadPeople(QPointer<NetworkHomeModel> self, bool force, CancellationToken token)
{
    if (!force && self->m_hasLoaded)
        co_return;
    const QString search = self->m_searchText.trimmed();
    self->m_errorMessage.reset();
    const quint64 number = self->beginLoad(self->m_peopleFetchSeq, self->m_isLoading);
    auto call = NetworkEndpoints::getNetworkPeople(self->api(), search.isEmpty() ? std::nullopt : std::optional(search),
                                                   token);
    auto reply = co_await call;
    if (!self || self->m_peopleFetchSeq != number)
        co_return;
    if (!token.isCancelled() && reply.ok())
        self->applyPeople(std::move(reply).value(), search);
    else if (!token.isCancelled())
        self->applyPeopleFailure(search);
    self->endLoad(self->m_isLoading);
}

QCoro::Task<> NetworkHomeModel::loadCoverage(QPointer<NetworkHomeModel> self, bool force, CancellationToken token)
{
    if (!force && self->m_coverage)
        co_return;
    const quint64 number = ++self->m_coverageFetchSeq;
    auto call = NetworkEndpoints::getNetworkCoverage(self->api(), token);
    const auto reply = co_await call;
    if (!self || self->m_coverageFetchSeq != number || token.isCancelled())
        co_return;
    self->setCoverage(reply.ok() ? std::optional(reply.value()) : std::nullopt);
}

void NetworkHomeModel::applyRemoval()
{
    AnalyticsService::shared().track(QStringLiteral("network_connections_cleared"));
    m_lastImportResult.reset();
    m_people.clear();
    m_peopleSearch.clear();
    m_peopleRows->setRows({});
    m_hasLoaded = false;
    setCoverage(std::nullopt);
    store().reconcileNetworkContactsImportStatus(false);
    emit stateChanged();
}

QCoro::Task<> NetworkHomeModel::removeAll(QPointer<NetworkHomeModel> self, CancellationToken token)
{
    // The request is sent once and its answer applied even if the screen goes meanwhile.
    auto call = NetworkEndpoints::clearConnectionsVault(self->api());
    const auto reply = co_await call;
    if (!self || token.isCancelled())
        co_return;
    if (!reply.ok()) {
        // The service's own words are not shown: the one message says what to do.
        self->m_clearConnectionsError = clearFailedMessage();
        self->m_clearFailedWhileHidden = !self->m_shown;
        self->setClearing(false);
        co_return;
    }
    self->applyRemoval();
    if (!self->m_shown) {
        self->m_reloadOnAppear = true;
        self->setClearing(false);
        co_return;
    }
    // Status, then people, then coverage: the panels settle in the order they read.
    self->m_clearReloading = true;
    auto reloads = refreshInOrder(self, token);
    co_await reloads;
    if (!self || token.isCancelled())
        co_return;
    self->reloadCoverage(true);
    self->m_clearReloading = false;
    self->setClearing(false);
}
