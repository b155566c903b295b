/*
 * Decides which of the invitation, the import notice, the people list or nothing is shown, from
 * the list's load state, the stored import flags and the server's import status. resetForJob
 * clears the previous job and starts the status read, bind starts the list's load, and stop
 * cancels the running work. content() computes the choice afresh, while updateContent compares it
 * with the last announced value and signals only a difference. Signals from the list and the store
 * lead there, and so do the methods that change this object's own flags.
 */
#include "connections/JobConnectionsSlot.h"

#include "analytics/AnalyticsService.h"
#include "connections/ConnectionExpansions.h"
#include "network/NetworkEndpoints.h"
#include "network/NetworkImportController.h"
#include "network/NetworkLinks.h"
#include "state/AppState.h"

namespace {

// Whether the server holds an import with people in it; none when it could not say.
QCoro::Task<std::optional<bool>> vaultHasConnections(APIClient *api, CancellationToken cancel)
{
    auto call = NetworkEndpoints::getConnectionsVaultStatus(api ? *api : APIClient::shared(), cancel);
    const auto reply = co_await call;
    // A failed call gives no answer rather than "no import", so an outage does not bring up the
    // invitation.
    co_return reply.ok() ? std::optional(reply.value().hasConnections()) : std::nullopt;
}

} // namespace

JobConnectionsSlot::JobConnectionsSlot(QObject *parent)
    : JobConnectionsSlot(Dependencies{}, parent)
{
}

// m_deps is declared before m_list, so the dependencies are already moved in when the list is
// built from them.
JobConnectionsSlot::JobConnectionsSlot(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_list(new JobConnectionsViewModel(m_deps.list, this))
{
    if (!m_deps.importStatus) {
        APIClient *api = m_deps.list.api;
        m_deps.importStatus = [api](CancellationToken cancel) { return vaultHasConnections(api, cancel); };
    }
    const auto follow = [this] { updateContent(); };
    connect(m_list, &JobConnectionsViewModel::changed, this, follow);
    connect(this, &JobConnectionsSlot::importControllerChanged, this, follow);
    connect(&store(), &AppState::hasImportedNetworkContactsChanged, this, follow);
    connect(&store(), &AppState::hasDismissedNetworkImportPromptChanged, this, follow);
    // The starting value is taken without a signal; later updates are compared with it.
    m_content = content();
}

JobConnectionsSlot::~JobConnectionsSlot() = default;

AppState &JobConnectionsSlot::store() const { return m_deps.store ? *m_deps.store : AppState::shared(); }

qint64 JobConnectionsSlot::storedCount(const VaultImportResponse &reply)
{
    if (!reply.importInfo)
        return 0;
    // A stored count of 0 is kept even if the total is 40; the total serves only when the stored
    // count is missing.
    return reply.importInfo->storedConnections.value_or(reply.importInfo->totalConnections.value_or(0));
}

bool JobConnectionsSlot::shouldShowNetworkImportResultNotice() const
{
    // Needs a load that succeeded and found nobody. A failed load proves nothing about the
    // company, so it leads to neither the notice nor the invitation.
    return m_list->hasLoaded() && m_list->lastLoadSucceeded() && !m_list->everHadResults()
           && !m_list->hasHiringManager();
}

bool JobConnectionsSlot::shouldShowNetworkImportPrompt() const
{
    // Either source is enough to withhold the invitation: the flag in the store or the server's
    // answer.
    const bool anyImport = store().hasImportedNetworkContacts() || m_serverHasImport;
    return shouldShowNetworkImportResultNotice() && m_hasCheckedStatus && !anyImport
           && !store().hasDismissedNetworkImportPrompt();
}

QString JobConnectionsSlot::content() const
{
    // The invitation is tested first because its conditions include those of the notice. After an
    // import that stored 0 people both can hold, and the invitation then wins unless it was
    // dismissed.
    if (shouldShowNetworkImportPrompt())
        return QStringLiteral("prompt");
    if (m_lastImportResult && shouldShowNetworkImportResultNotice())
        return QStringLiteral("notice");
    if (m_list->everHadResults() || m_list->hasHiringManager())
        return QStringLiteral("section");
    return {};
}

void JobConnectionsSlot::updateContent()
{
    const QString next = content();
    if (next == m_content)
        return;
    m_content = next;
    emit contentChanged();
}

qint64 JobConnectionsSlot::noticeStoredCount() const
{
    return m_lastImportResult ? storedCount(*m_lastImportResult) : 0;
}

void JobConnectionsSlot::resetForJob(bool showsJob)
{
    // The old load is cancelled before the list is cleared, and the bound pair is forgotten so
    // that bind loads even when the same job comes back.
    m_bindTask.cancel();
    m_boundPair.reset();
    m_list->resetForJobChange();
    m_lastImportResult.reset();
    closeNetworkImport();
    // An import already known to the store counts as checked. Otherwise the invitation stays
    // hidden until the server has answered.
    m_hasCheckedStatus = store().hasImportedNetworkContacts();
    m_serverHasImport = false;
    m_statusTask.cancel();
    if (showsJob) {
        QPointer<JobConnectionsSlot> self(this);
        m_statusTask.start([self](CancellationToken token) { return refreshImportStatus(self, token); });
    }
    updateContent();
}

QCoro::Task<> JobConnectionsSlot::refreshImportStatus(QPointer<JobConnectionsSlot> self, CancellationToken cancel)
{
    auto call = self->m_deps.importStatus(cancel);
    const std::optional<bool> hasConnections = co_await call;
    // A cancelled read may belong to an earlier job, so its answer is dropped. Without an answer
    // the flags stay as they were.
    if (!self || cancel.isCancelled() || !hasConnections)
        co_return;
    self->m_serverHasImport = *hasConnections;
    self->store().reconcileNetworkContactsImportStatus(*hasConnections);
    self->m_hasCheckedStatus = true;
    // The two flags are plain members without signals, so the content has to be worked out again
    // explicitly.
    self->updateContent();
}

void JobConnectionsSlot::bind(qint64 jobId, const std::optional<QString> &jobTitle)
{
    // The title is part of the comparison: the same job with a different title loads again.
    const std::pair<qint64, std::optional<QString>> pair{jobId, jobTitle};
    if (m_boundPair == pair)
        return;
    // Recorded before the load ends and kept even if it fails; resetForJob or stop clears it.
    m_boundPair = pair;
    QPointer<JobConnectionsViewModel> list(m_list);
    m_bindTask.start([list, jobId, jobTitle](CancellationToken token) -> QCoro::Task<> {
        if (!list)
            co_return;
        auto load = list->start(jobId, jobTitle, token);
        co_await load;
    });
}

void JobConnectionsSlot::stop()
{
    // What was bound loads again on the next appearance. The open rows go aside at once,
    // with a run in flight, and open again once the job's people are listed on the return:
    // a hidden screen opens no sheet of theirs meanwhile.
    m_list->expansions()->keepOpenRows();
    // The list and the last import reply are not cleared here, so the place keeps its content
    // while hidden.
    m_bindTask.cancel();
    m_refreshTask.cancel();
    m_statusTask.cancel();
    m_boundPair.reset();
    closeNetworkImport();
}

void JobConnectionsSlot::recordPromptEvent(const QString &event)
{
    AnalyticsService &analytics = m_deps.list.analytics ? *m_deps.list.analytics : AnalyticsService::shared();
    analytics.track(event, {{QStringLiteral("source"), QStringLiteral("job_detail_prompt")}});
}

void JobConnectionsSlot::openNetworkImport()
{
    // An earlier controller is cancelled and released first, so at most one import sheet is served
    // at a time.
    closeNetworkImport();
    m_importController = new NetworkImportController({m_deps.list.api, m_deps.store}, this);
    connect(m_importController, &NetworkImportController::importCompleted, this, [this] {
        // The pointer is empty once the sheet is closed, so a completion arriving after that is
        // ignored.
        if (m_importController && m_importController->result())
            handleNetworkImportComplete(*m_importController->result());
    });
    emit importControllerChanged();
    recordPromptEvent(QStringLiteral("network_import_opened"));
}

void JobConnectionsSlot::closeNetworkImport()
{
    if (!m_importController)
        return;
    m_importController->cancel();
    // Deleted later rather than at once, since closing may be triggered from one of the
    // controller's own signals. The pointer is cleared before the signal, so listeners already
    // read none.
    m_importController->deleteLater();
    m_importController = nullptr;
    emit importControllerChanged();
}

void JobConnectionsSlot::openLinkedInExport()
{
    NetworkLinks::openDataExportPage();
    recordPromptEvent(QStringLiteral("network_export_opened"));
}

void JobConnectionsSlot::dismissNetworkImportPrompt()
{
    // No updateContent call follows: the store's change signal, connected in the constructor,
    // takes the invitation away.
    store().dismissNetworkImportPrompt();
    recordPromptEvent(QStringLiteral("network_import_prompt_dismissed"));
}

void JobConnectionsSlot::handleNetworkImportComplete(const VaultImportResponse &reply)
{
    m_lastImportResult = reply;
    // The reply itself settles the status without another server call: 12 stored people count as
    // an import, 0 do not.
    m_serverHasImport = storedCount(reply) > 0;
    m_hasCheckedStatus = true;
    QPointer<JobConnectionsViewModel> list(m_list);
    m_refreshTask.start([list](CancellationToken token) -> QCoro::Task<> {
        if (!list)
            co_return;
        auto load = list->refresh(token);
        co_await load;
    });
    // Covers the flags set above at once; the reloaded list triggers its own update through its
    // changed signal.
    updateContent();
}
