#pragma once

#include "connections/JobConnectionsViewModel.h"
#include "core/TaskHandle.h"
#include "network/NetworkImportController.h"
#include "network/VaultImportResponse.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppState;

// Job detail's one place for the people the user knows at the job's company. It keeps the
// job's people list and the import status, and decides what fills the place: the
// invitation to import the user's connections, the notice after an import that found
// nobody there, the people themselves, or nothing. The detail screen resets it on each job
// it shows, binds it once the job's detail has loaded, and stops it when hidden. Main thread.
class JobConnectionsSlot : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by job detail")
    Q_PROPERTY(JobConnectionsViewModel *list READ list CONSTANT FINAL)
    // "prompt", "notice", "section" or "" (nothing).
    Q_PROPERTY(QString content READ content NOTIFY contentChanged FINAL)
    Q_PROPERTY(qint64 noticeStoredCount READ noticeStoredCount NOTIFY contentChanged FINAL)
    // The import sheet's work while it shows: a fresh one for each opening.
    Q_PROPERTY(NetworkImportController *importController READ importController NOTIFY importControllerChanged FINAL)

public:
    struct Dependencies
    {
        JobConnectionsViewModel::Dependencies list;
        AppState *store = nullptr;  // none: the shared store
        // Empty: the client's import status call.
        std::function<QCoro::Task<std::optional<bool>>(CancellationToken)> importStatus;
    };

    explicit JobConnectionsSlot(QObject *parent = nullptr);
    explicit JobConnectionsSlot(Dependencies dependencies, QObject *parent = nullptr);
    ~JobConnectionsSlot() override;

    JobConnectionsViewModel *list() const { return m_list; }
    QString content() const;
    qint64 noticeStoredCount() const;
    NetworkImportController *importController() const { return m_importController; }
    bool hasCheckedNetworkImportStatus() const { return m_hasCheckedStatus; }
    bool serverHasNetworkImport() const { return m_serverHasImport; }
    const std::optional<VaultImportResponse> &lastNetworkImportResult() const { return m_lastImportResult; }

    // Another job is shown (or the first): the list is cleared, the import reply dropped and
    // the import status read again. With no job shown (a folder switch clears the selection
    // a moment before it picks the new folder's first job) nothing is read: the status only
    // serves a job's invitation, and the next job reads it anyway.
    void resetForJob(bool showsJob = true);
    // The shown job's detail loaded: binds the list to it unless it is bound already.
    void bind(qint64 jobId, const std::optional<QString> &jobTitle);
    // The detail is hidden: nothing goes on loading; the open rows are kept for the return.
    void stop();

    // The invitation's three buttons; each records where it was pressed.
    Q_INVOKABLE void openNetworkImport();
    Q_INVOKABLE void openLinkedInExport();
    Q_INVOKABLE void dismissNetworkImportPrompt();
    // The import sheet closed: its controller (and any import still running) goes.
    Q_INVOKABLE void closeNetworkImport();
    // An import stored connections: the reply is kept, the list reloaded from page 1.
    void handleNetworkImportComplete(const VaultImportResponse &reply);

    bool shouldShowNetworkImportResultNotice() const;
    bool shouldShowNetworkImportPrompt() const;

signals:
    void contentChanged();
    void importControllerChanged();

private:
    static QCoro::Task<> refreshImportStatus(QPointer<JobConnectionsSlot> self, CancellationToken cancel);
    static qint64 storedCount(const VaultImportResponse &reply);
    void recordPromptEvent(const QString &event);
    void updateContent();
    AppState &store() const;

    Dependencies m_deps;
    JobConnectionsViewModel *m_list = nullptr;
    QPointer<NetworkImportController> m_importController;
    std::optional<std::pair<qint64, std::optional<QString>>> m_boundPair;
    std::optional<VaultImportResponse> m_lastImportResult;
    bool m_hasCheckedStatus = false;
    bool m_serverHasImport = false;
    QString m_content;
    TaskHandle m_bindTask;
    TaskHandle m_refreshTask;
    TaskHandle m_statusTask;
};
