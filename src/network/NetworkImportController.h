#pragma once

#include "core/TaskHandle.h"
#include "net/APIError.h"
#include "network/VaultImportResponse.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <optional>

class APIClient;
class AppState;

// The import sheet's work: reads the chosen Connections.csv off the GUI thread (up to
// 64 MiB), uploads it unchanged, and says how many contacts were stored or why not. A
// successful import raises the store's import flag, records "connections_imported" and
// announces `importCompleted`; the presenter reads `result()`. Closing the sheet calls
// `cancel()` (or destroys the controller), which aborts the read's use and the upload:
// nothing of a cancelled import reaches the result, the store, analytics or the presenter,
// even when the server stored the contacts. Main thread only.
class NetworkImportController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isImporting READ isImporting NOTIFY stateChanged FINAL)
    // Empty while there is none.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY stateChanged FINAL)
    // "Stored 12 connections" once an import succeeded.
    Q_PROPERTY(QString resultTitle READ resultTitle NOTIFY stateChanged FINAL)
    // Share of the upload sent, 0 to 1; -1 while nothing is being sent (reading included).
    Q_PROPERTY(double uploadProgress READ uploadProgress NOTIFY uploadProgressChanged FINAL)

public:
    // A bound well above any real export; past it nothing is read further or sent.
    static constexpr qint64 maximumFileBytes = 64 * 1024 * 1024;

    struct Dependencies
    {
        APIClient *api = nullptr;    // none: the shared client
        AppState *store = nullptr;   // none: the shared store
    };

    explicit NetworkImportController(QObject *parent = nullptr);
    explicit NetworkImportController(Dependencies dependencies, QObject *parent = nullptr);
    ~NetworkImportController() override;

    static QString unreadableMessage() { return QStringLiteral("Couldn't read the file. Make sure it's your Connections.csv."); }
    static QString emptyMessage() { return QStringLiteral("That file is empty. Pick your LinkedIn Connections.csv."); }
    static QString tooLargeMessage()
    {
        return QStringLiteral("That file is larger than 64 MB, too large for a Connections.csv. Pick the one from "
                              "your LinkedIn export.");
    }
    static QString failedMessage() { return QStringLiteral("Import failed. Please try again."); }
    static QString nothingStoredMessage()
    {
        return QStringLiteral("No connections were imported. Choose your LinkedIn Connections.csv.");
    }

    bool isImporting() const { return m_isImporting; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    bool hasResult() const { return m_result.has_value(); }
    QString resultTitle() const;
    double uploadProgress() const { return m_uploadProgress; }
    const std::optional<VaultImportResponse> &result() const { return m_result; }

    // Reads and uploads the file the open dialog returned; ignored while an import runs.
    Q_INVOKABLE void importFile(const QUrl &file);
    // The sheet is closing: the running import ends silently.
    Q_INVOKABLE void cancel();

signals:
    void stateChanged();
    void uploadProgressChanged();
    // An import succeeded; `result()` holds its reply.
    void importCompleted();

private:
    static QCoro::Task<> run(QPointer<NetworkImportController> self, QString path, QString fileName,
                             CancellationToken token);
    void finishWith(std::optional<QString> message);
    void acceptReply(const VaultImportResponse &reply);
    void reportFailure(const APIError &error);
    void setUploadProgress(double progress);
    APIClient &api() const;
    AppState &store() const;

    Dependencies m_deps;
    TaskHandle m_task;
    bool m_isImporting = false;
    std::optional<QString> m_errorMessage;
    std::optional<VaultImportResponse> m_result;
    double m_uploadProgress = -1;
};
