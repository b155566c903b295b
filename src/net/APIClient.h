#pragma once

#include "companies/BulkCompanyResolutionResponse.h"
#include "companies/CompanyFavoriteResponse.h"
#include "companies/CompanySearchResponse.h"
#include "preferences/DiscoveryPreferenceSaveResponse.h"
#include "jobs/JobAction.h"
#include "jobs/JobDistributionResponse.h"
#include "preferences/JobPreferences.h"
#include "jobs/JobSharingLink.h"
#include "jobs/JobStatusFilter.h"
#include "jobs/JobStatusResponse.h"
#include "jobs/JobsCountResponse.h"
#include "jobs/NewJobsFilterSnapshot.h"
#include "preferences/PreferenceUploadResult.h"
#include "jobs/ResumeScoringProgressResponse.h"
#include "preferences/SearchFocus.h"
#include "preferences/SearchFocusJobsResponse.h"
#include "companies/SearchIntentResponse.h"
#include "jobs/CompanyDiscoveryFilters.h"
#include "jobs/JobFeedFilters.h"
#include "net/APIError.h"
#include "net/APIResponseWithMetadata.h"
#include "preferences/DiscoveryPreferenceSaveError.h"
#include "net/AuthenticationSessionSnapshot.h"
#include "net/CacheStorage.h"
#include "net/DeviceTokenLogoutAuthorization.h"
#include "push/InstallationRegistrationContext.h"
#include "push/RevocationProofResult.h"
#include "net/SharedAuthPersistenceSnapshot.h"
#include "core/SingleFlight.h"
#include "core/UITestMode.h"
#include "core/Cancellation.h"
#include "core/Json.h"
#include "core/Result.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <limits>
#include <memory>
#include <optional>

struct AuthResponse;
class Clock;
class KeychainService;
class QNetworkAccessManager;
class UserDefaults;
struct BasicResponse;
struct DeletionAcceptance;
struct DesktopAuthorizationCodeExchange;
struct InstallationRevocationProof;
struct PelloraEarlyAccessResponse;
struct PelloraInvitationExchangeResponse;
struct PelloraUserResponse;
struct TestPushResponse;

// The one client of the backend. Every server call goes through it: it builds requests
// with the client headers and the bearer token of the current session, refreshes the
// access token once after a 401 and repeats the call, turns failed replies into APIError,
// recognises maintenance and the access gate, and keeps short-lived response caches.
//
// Threads: the client lives on the main thread and its coroutines run there. The token
// state sits behind one mutex entered in short blocks that never wait on the network and
// never re-enter it; the caches sit behind a second mutex that is never taken while the
// token state is held. Every answer that arrives after the session changed ends as
// APIError::stale() and is never used.
class APIClient : public QObject
{
    Q_OBJECT
public:
    using Generation = AuthenticationSessionGeneration;
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // What a unit test builds its own client from.
    struct TestConfiguration
    {
        // Used for all five sessions; not owned.
        QNetworkAccessManager *session = nullptr;
        // Used unchanged.
        QString baseURL;
        // None: a hermetic in-memory keychain.
        std::shared_ptr<KeychainService> keychainService;
        bool persistTokenState = false;
        UserDefaults *authStateDefaults = nullptr;
        bool loadPersistedTokenState = false;
        // None: the shared clock.
        Clock *clock = nullptr;
    };

    struct RequestOptions
    {
        QString method = QStringLiteral("GET");
        std::optional<QJsonObject> body;
        // Set last; they replace any field set before, Authorization included.
        Headers additionalHeaders;
        bool includeAuthorization = true;
        // One token refresh and one repeat after a 401.
        bool retryOnUnauthorized = true;
        // Sign out when a 401 cannot be cured.
        bool clearTokensOnUnauthorized = true;
        // None: the main session.
        QNetworkAccessManager *urlSession = nullptr;
        std::optional<int> timeoutOverrideMs;
        // The generation the call belongs to; another current generation refuses it.
        std::optional<Generation> requiredAuthGeneration;
        std::optional<QNetworkRequest::CacheLoadControl> cachePolicy;
    };

    // An undecoded answer: body, status and reply headers.
    struct DataResponse
    {
        QByteArray body;
        int statusCode = 0;
        QList<QNetworkReply::RawHeaderPair> headers;
        QByteArray header(QByteArrayView name) const;
    };

    struct DataRequestOptions
    {
        QString method = QStringLiteral("GET");
        std::optional<QJsonObject> body;
        bool retryOnUnauthorized = true;
        bool clearTokensOnUnauthorized = true;
        // Statuses outside 2xx that are answers too (401 never is).
        QSet<int> acceptedStatusCodes;
        std::optional<Generation> requiredAuthGeneration;
    };

    static APIClient &shared();
    explicit APIClient(const TestConfiguration &configuration, QObject *parent = nullptr);
    ~APIClient() override;

    // --- configuration ---
    static QString builtInOrigin();
    // The configured base URL: trimmed, one trailing "/" dropped, the built-in origin when empty.
    static QString configuredBaseURL();
    static QString normalizedBaseURL(const QVariant &infoValue);
    static bool jobSharingEnabled();
    static bool jobSharingEnabled(const QString &baseURL);
    // The conflict a refused (409) preference save carries, or nothing when its body does
    // not hold the server's preferences.
    static std::optional<DiscoveryPreferenceConflict> decodeDiscoveryPreferenceConflict(const QByteArray &body);
    // The body of a preference save: the preference keys with the role flags derived from
    // the role families, and "expectedPreferenceRevision" for the server's conflict check.
    static QJsonObject makePreferencesUpdateBody(const JobPreferences &preferences);
    // The candidate-experience keys, sent only for the first version of the filter.
    static QJsonObject applyingCandidateExperienceTuple(QJsonObject body, const JobPreferences &preferences);
    // The preferences to adopt from an accepted save, or the refusal it reports.
    static Result<JobPreferences, APIError> validateDiscoveryPreferenceSave(
        const DiscoveryPreferenceSaveResponse &response, const JobPreferences &requested, int statusCode,
        const std::optional<QString> &requestId);
    static QString lastSharedAuthSessionDefaultsKey() { return QStringLiteral("pellora_last_shared_auth_session_id"); }

    static QNetworkAccessManager *makeSession(bool uiTestMode = UITestMode::isUnitTestHost(), QObject *parent = nullptr);
    static QNetworkAccessManager *makeConnectionActionSession(bool uiTestMode = UITestMode::isUnitTestHost(),
                                                              QObject *parent = nullptr);
    static QNetworkAccessManager *makeLogoutSession(bool uiTestMode = UITestMode::isUnitTestHost(),
                                                    QObject *parent = nullptr);
    static QNetworkAccessManager *makeStreamingSession(bool uiTestMode = UITestMode::isUnitTestHost(),
                                                       QObject *parent = nullptr);
    static QNetworkAccessManager *makeUploadSession(bool uiTestMode = UITestMode::isUnitTestHost(),
                                                    QObject *parent = nullptr);

    const QString &baseURL() const { return m_baseURL; }
    QNetworkAccessManager *session() const { return m_session; }
    QNetworkAccessManager *connectionActionSession() const { return m_connectionActionSession; }
    QNetworkAccessManager *logoutSession() const { return m_logoutSession; }
    QNetworkAccessManager *streamingSession() const { return m_streamingSession; }
    QNetworkAccessManager *uploadSession() const { return m_uploadSession; }
    KeychainService &keychainService() const { return *m_keychain; }

    // --- request pipeline ---
    template<typename T>
    QCoro::Task<Result<T, APIError>> makeRequest(QString endpoint, RequestOptions options = {});
    template<typename T>
    QCoro::Task<Result<APIResponseWithMetadata<T>, APIError>> makeRequestWithMetadata(QString endpoint,
                                                                                      RequestOptions options);
    QCoro::Task<Result<DataResponse, APIError>> makeDataRequest(QString endpoint, DataRequestOptions options);
    // Tries the endpoints in order, going on to the next only after a 404.
    template<typename T>
    QCoro::Task<Result<T, APIError>> makeRequestWithEndpointFallback(QStringList endpoints, QString method,
                                                                     std::optional<QJsonObject> body = {},
                                                                     Headers additionalHeaders = {});

    // The access-gate refusal a non-2xx reply carries, if any.
    static std::optional<APIError> pelloraAccessError(const QByteArray &body, int status);

    // --- maintenance ---
    // Asks the status endpoint and updates the application store; never fails.
    QCoro::Task<std::optional<MaintenanceNotice>> refreshMaintenanceStatus();
    QCoro::Task<Result<std::optional<MaintenanceNotice>, APIError>> fetchMaintenanceStatus();

    // --- token state ---
    bool setTokens(const QString &accessToken, const QString &refreshToken, bool persist = true,
                   std::optional<SharedAuthPersistenceSnapshot> expectedPersistenceSnapshot = {});
    SharedAuthPersistenceSnapshot sharedAuthPersistenceSnapshot();
    bool consumeInitialSharedAccountTransition();
    void clearTokens(bool postInvalidationNotification = true);
    bool isAuthenticated();
    void scheduleSharedAuthReconciliation();
    void reconcileCachedAuthWithSharedState();
    Generation currentGeneration() const;

    // --- refresh ---
    // Returns once a usable access token is installed for the snapshot's session.
    QCoro::Task<Outcome<APIError>> refreshAccessTokenIfNeeded(AuthenticationSessionSnapshot snapshot);

    // --- caches ---
    // Runs `f` on the caches under the cache lock. Never call with the token state held.
    template<typename F>
    auto withCache(F &&f)
    {
        QMutexLocker lock(&m_cacheMutex);
        return f(m_cache);
    }
    // Seconds of monotonic time, the clock of every cache age.
    double cacheNow() const;
    void invalidateCountsCache();
    void invalidateRoleSeekCountsCache();
    void invalidateRoleSeekCountsCacheEntry(const QString &workArrangements);
    void invalidateAllCaches();
    void invalidateCachedJobDetail(qint64 id);
    std::optional<JobDetailResponse> cachedJobDetail(qint64 id);

    // --- inbox counts ---
    static QString normalizedWorkArrangements(const QString &workArrangements);
    static QString roleSeekCountsCacheKey(const QString &workArrangements);
    static QString roleSeekCountsEndpoint(const QString &workArrangements);
    QCoro::Task<Result<RoleSeekCountsResponse, APIError>> getRoleSeekCounts(QString workArrangements = {},
                                                                             bool forceRefresh = false);

    // --- sign-in and account ---
    QCoro::Task<Result<DesktopAuthorizationCodeExchange, APIError>> exchangeDesktopAuthorizationCode(
        QString code, QString codeVerifier, std::optional<SharedAuthPersistenceSnapshot> expectedPersistenceSnapshot = {});
    bool installDesktopAuthorizationTokens(const DesktopAuthorizationCodeExchange &exchange,
                                           std::optional<bool> persist = {});
    QCoro::Task<Result<AuthResponse, APIError>> authenticateWithGoogle(QString idToken, bool persistTokens = true);
    QCoro::Task<Result<AuthResponse, APIError>> authenticateWithApple(QString identityToken, QString userIdentifier,
                                                                      std::optional<QString> email,
                                                                      std::optional<QString> fullName,
                                                                      std::optional<QString> signupIntent,
                                                                      bool persistTokens = true);
    QCoro::Task<Result<AuthResponse, APIError>> authenticateWithReview(QString email, QString password);
    QCoro::Task<Result<PelloraInvitationExchangeResponse, APIError>> exchangePelloraInvitation(QString invitation);
    QCoro::Task<Result<PelloraEarlyAccessResponse, APIError>> requestPelloraEarlyAccess(QString email);
    QCoro::Task<Result<PelloraUserResponse, APIError>> getCurrentUser();
    QCoro::Task<Result<DeletionAcceptance, APIError>> deleteAccount(QString idempotencyKey);

    // --- device tokens ---
    // A 2xx reply with "success" false fails with the server's error.
    QCoro::Task<Outcome<APIError>> registerDeviceToken(QString token, InstallationRegistrationContext context);
    QCoro::Task<RevocationProofResult> submitRevocationProof(InstallationRevocationProof proof);
    QCoro::Task<Result<TestPushResponse, APIError>> sendTestPushNotification();

    // --- sign-out clean-up ---
    std::optional<DeviceTokenLogoutAuthorization> deviceTokenLogoutAuthorization();
    // True when the server confirmed; gives up after 2 seconds.
    QCoro::Task<bool> unregisterInstallation(QString installationId, DeviceTokenLogoutAuthorization authorization);
    QCoro::Task<> unregisterDeviceTokens(QStringList tokens, DeviceTokenLogoutAuthorization authorization);
    static bool shouldRefreshDeviceTokenLogout(int unauthorizedTokenCount, const std::optional<QString> &refreshToken);

    // --- Jobs: feed, counts, details, status, opens, receipts, prefetch ---
    QCoro::Task<Result<JobsResponse, APIError>> getJobs(JobFeedFilters filters, bool forceRefresh = false,
                                                        bool isPrefetch = false);
    std::optional<JobsResponse> getCachedJobsSnapshot(const JobFeedFilters &filters);
    QCoro::Task<Result<qint64, APIError>> getJobsCount(JobStatusFilter status, JobFeedFilters filters);
    // Falls back to the plain folder count, then to the inbox counts, while the server lacks a path.
    QCoro::Task<Result<JobsCountResponse, APIError>> getSidebarCountSnapshot(JobStatusFilter status);
    QCoro::Task<Result<qint64, APIError>> getSidebarJobsCount(JobStatusFilter status);
    QCoro::Task<Result<JobDetailResponse, APIError>> getJob(qint64 id, bool forceRefresh = false);
    std::optional<JobDetailResponse> cachedJobDetailForDisplay(qint64 id);
    // One request at a time; never fails.
    QCoro::Task<> prefetchJobDetails(QList<qint64> ids, int limit = 8);
    // Any decoded answer drops the job's detail and every count and feed cache.
    QCoro::Task<Result<JobStatusResponse, APIError>> updateJobStatus(qint64 jobId, JobAction action);
    QCoro::Task<Outcome<APIError>> recordJobOpened(qint64 jobId, QString source = QStringLiteral("macos_feed"));
    QCoro::Task<Result<RoleSeekCountsResponse, APIError>> getPipelineMigrationNotice();
    QCoro::Task<Outcome<APIError>> ackPipelineMigrationNotice();
    QCoro::Task<Outcome<APIError>> recordNotificationReceipt(QString trackingId, QString eventType,
                                                             std::optional<qint64> jobId = {},
                                                             std::optional<QString> notificationType = {},
                                                             QString channel = QStringLiteral("apns"),
                                                             QString platform = QStringLiteral("macos"),
                                                             QJsonObject metadata = {});
    // Warms the newest and best-match pages, the company list and the top details; never fails.
    QCoro::Task<> prefetchBrowsingData(JobPreferences preferences, SponsorshipFilterMode sponsorship);

    // --- Job share links ---
    QCoro::Task<Result<JobSharingLink, APIError>> createJobShareLink(qint64 jobId, QString operationKey);
    // Points share links at a loopback server whose origin is the client's base URL.
    void setJobSharingEndpointForTesting(const QUrl &endpoint);

    // --- Companies ---
    QCoro::Task<Result<CompaniesResponse, APIError>> getCompanies(CompanyDiscoveryFilters filters,
                                                                  bool forceRefresh = false);
    QCoro::Task<Result<CompaniesResponse, APIError>> getFavoriteCompanies(CompanyDiscoveryFilters filters,
                                                                          bool forceRefresh = false);
    std::optional<CompaniesResponse> getCachedCompaniesSnapshot(const CompanyDiscoveryFilters &filters);
    std::optional<CompaniesResponse> getCachedFavoriteCompaniesSnapshot(const CompanyDiscoveryFilters &filters);
    // Counts ignore internship levels.
    QCoro::Task<Result<int, APIError>> getCachedCompaniesCount(CompanyDiscoveryFilters filters);
    QCoro::Task<Result<int, APIError>> getCachedFavoriteCompaniesCount(CompanyDiscoveryFilters filters);
    QCoro::Task<Result<CompanySearchResponse, APIError>> searchCompanies(QString query, CompanyDiscoveryFilters filters,
                                                                         int limit, int offset);
    QCoro::Task<Result<JobDistributionResponse, APIError>> getJobDistribution(
        QString locationFilter, QString jobModality, std::optional<QStringList> jobFunctions,
        std::optional<QStringList> internshipLevels, std::optional<QString> workArrangements);
    QCoro::Task<Result<CompanyFavoriteResponse, APIError>> setCompanyFavorite(qint64 companyId, bool isFavorite);
    QCoro::Task<Outcome<APIError>> requestCompany(QString name, std::optional<QString> url,
                                                  std::optional<QString> notes);
    QCoro::Task<Result<SearchIntentResponse, APIError>> searchIntent(QString query);
    QCoro::Task<Result<BulkCompanyResolutionResponse, APIError>> resolveBulkCompanies(QString text);
    QCoro::Task<Result<ResumeScoringProgressResponse, APIError>> getResumeScoringProgress();

    // --- Preferences ---
    // The revision-checked save: the server's copy to adopt, or a conflict carrying it when
    // the preferences changed elsewhere since the revision they hold.
    QCoro::Task<Result<JobPreferences, DiscoveryPreferenceSaveError>> updateDiscoveryPreferences(
        JobPreferences preferences);
    // The onboarding upload of the full preferences (the same body as the save above),
    // tagged with the onboarding session when there is one. A reply with "success" false
    // is returned, not failed.
    QCoro::Task<Result<PreferenceUploadResult, APIError>> updatePreferencesWithMetadata(
        JobPreferences preferences, std::optional<QString> onboardingSessionId);

    // --- Search focuses ---
    QCoro::Task<Result<QList<SearchFocus>, APIError>> listSearchFocuses();
    QCoro::Task<Result<SearchFocus, APIError>> createSearchFocus(QString name, QString query);
    QCoro::Task<Result<SearchFocusJobsResponse, APIError>> browseSearchFocusJobs(
        QList<qint64> focusIds, bool applyFilters, std::optional<NewJobsFilterSnapshot> filterSnapshot, int limit,
        int offset);
    QCoro::Task<Result<JobsResponse, APIError>> browseRegularJobs(NewJobsFilterSnapshot filterSnapshot, int limit,
                                                                  int offset);
    // The focus browse query, without the leading "?".
    static QString searchFocusBrowseQuery(const QList<qint64> &focusIds, bool applyFilters,
                                          const std::optional<NewJobsFilterSnapshot> &filterSnapshot, int limit,
                                          int offset);

private:
    struct RawSuccess
    {
        QByteArray body;
        std::optional<QString> requestId;
        Generation generation;
    };
    struct LogoutRefreshTask
    {
        QUuid id;
        SharedTask<std::optional<QString>> task;
        CancellationToken cancel;
        QSet<QUuid> waiters;
    };

    APIClient();
    void loadPersistedTokenState();

    // Pipeline pieces.
    QUrl requestURL(const QString &endpoint) const;
    static void setPelloraClientHeaders(QNetworkRequest &request);
    QNetworkReply *send(QNetworkAccessManager *session, const QNetworkRequest &request, const QString &method,
                        const std::optional<QByteArray> &body);
    QCoro::Task<Result<RawSuccess, APIError>> performJSON(QString endpoint, RequestOptions options);
    QCoro::Task<Result<RawSuccess, APIError>> refreshAndRepeat(QString endpoint, RequestOptions options,
                                                               AuthenticationSessionSnapshot first,
                                                               QNetworkAccessManager *session);
    QCoro::Task<Result<DataResponse, APIError>> refreshAndRepeatData(QString endpoint, DataRequestOptions options,
                                                                     AuthenticationSessionSnapshot first);
    APIError unauthorizedEnding(const AuthenticationSessionSnapshot &snapshot, bool clearTokens);
    APIError refreshFailureEnding(const APIError &error, const AuthenticationSessionSnapshot &first, bool clearTokens);
    // Classifies a failed reply, records "api_error" unless the session moved.
    APIError failedReply(const QString &endpoint, const QString &method, int status, const QByteArray &body,
                         const QNetworkReply &reply, Generation generation);
    APIError classifyFailedReply(int status, const QByteArray &body, const QNetworkReply &reply);
    void reportMaintenance(const MaintenanceNotice &notice);
    template<typename T>
    Result<T, APIError> decodeCurrent(const RawSuccess &raw);

    // Token state.
    AuthenticationSessionSnapshot authSessionSnapshot();
    bool isCurrent(Generation generation);
    bool isCurrentInMemory(Generation generation) const;
    std::pair<bool, bool> clearTokensIfSessionMatches(const AuthenticationSessionSnapshot &snapshot,
                                                      bool postInvalidationNotification);
    Outcome<APIError> clearTokensIfCurrent(const AuthenticationSessionSnapshot &snapshot,
                                           bool postInvalidationNotification);
    // Callers hold m_tokenMutex.
    bool installSignInLocked(const QString &accessToken, const QString &refreshToken, bool persist,
                             const std::optional<QString> &expectedRevision);
    void clearLocked();
    void afterClear(bool postInvalidationNotification);

    // Refresh.
    Result<std::optional<QString>, APIError> currentRefreshToken(const AuthenticationSessionSnapshot &snapshot);
    QCoro::Task<Outcome<APIError>> refreshAccessToken(AuthenticationSessionSnapshot snapshot);
    bool installRefreshedCredentials(const QString &accessToken, const QString &refreshToken,
                                     const QString &replacing, Generation generation);
    void markRefreshStarted(Generation generation);
    void markRefreshFinished(Generation generation);
    void scheduleLogoutRefreshAccessTokenExpiry(QString accessToken, Generation generation);

    // Sign-in.
    QCoro::Task<Result<AuthResponse, APIError>> providerSignIn(QJsonObject body, bool retryAndClear, bool install);

    // Sign-out clean-up. Every step honours `cancel`, which the 2-second timer trips.
    QCoro::Task<std::optional<int>> logoutRequestStatus(QString endpoint, QString method, QJsonObject body,
                                                        std::optional<QString> bearerToken,
                                                        CancellationToken cancel = CancellationToken::none());
    QCoro::Task<bool> performInstallationLogoutCleanup(QString installationId,
                                                       DeviceTokenLogoutAuthorization authorization,
                                                       CancellationToken cancel);
    QCoro::Task<bool> performDeviceTokenLogoutCleanup(QStringList tokens, DeviceTokenLogoutAuthorization authorization,
                                                      CancellationToken cancel);
    QCoro::Task<QStringList> deleteDeviceTokens(QStringList tokens, QString accessToken, CancellationToken cancel);
    QCoro::Task<std::optional<QString>> freshLogoutAccessToken(DeviceTokenLogoutAuthorization authorization,
                                                               CancellationToken cancel);
    QCoro::Task<std::optional<QString>> accessTokenFromInFlightRefresh(Generation generation, CancellationToken cancel);
    QCoro::Task<std::optional<QString>> refreshLogoutAccessToken(QString refreshToken, Generation generation,
                                                                 CancellationToken cancel);
    void releaseLogoutRefreshWaiter(const QUuid &waiterId, const QUuid &refreshId, Generation generation);
    QCoro::Task<std::optional<QString>> performLogoutAccessTokenRefresh(QString refreshToken, Generation generation,
                                                                        CancellationToken cancel);
    void cacheLogoutRefreshAccessToken(const QString &accessToken, Generation generation);

    // Fixed at construction.
    QString m_baseURL;
    std::shared_ptr<KeychainService> m_ownedKeychain;
    KeychainService *m_keychain = nullptr;
    UserDefaults *m_authStateDefaults = nullptr;
    Clock *m_clock = nullptr;
    QNetworkAccessManager *m_session = nullptr;
    QNetworkAccessManager *m_connectionActionSession = nullptr;
    QNetworkAccessManager *m_logoutSession = nullptr;
    QNetworkAccessManager *m_streamingSession = nullptr;
    QNetworkAccessManager *m_uploadSession = nullptr;
    SingleFlight<Generation, Outcome<APIError>> m_tokenRefreshCoordinator;
    SingleFlight<QString, Result<RoleSeekCountsResponse, APIError>> m_roleSeekCountsRequestCoordinator;

    // Token state, under m_tokenMutex.
    mutable QMutex m_tokenMutex;
    std::optional<QString> m_authToken;
    std::optional<QString> m_refreshToken;
    std::optional<QString> m_sharedAuthSessionID;
    std::optional<QString> m_sharedAuthRevisionID;
    quint64 m_authGeneration = 0;
    bool m_initialSharedAccountTransitionPending = false;
    QSet<Generation> m_refreshesInFlight;
    QHash<Generation, QString> m_logoutRefreshAccessTokens;
    QHash<Generation, LogoutRefreshTask> m_logoutRefreshesInFlight;
    bool m_shouldPersistTokenState = true;
    bool m_sharedAuthObservationInFlight = false;
    double m_lastSharedAuthObservationUptime = -std::numeric_limits<double>::infinity();

    // Caches, under m_cacheMutex.
    QMutex m_cacheMutex;
    CacheStorage m_cache;

    // --- Companies ---
    QCoro::Task<Result<CompaniesResponse, APIError>> readCompanyList(CompanyDiscoveryFilters filters,
                                                                     bool forceRefresh, bool favorites);
    std::optional<CompaniesResponse> cachedCompanyList(const CompanyDiscoveryFilters &filters, bool favorites);
    QCoro::Task<Result<int, APIError>> readCompanyCount(CompanyDiscoveryFilters filters, bool favorites);

    // --- Job share links ---
    QUrl jobSharingEndpoint() const;
    bool jobSharingAvailable() const;
    QCoro::Task<Result<DataResponse, APIError>> sendShareRequest(QNetworkAccessManager *session, QString accessToken,
                                                                 QJsonObject body);
    QCoro::Task<Result<JobSharingLink, APIError>> acceptShareReply(DataResponse reply, qint64 jobId,
                                                                   Generation generation);
    QCoro::Task<Outcome<APIError>> refreshJobSharingCredentials(AuthenticationSessionSnapshot snapshot);
    QUrl m_jobSharingEndpointForTesting;
};

template<typename T>
Result<T, APIError> APIClient::decodeCurrent(const RawSuccess &raw)
{
    auto decoded = Json::decode<T>(raw.body);
    if (!decoded.ok())
        return APIError::decodingError(decoded.error().message);
    if (!isCurrent(raw.generation))
        return APIError::stale();
    return std::move(decoded).value();
}

template<typename T>
QCoro::Task<Result<APIResponseWithMetadata<T>, APIError>> APIClient::makeRequestWithMetadata(QString endpoint,
                                                                                             RequestOptions options)
{
    QPointer<APIClient> self(this);
    auto callTask = performJSON(std::move(endpoint), std::move(options));
    const auto raw = co_await callTask;
    if (!self)
        co_return APIError::stale();
    if (!raw.ok())
        co_return raw.error();
    auto value = decodeCurrent<T>(raw.value());
    if (!value.ok())
        co_return value.error();
    co_return APIResponseWithMetadata<T>{std::move(value).value(), raw.value().requestId};
}

template<typename T>
QCoro::Task<Result<T, APIError>> APIClient::makeRequest(QString endpoint, RequestOptions options)
{
    QPointer<APIClient> self(this);
    auto callTask = performJSON(std::move(endpoint), std::move(options));
    const auto raw = co_await callTask;
    if (!self)
        co_return APIError::stale();
    if (!raw.ok())
        co_return raw.error();
    co_return decodeCurrent<T>(raw.value());
}

template<typename T>
QCoro::Task<Result<T, APIError>> APIClient::makeRequestWithEndpointFallback(QStringList endpoints, QString method,
                                                                            std::optional<QJsonObject> body,
                                                                            Headers additionalHeaders)
{
    QPointer<APIClient> self(this);
    APIError last = APIError::invalidURL();
    for (const QString &endpoint : endpoints) {
        if (!self)
            co_return APIError::stale();
        RequestOptions options;
        options.method = method;
        options.body = body;
        options.additionalHeaders = additionalHeaders;
        auto attemptTask = makeRequest<T>(endpoint, options);
        auto result = co_await attemptTask;
        if (result.ok() || !result.error().isServerStatus(404))
            co_return result;
        last = result.error();
    }
    co_return last;
}
