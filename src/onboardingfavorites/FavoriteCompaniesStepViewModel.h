#pragma once

#include "onboardingfavorites/BulkCompanyReviewRowsModel.h"
#include "onboardingfavorites/OnboardingCompanyFavoriteState.h"
#include "onboardingfavorites/OnboardingCompanyRow.h"
#include "companies/BulkCompanyResolutionPolicy.h"
#include "companies/CompanyListItem.h"
#include "companies/CompanySearchResolution.h"
#include "jobs/CompanyDiscoveryFilters.h"
#include "onboarding/OnboardingStepVisits.h"
#include "preferences/JobPreferences.h"
#include "core/TaskHandle.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class APIClient;
class CompanyRequestForm;
class AppState;
class Clock;

// The onboarding's favourite-companies step: ranked suggestions, search with a request
// offer for missing companies, a pasted list resolved into review rows, and an immediate
// favourite write for every pick. The wizard owns it, so an answer that arrives after the
// screen has gone meets a live object; every answer is applied only while the onboarding
// session it started in is still current, and the step acts only between appear() and
// disappear(). Each appear() starts as the new screen the wizard makes for it would: in
// search mode, with nothing left of the previous showing.
//
// Intents a write has not yet settled live in the store's pending sets; a refused write is
// rolled back, a failed one stays pending until a load reads the server's favourites.
class FavoriteCompaniesStepViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the onboarding wizard")

    Q_PROPERTY(QObject *companies READ companies CONSTANT FINAL)
    Q_PROPERTY(QObject *selectedCompanies READ selectedCompanies CONSTANT FINAL)
    Q_PROPERTY(QObject *pendingCompanies READ pendingCompanies CONSTANT FINAL)
    Q_PROPERTY(QObject *reviewRows READ reviewRows CONSTANT FINAL)
    Q_PROPERTY(QString pickerMode READ pickerModeName WRITE setPickerModeName NOTIFY changed FINAL)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY changed FINAL)
    Q_PROPERTY(QString pastedCompanies READ pastedCompanies WRITE setPastedCompanies NOTIFY changed FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed FINAL)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed FINAL)
    Q_PROPERTY(bool isResolvingBulk READ isResolvingBulk NOTIFY changed FINAL)
    Q_PROPERTY(bool isCommittingBulk READ isCommittingBulk NOTIFY changed FINAL)
    Q_PROPERTY(QString presentedErrorMessage READ presentedErrorText NOTIFY changed FINAL)
    Q_PROPERTY(bool showsReconciliationRetry READ showsReconciliationRetry NOTIFY changed FINAL)
    Q_PROPERTY(QString bulkSuccessMessage READ bulkSuccessText NOTIFY changed FINAL)
    Q_PROPERTY(QString bulkErrorMessage READ bulkErrorText NOTIFY changed FINAL)
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY changed FINAL)
    Q_PROPERTY(bool hasSearchQuery READ hasSearchQuery NOTIFY changed FINAL)
    Q_PROPERTY(bool showsResolutionPanel READ showsResolutionPanel NOTIFY changed FINAL)
    Q_PROPERTY(QString requestCompanyName READ requestCompanyName NOTIFY changed FINAL)
    Q_PROPERTY(bool requestAvailable READ requestAvailable NOTIFY changed FINAL)
    Q_PROPERTY(bool requestWasSubmitted READ requestWasSubmitted NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList similarCompanies READ similarCompanyMaps NOTIFY changed FINAL)
    // Set by a search answer that names no company: the screen tells assistive technology
    // of the resolution panel and clears it, so that only the next such answer tells again.
    Q_PROPERTY(bool missingSearchFocused READ missingSearchFocused WRITE setMissingSearchFocused NOTIFY changed FINAL)
    // Set when a review's rows arrive: the screen moves focus to them, and clears it once
    // focus has left them, so that the next review moves it again.
    Q_PROPERTY(bool bulkReviewFocused READ bulkReviewFocused WRITE setBulkReviewFocused NOTIFY changed FINAL)
    Q_PROPERTY(QString selectedSummary READ selectedSummary NOTIFY changed FINAL)
    Q_PROPERTY(bool isPrimaryActionBusy READ isPrimaryActionBusy NOTIFY changed FINAL)
    Q_PROPERTY(QString primaryAction READ primaryActionName NOTIFY changed FINAL)
    Q_PROPERTY(QString primaryActionTitle READ primaryActionTitle NOTIFY changed FINAL)
    Q_PROPERTY(QString primaryActionHint READ primaryActionHint NOTIFY changed FINAL)
    // The last text told to assistive technology; `announced` comes with every telling,
    // a repeat of the same words included.
    Q_PROPERTY(QString announcement READ announcement NOTIFY announcementChanged FINAL)
    Q_PROPERTY(QStringList preferenceSummaries READ preferenceSummaries NOTIFY changed FINAL)

public:
    enum class PickerMode { Search, Paste };

    struct Dependencies
    {
        AppState *store = nullptr;
        APIClient *api = nullptr;
        Clock *clock = nullptr;
        // The preferences chosen in the earlier steps; every company request is filtered by them.
        std::function<JobPreferences()> preferences;
        // The wizard's "companySelectionInitialized" and the way to set it.
        std::function<bool()> selectionInitialized;
        std::function<void()> markSelectionInitialized;
        // Mirrors the primary action's busy flag into the wizard.
        std::function<void(bool)> setStepBusy;
        std::function<void()> onAuthoritativeFavoritesLoaded;
        std::function<void()> onFavoriteIntentChanged;
        std::function<void()> onNext;
    };

    static constexpr int seededSelectionLimit = 8;
    static constexpr int searchLimit = 12;
    static constexpr std::chrono::milliseconds searchDebounce{250};
    // No company name is longer: a longer text (a paste into the field) is cut here before
    // it is trimmed, kept or sent.
    static constexpr int maximumSearchCharacters = 200;

    explicit FavoriteCompaniesStepViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~FavoriteCompaniesStepViewModel() override;

    // --- lifecycle ---
    // The step came on screen: a new visit, whose number its page hands back when it goes.
    // A visit still open ends first, as if its page had gone before this one came.
    Q_INVOKABLE int appear();
    // The step left the screen.
    Q_INVOKABLE void disappear();
    // The page of `visit` went: the step leaves unless a later visit's page is up.
    Q_INVOKABLE void disappear(int visit);
    bool isShown() const { return m_shown; }
    void resetAsyncStateForCurrentSession();
    Q_INVOKABLE void loadCompanies();

    // --- picks ---
    bool isSelected(qint64 companyId) const;
    void toggleCompany(const CompanyListItem &company);
    void addCompany(const CompanyListItem &company);
    void removeCompany(const CompanyListItem &company);
    Q_INVOKABLE void toggleCompany(qint64 companyId);
    Q_INVOKABLE void removeSelectedCompany(qint64 companyId);
    Q_INVOKABLE void addSimilarCompany(qint64 companyId);

    // --- search and requests ---
    void scheduleSearch(const QString &text);
    Q_INVOKABLE void clearSearch();
    QString requestCompanyName() const;
    // The request sheet opens: remembers the session it belongs to and returns its name.
    Q_INVOKABLE QString openCompanyRequest();
    Q_INVOKABLE void companyRequestClosed();
    // A form of the sheet sent a request for `name`; recorded only within the session it
    // opened in.
    void companyRequestSubmitted(const QString &name);
    // A fresh form for one presentation of the request sheet, whose success this model hears
    // itself. The step keeps one form at a time: the one before goes (once the answer to a
    // request it sent is in), and the sheet's closing lets go of this one.
    Q_INVOKABLE QObject *makeCompanyRequestForm();
    void recordSubmittedCompanyRequest(const QString &name);
    void releaseCompanyRequestForm();
    void forgetCompanyRequestForms();

    // --- pasted list ---
    bool canStartBulkReview() const;
    void resolvePastedCompanies();
    QList<BulkCompanyReviewItem> uniqueCommittableBulkReviewItems() const;
    QHash<qint64, QString> leftOutReviewRows() const;
    QList<CompanyListItem> pendingBulkCompanyList() const;
    Q_INVOKABLE void removePendingBulkCompany(qint64 companyId);
    void commitBulkReview();

    // --- primary action ---
    BulkCompanyPrimaryAction primaryAction() const;
    QString primaryActionName() const;
    int bulkFavoriteCount() const;
    QString primaryActionTitle() const;
    QString primaryActionHint() const;
    bool isPrimaryActionBusy() const;
    Q_INVOKABLE void performPrimaryAction();

    // --- reads ---
    QObject *companies() const { return m_companyRows; }
    QObject *selectedCompanies() const { return m_selectedRows; }
    QObject *pendingCompanies() const { return m_pendingRows; }
    BulkCompanyReviewRowsModel *reviewRows() const { return m_reviewRows; }
    PickerMode pickerMode() const { return m_pickerMode; }
    void setPickerMode(PickerMode mode);
    QString pickerModeName() const;
    void setPickerModeName(const QString &name);
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    QString pastedCompanies() const { return m_pastedCompanies; }
    void setPastedCompanies(const QString &text);
    bool isLoading() const { return m_isLoading; }
    bool isSearching() const { return m_isSearching; }
    bool isResolvingBulk() const { return m_isResolvingBulk; }
    bool isCommittingBulk() const { return m_isCommittingBulk; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    std::optional<QString> favoriteReconciliationErrorMessage() const { return m_reconciliationErrorMessage; }
    QString presentedErrorText() const;
    bool showsReconciliationRetry() const;
    std::optional<QString> bulkSuccessMessage() const { return m_bulkSuccessMessage; }
    std::optional<QString> bulkErrorMessage() const { return m_bulkErrorMessage; }
    QString bulkSuccessText() const { return m_bulkSuccessMessage.value_or(QString()); }
    QString bulkErrorText() const { return m_bulkErrorMessage.value_or(QString()); }
    bool hasSearchQuery() const;
    QString listTitle() const;
    bool showsResolutionPanel() const;
    bool requestAvailable() const;
    bool requestWasSubmitted() const;
    QVariantList similarCompanyMaps() const;
    bool missingSearchFocused() const { return m_missingSearchFocused; }
    void setMissingSearchFocused(bool focused);
    bool bulkReviewFocused() const { return m_bulkReviewFocused; }
    void setBulkReviewFocused(bool focused);
    QString selectedSummary() const;
    QString announcement() const { return m_announcement; }
    QStringList preferenceSummaries() const;
    const QList<CompanyListItem> &suggestedCompanies() const { return m_suggestedCompanies; }
    const QList<CompanyListItem> &searchResults() const { return m_searchResults; }
    QList<CompanyListItem> displayedCompanies() const;
    const QSet<qint64> &favoriteWritesInFlight() const { return m_favoriteWritesInFlight; }
    const QSet<qint64> &favoriteReconciliationIds() const { return m_favoriteReconciliationIds; }
    const QSet<qint64> &preexistingFavoriteCompanyIds() const { return m_preexistingFavoriteCompanyIds; }
    bool didLoadExistingFavorites() const { return m_didLoadExistingFavorites; }
    const QSet<QString> &submittedCompanyRequests() const { return m_submittedCompanyRequests; }
    std::optional<CompanySearchResolution> searchResolution() const { return m_searchResolution; }

    static CompanyDiscoveryFilters discoveryFilters(const JobPreferences &preferences);
    // False when cancelled; otherwise whether the write still belongs to the current session.
    static bool canPerformOnboardingFavoriteWrite(const QString &originatingSessionId,
                                                  const QString &currentSessionId, bool isCancelled);

signals:
    void changed();
    void announcementChanged();
    // Each announcement, to be spoken even when it repeats the one before.
    void announced(const QString &text);

private:
    struct FavoriteList
    {
        QList<CompanyListItem> companies;
        bool loaded = false;
    };
    struct LoadPlan
    {
        QString sessionId;
        QSet<qint64> restoredIds;
        QSet<qint64> favoriteIdsToReconcile;
        QSet<qint64> membershipIds;
        QSet<qint64> snapshotIds;
        // Companies whose own write runs when the load starts: that write settles them.
        QSet<qint64> writesInFlight;
        CompanyDiscoveryFilters filters;
    };
    enum class CommitResult { Committed, Failed, SessionChanged };

    static QList<CompanyListItem> companiesFrom(const QList<APICompany> &wire);
    QString currentSessionId() const;
    void notify();
    void announce(const QString &text);
    void refreshRows();
    void syncStepBusy();
    void setErrorMessage(std::optional<QString> message);
    void favoriteIntentChanged();
    void sessionChanged();
    void startFreshShowing();
    void addDreamNamesToSubmitted();

    // Loading and reconciliation.
    void applyLoad(const LoadPlan &plan, const QList<CompanyListItem> &companies, const FavoriteList &existing,
                   const FavoriteList &snapshot);
    void applyLoadFailure(const LoadPlan &plan);
    void reconcilePendingUnfavorites(const QList<CompanyListItem> &favorites);
    void reconcilePendingFavorites(const QSet<qint64> &pendingIds, const QList<CompanyListItem> &favorites);
    static QCoro::Task<> runLoad(QPointer<FavoriteCompaniesStepViewModel> self, LoadPlan plan, CancellationToken token);
    static QCoro::Task<FavoriteList> fetchFavorites(APIClient *api, CompanyDiscoveryFilters filters);

    // Writes.
    void cancelFavoriteWriteTasks();
    void updateSelectedCompany(const CompanyListItem &company);
    void applyFavoriteWriteOutcome(OnboardingCompanyFavoriteState::WriteOutcome outcome, const CompanyListItem &company);
    void rollbackSelection(const CompanyListItem &company);
    void removeFromSelection(qint64 companyId);
    void finishFavoriteWrite(qint64 companyId, const QString &sessionId);
    void startWrite(const CompanyListItem &company, bool favorite, bool capturedFavoriteKnown);
    void confirmFavorite(const CompanyListItem &company, bool capturedFavoriteKnown);
    void confirmUnfavorite(const CompanyListItem &company);
    void keepUnfavoritePending(const CompanyListItem &company);
    bool madeFavoriteByThisOnboarding(qint64 companyId, bool capturedFavoriteKnown) const;
    std::optional<CompanyListItem> companyById(qint64 companyId) const;
    static QCoro::Task<> runFavoriteWrite(QPointer<FavoriteCompaniesStepViewModel> self, CompanyListItem company,
                                          bool favorite, QString sessionId, bool capturedFavoriteKnown,
                                          CancellationToken token);

    // Search.
    static QCoro::Task<> runSearch(QPointer<FavoriteCompaniesStepViewModel> self, QString query,
                                   CompanyDiscoveryFilters filters, Clock *clock, CancellationToken token);
    void clearSearchResults();

    // Pasted list.
    void invalidateBulkReviewForEdit();
    static QCoro::Task<> runBulkResolve(QPointer<FavoriteCompaniesStepViewModel> self, int generation, QString text,
                                        CancellationToken token);
    static QCoro::Task<> runBulkCommit(QPointer<FavoriteCompaniesStepViewModel> self,
                                       QList<BulkCompanyReviewItem> items, QString sessionId, CancellationToken token);
    static QCoro::Task<CommitResult> commitBulkReviewItem(QPointer<FavoriteCompaniesStepViewModel> self,
                                                          BulkCompanyReviewItem item, QString sessionId,
                                                          CancellationToken token);
    void finishBulkCommit(int confirmed, bool anyFailed);
    void setCommittingBulk(bool committing);

    Dependencies m_deps;
    AppState &m_store;
    bool m_shown = false;
    OnboardingStepVisits m_visits;
    QList<QMetaObject::Connection> m_storeConnections;

    OnboardingCompanyRowsModel *m_companyRows = nullptr;
    OnboardingCompanyRowsModel *m_selectedRows = nullptr;
    OnboardingCompanyRowsModel *m_pendingRows = nullptr;
    BulkCompanyReviewRowsModel *m_reviewRows = nullptr;

    QList<CompanyListItem> m_suggestedCompanies;
    QList<CompanyListItem> m_searchResults;
    QList<CompanyListItem> m_similarSearchResults;
    QString m_searchText;
    bool m_isLoading = true;
    bool m_isSearching = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_reconciliationErrorMessage;
    QSet<qint64> m_favoriteWritesInFlight;
    QSet<qint64> m_preexistingFavoriteCompanyIds;
    bool m_didLoadExistingFavorites = false;
    TaskHandle m_searchTask;
    TaskHandle m_loadTask;
    TaskHandle m_bulkResolveTask;
    TaskHandle m_bulkCommitTask;
    std::map<qint64, std::unique_ptr<TaskHandle>> m_favoriteWriteTasks;
    QSet<qint64> m_favoriteReconciliationIds;
    PickerMode m_pickerMode = PickerMode::Search;
    std::optional<CompanySearchResolution> m_searchResolution;
    std::optional<CompanySearchRequestAction> m_searchRequest;
    std::optional<QString> m_companyRequestSessionId;
    QPointer<CompanyRequestForm> m_companyRequestForm;
    QSet<QString> m_submittedCompanyRequests;
    QString m_pastedCompanies;
    bool m_isResolvingBulk = false;
    int m_bulkResolveGeneration = 0;
    bool m_isCommittingBulk = false;
    std::optional<QString> m_bulkSuccessMessage;
    std::optional<QString> m_bulkErrorMessage;
    bool m_missingSearchFocused = false;
    bool m_bulkReviewFocused = false;
    QString m_announcement;
};
