/*
 * Takes one chosen file through a single coroutine: a bounded read, an upload with progress, then
 * a branch on the reply into a stored result or an error text. `importFile` starts it through the
 * task handle, and after each wait it goes on only if the controller still lives and its token is
 * not cancelled. Runs that are not cancelled end in `finishWith`, which leaves the busy state in
 * one place; `cancel` resets that state itself, since a cancelled run returns without touching it.
 */
#include "network/NetworkImportController.h"

#include "analytics/AnalyticsService.h"
#include "core/CheckedFileRead.h"
#include "net/APIClient.h"
#include "network/NetworkEndpoints.h"
#include "network/NetworkImportPanelText.h"
#include "state/AppState.h"

namespace {

// Failures the service itself answered, as against those of the way there (no answer, an
// unreadable answer, a sign-in that moved on).
bool isServiceAnswer(const APIError &error)
{
    switch (error.kind()) {
    case APIError::Kind::Transport:
    case APIError::Kind::DecodingError:
    case APIError::Kind::Stale:
        return false;
    // Kinds not named above count as answered, so their server text may reach the user; a new kind
    // that carries no answer has to be added to the list.
    default:
        return true;
    }
}

// A text of the service's that says something: a blank one would leave the sheet with
// neither an error nor a result, so it counts as none.
std::optional<QString> said(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

NetworkImportController::NetworkImportController(QObject *parent) : NetworkImportController(Dependencies{}, parent) {}

NetworkImportController::NetworkImportController(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(dependencies)
{
}

NetworkImportController::~NetworkImportController() = default;

APIClient &NetworkImportController::api() const { return m_deps.api ? *m_deps.api : APIClient::shared(); }

AppState &NetworkImportController::store() const { return m_deps.store ? *m_deps.store : AppState::shared(); }

QString NetworkImportController::resultTitle() const
{
    return m_result ? NetworkImportPanelText::storedConnections(m_result->storedCount()) : QString();
}

void NetworkImportController::importFile(const QUrl &file)
{
    // A held result is not cleared in this class, so after one success further calls do nothing;
    // after a failure it is still empty and another file can be tried.
    if (m_isImporting || m_result)
        return;
    m_errorMessage.reset();
    m_isImporting = true;
    emit stateChanged();
    QPointer<NetworkImportController> self(this);
    const QString path = file.toLocalFile();
    const QString fileName = file.fileName();
    m_task.start([self, path, fileName](CancellationToken token) { return run(self, path, fileName, token); });
}

void NetworkImportController::cancel()
{
    m_task.cancel();
    setUploadProgress(-1);
    if (m_isImporting) {
        m_isImporting = false;
        emit stateChanged();
    }
}

void NetworkImportController::setUploadProgress(double progress)
{
    // qFuzzyCompare is relative and unfit for values at zero, so both sides are shifted by 2.
    // Going from -1 to 0 compares 1 with 2 and signals; a repeated -1 compares 1 with 1 and stays
    // quiet.
    if (qFuzzyCompare(m_uploadProgress + 2, progress + 2))
        return;
    m_uploadProgress = progress;
    emit uploadProgressChanged();
}

void NetworkImportController::finishWith(std::optional<QString> message)
{
    m_errorMessage = std::move(message);
    m_isImporting = false;
    setUploadProgress(-1);
    emit stateChanged();
}

QCoro::Task<> NetworkImportController::run(QPointer<NetworkImportController> self, QString path, QString fileName,
                                           CancellationToken token)
{
    // The read runs to its end on a worker thread; a cancelled import drops what it read.
    auto read = CheckedFileRead::read(path, maximumFileBytes);
    const auto file = co_await read;
    if (!self || token.isCancelled())
        co_return;
    if (!file.ok()) {
        self->finishWith(file.error() == CheckedFileRead::Failure::TooLarge ? tooLargeMessage() : unreadableMessage());
        co_return;
    }
    if (file.value().isEmpty()) {
        self->finishWith(emptyMessage());
        co_return;
    }
    // From here on a value of 0 or more tells sending from reading, during which it stays at -1.
    self->setUploadProgress(0);
    auto upload = NetworkEndpoints::importConnectionsVault(
        self->api(), fileName, file.value(),
        [self](qint64 sent, qint64 total) {
            // Should a report arrive after `cancel` has put the progress back to -1, the flag
            // check drops it.
            if (self && self->m_isImporting)
                self->setUploadProgress(double(sent) / double(total));
        },
        token);
    const auto reply = co_await upload;
    if (!self || token.isCancelled())
        co_return;
    if (reply.ok())
        self->acceptReply(reply.value());
    else
        self->reportFailure(reply.error());
}

void NetworkImportController::acceptReply(const VaultImportResponse &reply)
{
    // The service can refuse inside a reply that arrived well. Its `error` goes first, then its
    // `message`, then the fixed text, blanks skipped: a blank `error` beside the message "Bad
    // header" shows "Bad header".
    if (reply.success != true) {
        finishWith(said(reply.error).value_or(said(reply.message).value_or(failedMessage())));
        return;
    }
    const qint64 stored = reply.storedCount();
    if (stored <= 0) {
        finishWith(said(reply.message).value_or(nothingStoredMessage()));
        return;
    }
    // Set before `finishWith` signals, so a listener to `stateChanged` finds the result there and
    // the busy flag down together. The store is told before `importCompleted` for the same reason.
    m_result = reply;
    finishWith(std::nullopt);
    store().recordNetworkContactsImported();
    emit importCompleted();
    AnalyticsService::shared().track(QStringLiteral("connections_imported"), {{QStringLiteral("stored"), stored}});
}

void NetworkImportController::reportFailure(const APIError &error)
{
    // The answer decides both the analytics kind and whether server text may be shown; the error's
    // own description goes to analytics only.
    const bool answered = isServiceAnswer(error);
    AnalyticsService::shared().track(QStringLiteral("connections_import_failed"),
                                     {{QStringLiteral("kind"), answered ? QStringLiteral("api") : QStringLiteral("transport")},
                                      {QStringLiteral("detail"), error.errorDescription()}});
    finishWith(answered ? said(error.serverMessage()).value_or(failedMessage()) : failedMessage());
}
