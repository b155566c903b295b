#pragma once

#include "companies/CompanyListItem.h"
#include "companies/CompanyListMode.h"
#include "companies/CompanySearchResolution.h"
#include "companies/CompanySearchResponse.h"
#include "companies/CompaniesResponse.h"
#include "companies/CompanyFilterSubject.h"
#include "companyscreens/CompanyRow.h"
#include "core/Cancellation.h"
#include "core/TaskHandle.h"
#include "jobs/CompanyDiscoveryFilters.h"
#include "jobs/JobModality.h"
#include "net/APIError.h"
#include "preferences/BrowseFilterState.h"
#include "preferences/JobPreferences.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class APIClient;
class Clock;
class InternalDiagnosticsService;
enum class InternalPerfRoute;

// Everything the company list column shows: the loaded companies of one mode, the search
// text with its local filter and server search, and the favourite writes in flight.
// Late answers are dropped by the search generation, the list mode and the browse
// filters' generation taken when the work started. Main thread only.
class CompaniesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mode READ modeName WRITE setModeName NOTIFY currentModeChanged FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged FINAL)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY isRefreshingChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged FINAL)
    Q_PROPERTY(bool isSearchResolving READ isSearchResolving NOTIFY searchStateChanged FINAL)
    Q_PROPERTY(QString searchResolutionError READ searchResolutionErrorText NOTIFY searchStateChanged FINAL)
    Q_PROPERTY(QString resolutionKind READ resolutionKindName NOTIFY searchStateChanged FINAL)
    Q_PROPERTY(QVariantMap searchRequest READ searchRequestMap NOTIFY searchStateChanged FINAL)
    Q_PROPERTY(bool hasServerSearch READ hasServerSearch NOTIFY searchStateChanged FINAL)
    Q_PROPERTY(QVariantList similarRows READ similarRows NOTIFY companiesVersionChanged FINAL)
    // The rows the list shows, changed row by row.
    Q_PROPERTY(RowListModel *rows READ rowsModel CONSTANT FINAL)
    Q_PROPERTY(int loadedCount READ loadedCount NOTIFY companiesVersionChanged FINAL)
    Q_PROPERTY(quint64 companiesVersion READ companiesVersion NOTIFY companiesVersionChanged FINAL)
    Q_PROPERTY(quint64 autoSelectGeneration READ autoSelectGeneration NOTIFY autoSelectGenerationChanged FINAL)
    Q_PROPERTY(bool shouldShowMissingCompanyState READ shouldShowMissingCompanyState NOTIFY searchStateChanged FINAL)
    Q_PROPERTY(QString browseLocationDisplaySummary READ browseLocationDisplaySummary NOTIFY browseFiltersChanged FINAL)
    // The browse filters the list is loaded under.
    Q_PROPERTY(BrowseFilterState *browseFilters READ browseFilters CONSTANT FINAL)
    // True while the window is active: checks for a stale list every minute.
    Q_PROPERTY(bool watchesStaleness READ watchesStaleness WRITE setWatchesStaleness NOTIFY watchesStalenessChanged FINAL)
public:
    // Writes one favourite change; the confirmed state, or none when the write failed.
    using FavoriteWriter = std::function<QCoro::Task<std::optional<bool>>(qint64 companyId, bool isFavorite)>;
    // Runs one server search; none when it failed.
    using CompanySearcher = std::function<QCoro::Task<std::optional<CompanySearchResponse>>(
        QString query, CompanyDiscoveryFilters filters, int limit, int offset)>;

    struct Dependencies
    {
        APIClient *apiClient = nullptr;                 // none: the shared client
        BrowseFilterState *browseFilters = nullptr;     // none: the shared filters
        std::function<JobPreferences()> preferences;    // none: the store's
        InternalDiagnosticsService *diagnostics = nullptr;
        FavoriteWriter favoriteWriter;                  // none: the client's favourite endpoint
        CompanySearcher companySearcher;                // none: the client's search endpoint
        Clock *clock = nullptr;
        std::function<void()> recordCompanyStarred;     // none: the shared store's
        std::function<double(qint64)> personalBoost;    // none: the shared recency service
    };

    explicit CompaniesViewModel(QObject *parent = nullptr);
    explicit CompaniesViewModel(Dependencies dependencies, CompanyListMode initialMode = CompanyListMode::All,
                                QObject *parent = nullptr);
    ~CompaniesViewModel() override;

    CompanyListMode currentMode() const { return m_currentMode; }
    const QList<CompanyListItem> &companies() const { return m_companies; }
    const std::optional<QList<CompanyListItem>> &serverSearchCompanies() const { return m_serverSearchCompanies; }
    const QList<CompanyListItem> &similarCompanies() const { return m_similarCompanies; }
    const std::optional<CompanySearchResolution> &searchResolution() const { return m_searchResolution; }
    const std::optional<CompanySearchRequestAction> &searchRequest() const { return m_searchRequest; }
    const std::optional<QString> &searchResolutionError() const { return m_searchResolutionError; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    bool isLoading() const { return m_isLoading; }
    bool isRefreshing() const { return m_isRefreshing; }
    bool isSearchResolving() const { return m_isSearchResolving; }
    quint64 companiesVersion() const { return m_companiesVersion; }
    quint64 searchGeneration() const { return m_searchGeneration; }
    quint64 autoSelectGeneration() const { return m_autoSelectGeneration; }
    quint64 lastLoadedGeneration() const { return m_lastLoadedGeneration; }
    std::optional<QDateTime> lastSuccessfulLoadAt() const { return m_lastSuccessfulLoadAt; }
    bool forceAutoSelectOnNextLoad() const { return m_forceAutoSelectOnNextLoad; }
    bool shouldShowMissingCompanyState() const;

    BrowseFilterState *browseFilters() const { return m_deps.browseFilters; }
    JobModality browseModality() const;
    void setBrowseModality(JobModality modality);
    QString browseLocationString() const;
    QString browseLocationDisplaySummary() const;
    std::optional<QString> browseUSStateAPIValue() const;
    std::optional<QString> browseCAProvinceAPIValue() const;

    void recomputeFilteredCompanies();
    // The rows shown in `mode`: filtered, then sorted by open roles and name.
    QList<CompanyListItem> visibleCompanies(CompanyListMode mode) const;
    const CompanyRowsModel &rowModel() const { return *m_rows; }

    // Favourites.
    bool isFavoriteUpdateInFlight(qint64 companyId) const { return m_favoriteUpdateInFlightIds.contains(companyId); }
    bool favoriteState(qint64 companyId) const;
    // While the company's star is being written: the state last confirmed (the one before
    // the toggle, or what others announced meanwhile). None when no write is in flight.
    std::optional<bool> confirmedFavoriteDuringWrite(qint64 companyId) const;
    void applyFavoriteChange(qint64 companyId, bool isFavorite);
    void receiveFavoriteChange(qint64 companyId, bool isFavorite);
    QCoro::Task<std::optional<bool>> toggleFavorite(qint64 companyId);

    // Loading.
    QCoro::Task<> loadCompanies(CompanyListMode mode);
    void reloadIfStale(const QDateTime &now);
    void debouncedRefresh(std::function<QCoro::Task<>()> reload = {});
    void setListMode(CompanyListMode mode);
    static bool shouldRefreshCompanySnapshot(const std::optional<QDateTime> &lastSuccessfulLoadAt,
                                             const QDateTime &now, double maxAgeSeconds);
    static std::optional<QString> refreshErrorMessage(const QString &message, int visibleCompanyCount);

    // Search.
    void scheduleSearchPipeline();
    void invalidateSearchForFilterChange();
    // Whether a trimmed query is long enough to ask the server (two characters, NFKC).
    static bool queryQualifies(const QString &trimmedQuery);

    // For QML.
    QString modeName() const { return CompanyListModes::name(m_currentMode); }
    void setModeName(const QString &mode) { setListMode(CompanyListModes::fromName(mode)); }
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    QString searchResolutionErrorText() const { return m_searchResolutionError.value_or(QString()); }
    QString resolutionKindName() const;
    QVariantMap searchRequestMap() const;
    bool hasServerSearch() const { return m_serverSearchCompanies.has_value(); }
    RowListModel *rowsModel() const { return m_rows; }
    QVariantList similarRows() const;
    int loadedCount() const { return int(m_companies.size()); }
    Q_INVOKABLE void load();
    Q_INVOKABLE void reloadIfStaleNow();
    bool watchesStaleness() const { return m_stalenessTask.isActive(); }
    void setWatchesStaleness(bool watches);
    Q_INVOKABLE void refreshAfterFilterChange() { debouncedRefresh(); }
    Q_INVOKABLE void toggleFavoriteOf(qint64 companyId);
    Q_INVOKABLE bool favoriteBusy(qint64 companyId) const { return isFavoriteUpdateInFlight(companyId); }
    // A row picked in the list: remembered for the recency boost, reported, and shown in
    // the detail column through the sidebar model. False when no row has the id.
    Q_INVOKABLE bool selectCompany(QObject *sidebar, qint64 companyId);
    // Brings the list's selection in line with its rows and the sidebar's pending company
    // (selecting, dropping or giving up with a toast); returns the selected id, or nothing.
    Q_INVOKABLE QVariant resolveSelection(QObject *sidebar, const QVariant &selectedId);
    // Empties the detail column: no company is selected.
    Q_INVOKABLE void clearSelection(QObject *sidebar);
    // Opens a similar company from the missing-company panel: shown, not recorded.
    Q_INVOKABLE bool openCompany(QObject *sidebar, qint64 companyId);
    // The form under which requested names are remembered for this screen's life.
    Q_INVOKABLE QString canonicalRequestName(const QString &typed) const;
    // A fresh request-a-company form over this model's client, owned by the model.
    Q_INVOKABLE QObject *makeRequestForm();
    // A pending request sheet prefilled with `initialCompanyName`: { id, initialCompanyName },
    // a fresh id each time, so asking twice for one name opens a new sheet.
    Q_INVOKABLE QVariantMap makeRequestDraft(const QString &initialCompanyName) const;
    // Runs the search for the current text again, with no pass through an empty search (an
    // empty search shows every company, and the list would choose its first one meanwhile).
    Q_INVOKABLE void retrySearch();

    // Analytics of the list screen: the screen shown in `mode` ("all" or "favorites"), and a
    // change of one browse filter ("modality", "location", "internship_level",
    // "work_arrangement") with its new value.
    Q_INVOKABLE void trackScreenViewed(const QString &mode) const;
    Q_INVOKABLE void trackFilterChange(const QString &filterType) const;

signals:
    void watchesStalenessChanged();
    // A load of the current mode ended with no load still running.
    void modeLoadFinished();
    void currentModeChanged();
    void searchTextChanged();
    void isLoadingChanged();
    void isRefreshingChanged();
    void errorMessageChanged();
    void searchStateChanged();
    void companiesVersionChanged();
    void autoSelectGenerationChanged();
    void browseFiltersChanged();
    void favoriteBusyChanged(qint64 companyId);
    // A request made by any of this model's forms was accepted, also one whose sheet was
    // closed or replaced while it was on its way.
    void companyRequestSubmitted(const QString &canonicalName);

private:
    // The mode's own list has loaded and nothing is loading or failed.
    bool isModeSettled() const;
    struct LoadParameters
    {
        CompanyDiscoveryFilters filters;
    };
    struct SearchRows
    {
        QList<CompanyListItem> results;
        QList<CompanyListItem> similar;
    };

    CompanyDiscoveryFilters currentDiscoveryFilters() const;
    std::optional<CompanyListItem> rowById(qint64 companyId) const;
    void setCurrentMode(CompanyListMode mode);
    void setLoadFlag(bool refreshing, bool value);
    void setErrorMessage(std::optional<QString> message);
    // The current mode's rows, in the order prepared at load, handed to the model row by row,
    // and the version raised.
    void refreshRows();
    // A loaded company, shared by the rows that show it.
    struct Entry
    {
        std::shared_ptr<const CompanyListItem> company;
    };
    // Where the rows come from: every loaded company, the local filter's matches, or the
    // server search's answer.
    enum class RowSource { Everything, Local, Server };

    void rebuildEntries();
    // The positions in m_entries of the local filter's matches, in the filter's order.
    QList<qsizetype> localMatches(const QString &query) const;
    QList<CompanyRow> rowsFor(CompanyListMode mode) const;
    static std::shared_ptr<const CompanyListItem> restarred(std::shared_ptr<const CompanyListItem> &company,
                                                            bool isFavorite);
    void applyCachedSnapshot(const std::optional<CompaniesResponse> &snapshot);
    void handleLoadResponse(const CompaniesResponse &response, CompanyListMode mode, quint64 requestedGeneration,
                            InternalPerfRoute route, double startedAt);
    void handleLoadFailure(const APIError &error, InternalPerfRoute route, double startedAt);
    void prepareAutoSelectionAfterEmptyInternshipState();
    void applyPendingAutoSelection();
    int elapsedMilliseconds(double startedAt) const;
    void resetSearchState();
    void applySearchResponse(const CompanySearchResponse &response);
    void applySearchFailure();
    SearchRows makeSearchRows(const CompanySearchResponse &response) const;
    void mergeFreshSearchRows(const QList<CompanyListItem> &rows);
    void trackCompanySearch(const QString &query);
    void setSearchResolving(bool value);
    bool searchStillCurrent(quint64 generation, CompanyListMode mode) const;

    static QCoro::Task<> runLoad(QPointer<CompaniesViewModel> self, CompanyListMode mode);
    static QCoro::Task<> watchStaleness(QPointer<CompaniesViewModel> self, CancellationToken token);
    static QCoro::Task<> runSearchPipeline(QPointer<CompaniesViewModel> self, Clock *clock, QString query,
                                           quint64 generation, quint64 filterGeneration, CompanyListMode mode,
                                           CancellationToken token);
    static QCoro::Task<> executeSearchPipeline(QPointer<CompaniesViewModel> self, QString query, quint64 generation,
                                               quint64 filterGeneration, CompanyListMode mode);
    static QCoro::Task<> runDebouncedRefresh(QPointer<CompaniesViewModel> self, Clock *clock,
                                             std::function<QCoro::Task<>()> reload, CancellationToken token);
    static QCoro::Task<std::optional<bool>> runToggle(QPointer<CompaniesViewModel> self, qint64 companyId);

    Dependencies m_deps;
    CompanyListMode m_currentMode;
    QList<CompanyListItem> m_companies;
    std::optional<QList<CompanyListItem>> m_serverSearchCompanies;
    QList<CompanyListItem> m_similarCompanies;
    QList<Entry> m_entries;    // one per element of m_companies, in the same order
    // The same companies as the local filter reads them, prepared once per change of the
    // loaded companies rather than once per keystroke.
    QList<CompanyFilterSubject> m_filterSubjects;
    QList<int> m_entriesByRank; // positions in m_entries in the list's order
    RowSource m_rowSource = RowSource::Everything;
    QList<qsizetype> m_matches; // the local filter's, in its order
    QList<std::shared_ptr<const CompanyListItem>> m_serverRows; // the server's, in its order
    CompanyRowsModel *m_rows = nullptr;
    std::optional<CompanySearchResolution> m_searchResolution;
    std::optional<CompanySearchRequestAction> m_searchRequest;
    std::optional<QString> m_searchResolutionError;
    std::optional<QString> m_errorMessage;
    QString m_searchText;
    bool m_isLoading = false;
    bool m_isRefreshing = false;
    bool m_isSearchResolving = false;
    bool m_forceAutoSelectOnNextLoad = false;
    bool m_reloadForModeAfterLoad = false;
    bool m_resolvingSelection = false;
    quint64 m_companiesVersion = 0;
    quint64 m_searchGeneration = 0;
    quint64 m_autoSelectGeneration = 0;
    quint64 m_lastLoadedGeneration = 0;
    std::optional<QDateTime> m_lastSuccessfulLoadAt;
    QSet<qint64> m_favoriteUpdateInFlightIds;
    // The star each in-flight write started from.
    QHash<qint64, bool> m_favoriteBeforeWrite;
    QHash<qint64, bool> m_deferredExternalFavorites;
    TaskHandle m_searchTask;
    TaskHandle m_refreshTask;
    TaskHandle m_stalenessTask;
    std::optional<CompanyListMode> m_loadedMode;
};
