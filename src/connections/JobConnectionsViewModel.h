#pragma once

#include "core/Cancellation.h"
#include "core/KeyedListModel.h"
#include "core/Result.h"
#include "core/TaskHandle.h"
#include "net/APIError.h"
#include "network/Connection.h"
#include "network/ConnectionsResponse.h"
#include "network/HiringManager.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

class AnalyticsService;
class APIClient;
class Clock;
class ConnectionExpansions;
Q_MOC_INCLUDE("connections/ConnectionExpansions.h")

// The people the user knows at the company of the job on screen, a page of twenty at a
// time, under an optional search, with the job's hiring manager when the server knows
// one. Each fetch takes the next sequence number; only the fetch holding the current
// number writes, and a reset takes a number too, so a late answer changes nothing. A
// failed load keeps what is shown and says so only in its flags. Cancelling a fetch's
// token aborts its request. Main thread only.
class JobConnectionsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by job detail")
    // The page's people, keyed by `Connection.id`: key, contactId, name, title,
    // connectedDisplay, linkedinUrl, engagementStatus (the server word), sourceTable.
    Q_PROPERTY(RowListModel *connections READ connectionsModel CONSTANT FINAL)
    Q_PROPERTY(ConnectionExpansions *expansions READ expansions CONSTANT FINAL)
    Q_PROPERTY(qint64 jobId READ jobId NOTIFY changed FINAL)
    // Empty without one: name, title, linkedinUrl.
    Q_PROPERTY(QVariantMap hiringManager READ hiringManagerValue NOTIFY changed FINAL)
    Q_PROPERTY(bool hasHiringManager READ hasHiringManager NOTIFY changed FINAL)
    Q_PROPERTY(qint64 total READ total NOTIFY changed FINAL)
    Q_PROPERTY(qint64 networkTotal READ networkTotal NOTIFY changed FINAL)
    Q_PROPERTY(bool everHadResults READ everHadResults NOTIFY changed FINAL)
    Q_PROPERTY(qint64 page READ page NOTIFY pageChanged FINAL)
    Q_PROPERTY(qint64 totalPages READ totalPages NOTIFY changed FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed FINAL)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY changed FINAL)
    Q_PROPERTY(bool lastLoadSucceeded READ lastLoadSucceeded NOTIFY changed FINAL)
    // The pager's buttons: page numbers, 0 for a gap.
    Q_PROPERTY(QVariantList pageItems READ pageItemsValue NOTIFY changed FINAL)
    // Empty when the section shows no result line.
    Q_PROPERTY(QString resultLine READ resultLineValue NOTIFY changed FINAL)
    Q_PROPERTY(QString emptyStateText READ emptyStateText NOTIFY searchTextChanged FINAL)

public:
    using Fetcher = std::function<QCoro::Task<Result<ConnectionsResponse, APIError>>(
        qint64 jobId, std::optional<QString> jobTitle, QString search, qint64 page, qint64 perPage,
        CancellationToken cancel)>;
    using Rows = KeyedListModel<Connection, QString>;

    struct Dependencies
    {
        APIClient *api = nullptr;   // none: the shared client
        Clock *clock = nullptr;     // none: the shared clock
        AnalyticsService *analytics = nullptr;  // none: the shared service (the rows' actions)
        Fetcher fetcher;            // empty: the client's people-at-company call
    };

    static constexpr qint64 perPage = 20;
    static constexpr std::chrono::milliseconds searchPause{300};

    explicit JobConnectionsViewModel(QObject *parent = nullptr);
    explicit JobConnectionsViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~JobConnectionsViewModel() override;

    qint64 jobId() const { return m_jobId; }
    const QList<Connection> &connections() const { return m_rows->rows(); }
    RowListModel *connectionsModel() const { return m_rows; }
    ConnectionExpansions *expansions() const { return m_expansions; }
    const std::optional<HiringManager> &hiringManager() const { return m_hiringManager; }
    bool hasHiringManager() const { return m_hiringManager.has_value(); }
    QVariantMap hiringManagerValue() const;
    qint64 total() const { return m_total; }
    qint64 networkTotal() const { return m_networkTotal; }
    bool everHadResults() const { return m_everHadResults; }
    qint64 page() const { return m_page; }
    qint64 totalPages() const;
    QString searchText() const { return m_searchText; }
    // A change outside a bind, refresh or reset searches 300 ms after the last one.
    void setSearchText(const QString &text);
    bool isLoading() const { return m_isLoading; }
    bool hasLoaded() const { return m_hasLoaded; }
    bool lastLoadSucceeded() const { return m_lastLoadSucceeded; }
    std::optional<qint64> loadedJobId() const { return m_loadedJobId; }
    QVariantList pageItemsValue() const;
    QString resultLineValue() const;
    QString emptyStateText() const;

    // Binds the model to a job and loads its first page; nothing when `cancel` is already
    // cancelled or the job and title are bound (and a load of them saw a result or is fine).
    QCoro::Task<> start(qint64 jobId, std::optional<QString> jobTitle,
                        CancellationToken cancel = CancellationToken::none());
    // The bound job again from page 1, the search cleared; nothing while unbound.
    QCoro::Task<> refresh(CancellationToken cancel = CancellationToken::none());
    // Loads that page in the background; ignored below 1, at the shown page or past the last.
    Q_INVOKABLE void goToPage(qint64 page);
    // Unbound, everything cleared, no request; a request on its way is dropped.
    void resetForJobChange();

signals:
    void changed();
    void pageChanged();
    void searchTextChanged();
    // A reply was applied: the rows are the page's.
    void rowsApplied();

private:
    static QCoro::Task<> fetch(QPointer<JobConnectionsViewModel> self, qint64 page, CancellationToken cancel);
    static QCoro::Task<> debouncedSearch(QPointer<JobConnectionsViewModel> self, Clock *clock,
                                         CancellationToken cancel);
    void apply(const ConnectionsResponse &reply, qint64 requestedPage, bool searchWasEmpty);
    // The fields a bind, refresh and reset clear alike.
    void clearResults();
    void setPage(qint64 page);
    void setLoading(bool loading);
    Clock &clock() const;

    Dependencies m_deps;
    Rows *m_rows = nullptr;
    ConnectionExpansions *m_expansions = nullptr;
    qint64 m_jobId = 0;
    std::optional<QString> m_jobTitle;
    std::optional<HiringManager> m_hiringManager;
    qint64 m_total = 0;
    qint64 m_networkTotal = 0;
    bool m_everHadResults = false;
    qint64 m_page = 1;
    QString m_searchText;
    bool m_isLoading = false;
    bool m_hasLoaded = false;
    bool m_lastLoadSucceeded = false;
    std::optional<qint64> m_loadedJobId;
    bool m_isResetting = false;
    quint64 m_fetchSeq = 0;
    TaskHandle m_searchTask;
    TaskHandle m_pageTask;
};
