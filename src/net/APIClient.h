#pragma once

#include "net/APIError.h"
#include "net/APIResponseWithMetadata.h"
#include "net/AuthenticationSessionSnapshot.h"
#include "net/CacheStorage.h"
#include "net/MaintenanceNotice.h"
#include "net/DeviceTokenLogoutAuthorization.h"
#include "net/PersistedAuthEnvelope.h"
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
#include <QVariantMap>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>
#include <limits>
#include <typeindex>
#include <unordered_map>
#include <memory>
#include <optional>

class Clock;
class KeychainService;
class QNetworkAccessManager;
class UserDefaults;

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

    // A body sent byte for byte under its own content type (a multipart upload), in place
    // of a JSON one.
    struct RawBody
    {
        QByteArray bytes;
        QByteArray contentType;
    };

    struct RequestOptions
    {
        QString method = QStringLiteral("GET");
        std::optional<QJsonObject> body;
        // Wins over `body` when both are set.
        std::optional<RawBody> rawBody;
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
        // The network layer never resends the request on its own (a server that handled it
        // may already have acted on it). Always so for POST, PUT, PATCH and DELETE; set it
        // for any other method that must not be repeated.
        bool sendOnce = false;
        // Aborts the request when cancelled; the call then ends as a cancelled transport
        // error. Optional so that the calls without one allocate no token.
        std::optional<CancellationToken> cancel;
        // Told on the main thread how much of the body has gone out (sent, total).
        std::function<void(qint64, qint64)> uploadProgress;
        // An answer announced or grown past this many bytes is aborted and ends as an
        // invalid response; nothing beyond it is kept in memory.
        std::optional<qint64> maxResponseBytes;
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
        // As RequestOptions::maxResponseBytes.
        std::optional<qint64> maxResponseBytes;
    };

    static APIClient &shared();
    // The origin the shared client is made with, in place of the configured one; nothing else
    // that reads the configured origin changes. For a test host, before the shared client is
    // first used: screens that reach for the shared services then talk to a loopback backend.
    static void setSharedOriginForProcess(const QString &baseURL);
    explicit APIClient(const TestConfiguration &configuration, QObject *parent = nullptr);
    ~APIClient() override;

    // --- configuration ---
    static QString builtInOrigin();
    // The configured base URL: trimmed, one trailing "/" dropped, the built-in origin when empty.
    static QString configuredBaseURL();
    static QString normalizedBaseURL(const QVariant &infoValue);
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
    // The time a session's whole exchange may take, in milliseconds; 0 where none is set.
    static int resourceTimeoutMs(const QNetworkAccessManager *session);

    const QString &baseURL() const { return m_baseURL; }
    QNetworkAccessManager *session() const { return m_session; }
    QNetworkAccessManager *connectionActionSession() const { return m_connectionActionSession; }
    QNetworkAccessManager *logoutSession() const { return m_logoutSession; }
    QNetworkAccessManager *streamingSession() const { return m_streamingSession; }
    QNetworkAccessManager *uploadSession() const { return m_uploadSession; }
    KeychainService &keychainService() const { return *m_keychain; }
    Clock &clock() const { return *m_clock; }

    // --- request pipeline ---
    template<typename T>
    QCoro::Task<Result<T, APIError>> makeRequest(QString endpoint, RequestOptions options);
    // An overload, not a default argument: clang cannot default a nested type's initializers
    // inside the class that nests it.
    template<typename T>
    QCoro::Task<Result<T, APIError>> makeRequest(QString endpoint)
    {
        return makeRequest<T>(std::move(endpoint), RequestOptions{});
    }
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
    // Asks the status endpoint and reports what it found (maintenanceObserved or
    // maintenanceEnded); never fails.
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
    void invalidateAllCaches();

    // --- sign-out clean-up ---
    std::optional<DeviceTokenLogoutAuthorization> deviceTokenLogoutAuthorization();
    // True when the server confirmed; gives up after 2 seconds.
    QCoro::Task<bool> unregisterInstallation(QString installationId, DeviceTokenLogoutAuthorization authorization);
    QCoro::Task<> unregisterDeviceTokens(QStringList tokens, DeviceTokenLogoutAuthorization authorization);
    static bool shouldRefreshDeviceTokenLogout(int unauthorizedTokenCount, const std::optional<QString> &refreshToken);

    // --- for the endpoints of each subsystem ---
    AuthenticationSessionSnapshot authSessionSnapshot();
    bool isCurrent(Generation generation);
    // The error that ends a call refused with 401; signs out when asked to and still current.
    APIError unauthorizedEnding(const AuthenticationSessionSnapshot &snapshot, bool clearTokens);
    static void setPelloraClientHeaders(QNetworkRequest &request);
    // Installs signed-in tokens only while the session is still the one of `generation`;
    // `persist` defaults to the client's own setting.
    bool installSignInTokens(const QString &accessToken, const QString &refreshToken, std::optional<bool> persist,
                             Generation generation, const std::optional<QString> &expectedRevision);
    // The status of a request sent on the sign-out session (no cookies, no cache, no
    // repeat); none when it failed to reach the server or was cancelled.
    QCoro::Task<std::optional<int>> logoutRequestStatus(QString endpoint, QString method, QJsonObject body,
                                                        std::optional<QString> bearerToken,
                                                        CancellationToken cancel = CancellationToken::none());

    // State a subsystem keeps for each client (request coordinators and the like): made on
    // first use, on the main thread, and kept as long as the client.
    template<typename T>
    T &attachment()
    {
        auto &slot = m_attachments[std::type_index(typeid(T))];
        if (!slot)
            slot = std::shared_ptr<void>(new T(), [](void *p) { delete static_cast<T *>(p); });
        return *static_cast<T *>(slot.get());
    }

signals:
    // A failed reply of the current session, with the "api_error" analytics properties.
    void failedReplyRecorded(const QVariantMap &properties);
    // The server reported maintenance (observed at `observedAt`), or its status check found none.
    void maintenanceObserved(const MaintenanceNotice &notice, const QDateTime &observedAt);
    void maintenanceEnded();

private:
    // A reply the pipeline accepted: its body, status and headers, the request id (the
    // server's echo, else ours) and the session it belongs to.
    struct RawSuccess
    {
        QByteArray body;
        int statusCode = 0;
        QList<QNetworkReply::RawHeaderPair> headers;
        std::optional<QString> requestId;
        Generation generation;
    };
    // How the JSON and raw-data calls differ on the one road they share.
    struct RoadOptions
    {
        // Statuses outside 2xx that are answers too (401 never is).
        QSet<int> acceptedStatusCodes;
        // Send "Content-Type: application/json" also without a body.
        bool contentTypeWithoutBody = true;
        // The call already waited once for the network to come back.
        bool waitedForNetwork = false;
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
    QNetworkReply *send(QNetworkAccessManager *session, const QNetworkRequest &request, const QString &method,
                        const std::optional<QByteArray> &body, bool once = false);
    QCoro::Task<Result<RawSuccess, APIError>> perform(QString endpoint, RequestOptions options, RoadOptions road);
    QCoro::Task<Result<RawSuccess, APIError>> refreshAndRepeat(QString endpoint, RequestOptions options, RoadOptions road,
                                                               AuthenticationSessionSnapshot first);
    QCoro::Task<std::optional<Result<RawSuccess, APIError>>> repeatWhenOnline(QString endpoint, RequestOptions options,
                                                                              RoadOptions road,
                                                                              QNetworkAccessManager *session);
    APIError refreshFailureEnding(const APIError &error, const AuthenticationSessionSnapshot &first, bool clearTokens);
    // Classifies a failed reply, records "api_error" unless the session moved.
    APIError failedReply(const QString &endpoint, const QString &method, int status, const QByteArray &body,
                         const QNetworkReply &reply, Generation generation);
    APIError classifyFailedReply(int status, const QByteArray &body, const QNetworkReply &reply);
    void reportMaintenance(const MaintenanceNotice &notice);
    template<typename T>
    Result<T, APIError> decodeCurrent(const RawSuccess &raw);

    // Token state.
    bool isCurrentInMemory(Generation generation) const;
    std::pair<bool, bool> clearTokensIfSessionMatches(const AuthenticationSessionSnapshot &snapshot,
                                                      bool postInvalidationNotification);
    Outcome<APIError> clearTokensIfCurrent(const AuthenticationSessionSnapshot &snapshot,
                                           bool postInvalidationNotification);
    // Reconciles whenever the keychain's store tells of a change behind this copy's back.
    void followKeychain();
    // Callers hold m_tokenMutex.
    bool installSignInLocked(const QString &accessToken, const QString &refreshToken, bool persist,
                             const std::optional<QString> &expectedRevision);
    void clearLocked();
    void afterClear(bool postInvalidationNotification);
    void writeLoginMarker(const PersistedAuthEnvelope &envelope);
    // Writes refreshed tokens that the keychain could not take when they came (m_unsavedRefresh).
    void saveRefreshedSignInLocked();

    // The sign-in one read of the keychain shows.
    struct KeychainSignIn
    {
        std::optional<QString> accessToken;
        std::optional<QString> refreshToken;
        std::optional<QString> sessionID;
        std::optional<QString> revisionID;
    };
    // The stored sign-in as reconciliation takes it up; none when there is nothing to adopt.
    std::optional<KeychainSignIn> storedSignIn(const std::optional<QString> &observedSession);

    // Refresh.
    Result<std::optional<QString>, APIError> currentRefreshToken(const AuthenticationSessionSnapshot &snapshot);
    QCoro::Task<Outcome<APIError>> refreshAccessToken(AuthenticationSessionSnapshot snapshot);
    bool installRefreshedCredentials(const QString &accessToken, const QString &refreshToken,
                                     const QString &replacing, Generation generation);
    void markRefreshStarted(Generation generation);
    void markRefreshFinished(Generation generation);
    void scheduleLogoutRefreshAccessTokenExpiry(QString accessToken, Generation generation);


    // Sign-out clean-up. Every step honours `cancel`, which the 2-second timer trips.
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
    // Cancelled when the client is destroyed: ends the sleeps it started.
    CancellationToken m_lifetime;
    QNetworkAccessManager *m_session = nullptr;
    QNetworkAccessManager *m_connectionActionSession = nullptr;
    QNetworkAccessManager *m_logoutSession = nullptr;
    QNetworkAccessManager *m_streamingSession = nullptr;
    QNetworkAccessManager *m_uploadSession = nullptr;
    SingleFlight<Generation, Outcome<APIError>> m_tokenRefreshCoordinator;

    // Token state, under m_tokenMutex.
    mutable QMutex m_tokenMutex;
    std::optional<QString> m_authToken;
    std::optional<QString> m_refreshToken;
    std::optional<QString> m_sharedAuthSessionID;
    std::optional<QString> m_sharedAuthRevisionID;
    // The envelope of refreshed tokens that a locked keyring refused: the tokens are in use,
    // and the envelope replaces m_sharedAuthRevisionID once the keyring takes it.
    std::optional<PersistedAuthEnvelope> m_unsavedRefresh;
    quint64 m_authGeneration = 0;
    bool m_initialSharedAccountTransitionPending = false;
    QSet<Generation> m_refreshesInFlight;
    QHash<Generation, QString> m_logoutRefreshAccessTokens;
    QHash<Generation, LogoutRefreshTask> m_logoutRefreshesInFlight;
    bool m_shouldPersistTokenState = true;
    bool m_sharedAuthObservationInFlight = false;
    double m_lastSharedAuthObservationUptime = -std::numeric_limits<double>::infinity();

    std::unordered_map<std::type_index, std::shared_ptr<void>> m_attachments;

    // Caches, under m_cacheMutex.
    QMutex m_cacheMutex;
    CacheStorage m_cache;


    QUrl jobSharingEndpoint() const;
    bool jobSharingAvailable() const;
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
    auto callTask = perform(std::move(endpoint), std::move(options), RoadOptions{});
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
    auto callTask = perform(std::move(endpoint), std::move(options), RoadOptions{});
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
