#pragma once

#include "core/KeyedListModel.h"
#include "core/Result.h"
#include "core/TaskHandle.h"
#include "net/APIError.h"
#include "network/NetworkCoverageResponse.h"
#include "network/NetworkImportController.h"
#include "network/NetworkImportPanelText.h"
#include "network/NetworkPerson.h"
#include "network/VaultImportResponse.h"
#include "network/VaultImportStatusResponse.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

class APIClient;
class AppState;
class Clock;

// The network screen: the state of the user's connections vault, the coverage of their
// network, and the imported people under a search. Three loaders (status, people,
// coverage) each take a number from their own counter when they start; only the load
// holding the current number writes its result or clears its loading flag, so a late
// answer changes nothing. The search reloads the people 300 ms after the last keystroke.
//
// It acts only while shown (appear() to disappear()): hiding cancels every load, its
// debounced search and its refresh. A removal already sent is not abandoned: its outcome
// is applied, and the reloads it would start wait for the next appearance. A screen that
// appears again with everything loaded sends nothing. Main thread only.
class NetworkHomeModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The people listed, at most twelve, keyed by their row identity: key, name, initials,
    // detail, sourceLabel, profileLink (a checked address, or empty).
    Q_PROPERTY(RowListModel *people READ peopleModel CONSTANT FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY stateChanged FINAL)
    // Empty while there is none.
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isLoadingImportStatus READ isLoadingImportStatus NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasLoadedImportStatus READ hasLoadedImportStatus NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool importStatusFailed READ importStatusFailed NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isClearingConnections READ isClearingConnections NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString clearConnectionsError READ clearConnectionsErrorText NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool showImport READ showImport WRITE setShowImport NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool showClearConnectionsConfirm READ showClearConnectionsConfirm WRITE setShowClearConnectionsConfirm
                   NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool hasImportedConnections READ hasImportedConnections NOTIFY stateChanged FINAL)
    Q_PROPERTY(qint64 importedConnectionCount READ importedConnectionCount NOTIFY stateChanged FINAL)
    // The import panel and its pill.
    Q_PROPERTY(QString importPanelTitle READ importPanelTitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString importPanelSubtitle READ importPanelSubtitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString pillTitle READ pillTitle NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString pillSubtitle READ pillSubtitle NOTIFY stateChanged FINAL)
    // The people panel's empty card: icon, title, copy, showsRetry, showsReviewJobs.
    Q_PROPERTY(QVariantMap emptyPeopleState READ emptyPeopleState NOTIFY stateChanged FINAL)
    // The coverage card: shown, its headline (first, middle, last, captionLead, caption)
    // and up to six companies (position, company, detail, recent).
    Q_PROPERTY(bool showsCoverage READ showsCoverage NOTIFY coverageChanged FINAL)
    Q_PROPERTY(QVariantMap coverageHeadline READ coverageHeadline NOTIFY coverageChanged FINAL)
    Q_PROPERTY(RowListModel *warmIntroCompanies READ warmIntroModel CONSTANT FINAL)
    // The import sheet's work while the sheet shows: a fresh one for each opening.
    Q_PROPERTY(NetworkImportController *importController READ importController NOTIFY importControllerChanged FINAL)
    Q_PROPERTY(bool reloadsWhenShownAgain MEMBER m_reloadsWhenShownAgain FINAL)

public:
    using PeopleRows = KeyedListModel<NetworkPerson, QString>;
    using CompanyRows = KeyedListModel<QVariantMap, int>;

    struct Dependencies
    {
        APIClient *api = nullptr;   // none: the shared client
        AppState *store = nullptr;  // none: the shared store
        Clock *clock = nullptr;     // none: the shared clock
    };

    static constexpr std::chrono::milliseconds searchPause{300};
    static constexpr int visiblePeople = 12;

    static QString peopleFailedMessage() { return QStringLiteral("Couldn't load your network."); }
    static QString clearFailedMessage() { return QStringLiteral("Couldn't remove your connections. Please try again."); }

    explicit NetworkHomeModel(QObject *parent = nullptr);
    explicit NetworkHomeModel(Dependencies dependencies, QObject *parent = nullptr);
    ~NetworkHomeModel() override;

    // --- state ---
    const QList<NetworkPerson> &people() const { return m_people; }
    RowListModel *peopleModel() const { return m_peopleRows; }
    RowListModel *warmIntroModel() const { return m_companyRows; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    bool isLoading() const { return m_isLoading; }
    bool hasLoaded() const { return m_hasLoaded; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    bool isLoadingImportStatus() const { return m_isLoadingImportStatus; }
    bool hasLoadedImportStatus() const { return m_hasLoadedImportStatus; }
    bool importStatusFailed() const { return m_importStatusFailed; }
    bool isClearingConnections() const { return m_isClearingConnections; }
    const std::optional<QString> &clearConnectionsError() const { return m_clearConnectionsError; }
    bool showImport() const { return m_showImport; }
    // Opening the sheet makes its controller; closing it cancels that controller's import.
    void setShowImport(bool shown);
    NetworkImportController *importController() const { return m_importController; }
    bool showClearConnectionsConfirm() const { return m_showClearConnectionsConfirm; }
    void setShowClearConnectionsConfirm(bool shown);
    const std::optional<VaultImportResponse> &lastImportResult() const { return m_lastImportResult; }
    const std::optional<VaultImportStatusResponse> &vaultStatus() const { return m_vaultStatus; }
    const std::optional<NetworkCoverageResponse> &coverage() const { return m_coverage; }
    bool isShown() const { return m_shown; }

    // --- derived ---
    // Someone listed comes from one of the vault's own stores.
    bool hasVaultPeople() const;
    // The loaded status when there is one, else the store's remembered flag; either way
    // vault people listed count too.
    bool hasImportedConnections() const;
    // This screen's import reply first, then an active status, then the vault people listed.
    qint64 importedConnectionCount() const;
    QString importPanelTitle() const;
    QString importPanelSubtitle() const;
    QString pillTitle() const;
    QString pillSubtitle() const;
    QVariantMap emptyPeopleState() const;
    bool showsCoverage() const;
    QVariantMap coverageHeadline() const;

    // --- operations ---
    // The screen is shown: status and people at once, coverage beside them, each only when
    // not loaded yet (after a removal made while hidden, all three afresh). A screen kept
    // while hidden (`reloadsWhenShownAgain`) asks for all three afresh at each later showing,
    // as a screen made for it would, while what it showed stands; only the count of an
    // import made on an earlier showing and a removal's failure seen on it are dropped at
    // once (an import or a refused removal answered while hidden shows on return).
    Q_INVOKABLE void appear();
    // The screen is gone: every load stops; a removal's request is left to finish.
    Q_INVOKABLE void disappear();
    // Status, then people, and coverage beside them, all afresh (the panels' Retry).
    Q_INVOKABLE void refreshNetworkData();
    // Removes every import, unless a removal is running.
    Q_INVOKABLE void clearConnections();
    // The header's or panel's Import: opens the sheet, then records where it was pressed
    // ("network_home_header", "network_home_panel").
    Q_INVOKABLE void openImport(const QString &source);
    // The sheet's import succeeded: its reply is kept and everything reloads.
    void acceptImport(const VaultImportResponse &reply);

signals:
    void searchTextChanged();
    void stateChanged();
    void coverageChanged();
    void importControllerChanged();

private:
    // The loaders; each returns at once when `force` is false and its data is loaded.
    static QCoro::Task<> loadImportStatus(QPointer<NetworkHomeModel> self, bool force, CancellationToken token);
    static QCoro::Task<> loadPeople(QPointer<NetworkHomeModel> self, bool force, CancellationToken token);
    static QCoro::Task<> loadCoverage(QPointer<NetworkHomeModel> self, bool force, CancellationToken token);
    static QCoro::Task<> refreshInOrder(QPointer<NetworkHomeModel> self, CancellationToken token);
    static QCoro::Task<> debouncedSearch(QPointer<NetworkHomeModel> self, Clock *clock, CancellationToken token);
    static QCoro::Task<> removeAll(QPointer<NetworkHomeModel> self, CancellationToken token);
    // Takes the next number of a kind of load and raises its loading flag; the flag is
    // lowered by the load holding the current number when it ends.
    quint64 beginLoad(quint64 &counter, bool &loading);
    void endLoad(bool &loading);
    void reloadCoverage(bool force);
    void scheduleSearch();
    void applyStatus(const Result<VaultImportStatusResponse, APIError> &reply);
    void applyPeople(QList<NetworkPerson> people, const QString &search);
    void applyPeopleFailure(const QString &search);
    void applyRemoval();
    void setCoverage(std::optional<NetworkCoverageResponse> coverage);
    void setClearing(bool clearing);
    // A kept screen shown again drops what only its last showing had to say.
    void forgetLastShowing(bool changedWhileHidden);
    NetworkImportPanelText::State panelState() const;
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    QString clearConnectionsErrorText() const { return m_clearConnectionsError.value_or(QString()); }
    APIClient &api() const;
    AppState &store() const;

    Dependencies m_deps;
    QPointer<NetworkImportController> m_importController;
    PeopleRows *m_peopleRows = nullptr;
    CompanyRows *m_companyRows = nullptr;
    bool m_shown = false;
    // A removal finished while hidden: the next appearance reloads everything.
    bool m_reloadOnAppear = false;
    // Kept by its host between showings, which stand for new screens.
    bool m_reloadsWhenShownAgain = false;
    bool m_hasAppeared = false;
    // The removal's request is answered and its reloads run (hiding may stop those).
    bool m_clearReloading = false;
    // The removal's refusal came while hidden: the next showing is the first to tell it.
    bool m_clearFailedWhileHidden = false;

    QList<NetworkPerson> m_people;
    // The trimmed search text the listed people answer.
    QString m_peopleSearch;
    bool m_isLoading = false;
    bool m_hasLoaded = false;
    std::optional<QString> m_errorMessage;
    QString m_searchText;
    bool m_showImport = false;
    std::optional<VaultImportResponse> m_lastImportResult;
    std::optional<VaultImportStatusResponse> m_vaultStatus;
    std::optional<NetworkCoverageResponse> m_coverage;
    bool m_isLoadingImportStatus = false;
    bool m_hasLoadedImportStatus = false;
    bool m_importStatusFailed = false;
    bool m_isClearingConnections = false;
    bool m_showClearConnectionsConfirm = false;
    std::optional<QString> m_clearConnectionsError;
    quint64 m_peopleFetchSeq = 0;
    quint64 m_importStatusFetchSeq = 0;
    quint64 m_coverageFetchSeq = 0;

    TaskHandle m_appearStatusTask;
    TaskHandle m_appearPeopleTask;
    TaskHandle m_searchTask;
    TaskHandle m_refreshTask;
    TaskHandle m_coverageTask;
    TaskHandle m_clearTask;
};
