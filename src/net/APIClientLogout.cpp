/*
 * Sends DELETE requests with an authorization handed in by value, so they do not depend on the
 * client's current tokens. Each public entry point races a cleanup coroutine against the timer,
 * and one cancellation token ends the side that lost. A 401 leads to freshLogoutAccessToken, which
 * takes a token from a refresh of the same generation or else joins or starts a logout refresh;
 * the rejected deletes are then repeated once. The refresh maps are keyed by generation and used
 * under m_tokenMutex, which is released before each co_await.
 */
#include "net/APIClient.h"

#include "core/Clock.h"
#include "net/ReplyGuard.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>

// Sign-out clean-up: remove this installation's push registration and device tokens while
// the account's credentials are still known. Best effort, bounded by a 2-second timer,
// with at most one fresh access token per session generation.

using namespace std::chrono_literals;

namespace {

// A token of blanks counts as missing, so no refresh is tried with it.
bool usableRefreshToken(const std::optional<QString> &token) { return token && !token->trimmed().isEmpty(); }
// An empty status, meaning no usable HTTP answer, is not a success.
bool isSuccess(const std::optional<int> &status) { return status && *status >= 200 && *status <= 299; }

// The first of `work` and a timer of `timeout` to finish; the other is cancelled.
struct Race
{
    std::optional<bool> winner;
    SharedTaskSignal signal;
    // Only the first call counts. The loser still arrives here after its cancellation and must
    // neither change the result nor emit again.
    void settle(bool value)
    {
        if (winner)
            return;
        winner = value;
        emit signal.finished();
    }
};

// Holds the race by shared_ptr because this coroutine can outlive raceAgainstTimer, which returns
// as soon as there is a winner.
QCoro::Task<> runWork(std::shared_ptr<Race> race, QCoro::Task<bool> work)
{
    const bool value = co_await work;
    race->settle(value);
}

QCoro::Task<> runTimer(std::shared_ptr<Race> race, Clock *clock, CancellationToken cancel)
{
    auto timerTask = clock->sleep(2s, cancel);
    co_await timerTask;
    // Running out of time is reported as false, the same value as a cleanup that was not
    // confirmed.
    race->settle(false);
}

QCoro::Task<bool> raceAgainstTimer(Clock *clock, CancellationToken cancel, QCoro::Task<bool> work)
{
    auto race = std::make_shared<Race>();
    // Neither task is awaited: QCoro tasks start at once and run on after their handle is dropped.
    // Both report through the race.
    runWork(race, std::move(work));
    runTimer(race, clock, cancel);
    // The work may already have settled without suspending, for example on an invalid URL. The
    // signal has then been emitted, and waiting for it would never end.
    if (!race->winner) {
        auto finished = qCoro(&race->signal, &SharedTaskSignal::finished);
        co_await finished;
    }
    // Ends the loser: the sleep if the work won, or the outstanding requests if the timer did.
    cancel.cancel();
    co_return *race->winner;
}

} // namespace

bool APIClient::shouldRefreshDeviceTokenLogout(int unauthorizedTokenCount, const std::optional<QString> &refreshToken)
{
    return unauthorizedTokenCount >= 1 && usableRefreshToken(refreshToken);
}

std::optional<DeviceTokenLogoutAuthorization> APIClient::deviceTokenLogoutAuthorization()
{
    // One lock covers all three reads, so the tokens and the generation belong to the same
    // session. The refresh token may be absent, in which case a 401 is final.
    QMutexLocker lock(&m_tokenMutex);
    if (!m_authToken || m_authToken->isEmpty())
        return std::nullopt;
    return DeviceTokenLogoutAuthorization{*m_authToken, m_refreshToken, Generation{m_authGeneration}};
}

QCoro::Task<bool> APIClient::unregisterInstallation(QString installationId, DeviceTokenLogoutAuthorization authorization)
{
    CancellationToken cancel;
    // The cleanup starts while the arguments are evaluated, so its first request is already under
    // way when the timer begins.
    auto cleanupTask = raceAgainstTimer(
        m_clock, cancel, performInstallationLogoutCleanup(installationId, authorization, cancel));
    auto confirmed = co_await cleanupTask;
    co_return confirmed;
}

QCoro::Task<> APIClient::unregisterDeviceTokens(QStringList tokens, DeviceTokenLogoutAuthorization authorization)
{
    CancellationToken cancel;
    auto cleanupTask = raceAgainstTimer(m_clock, cancel, performDeviceTokenLogoutCleanup(tokens, authorization, cancel));
    // The result is dropped: the caller learns that the cleanup ended or ran out of time, not
    // which tokens were removed.
    co_await cleanupTask;
}

// Makes one request without any refresh or repeat and returns the bare status, so a 401 reaches
// the caller as an ordinary value. Empty means cancelled, no valid URL, or no complete HTTP
// answer.
QCoro::Task<std::optional<int>> APIClient::logoutRequestStatus(QString endpoint, QString method, QJsonObject body,
                                                               std::optional<QString> bearerToken,
                                                               CancellationToken cancel)
{
    if (cancel.isCancelled())
        co_return std::nullopt;
    const QUrl url = requestURL(endpoint);
    if (url.isEmpty())
        co_return std::nullopt;
    QNetworkRequest request(url);
    // This is only a backstop in milliseconds; the 2-second race normally cancels the request long
    // before it.
    request.setTransferTimeout(60'000);
    request.setRawHeader("Content-Type", "application/json");
    if (bearerToken)
        request.setRawHeader("Authorization", "Bearer " + bearerToken->toUtf8());
    request.setRawHeader("X-Request-Id", QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toLatin1());
    setPelloraClientHeaders(request);
    ReplyGuard reply(send(m_logoutSession, request, method, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    QNetworkReply *pending = reply.get();
    // Without this, a lost race would leave the request running until its own timeout. With the
    // reply as context object, the connection goes away together with the reply.
    QObject::connect(cancel.notifier(), &CancellationNotifier::cancelled, pending,
                     [pending] { abortUnfinished(pending); });
    co_await pending;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An aborted reply can still carry a status if its headers had arrived. A 200 cut off in this
    // way must not count as a confirmed delete, so the error is checked too.
    if (!status.isValid() || reply->error() == QNetworkReply::OperationCanceledError)
        co_return std::nullopt;
    co_return status.toInt();
}

// True only if the server confirmed the delete with a 2xx, at the first try or at the one repeat
// with a fresh token.
QCoro::Task<bool> APIClient::performInstallationLogoutCleanup(QString installationId,
                                                              DeviceTokenLogoutAuthorization authorization,
                                                              CancellationToken cancel)
{
    QPointer<APIClient> self(this);
    const QJsonObject body{{"installationId", installationId}};
    const QString endpoint = QStringLiteral("/api/roleseek/device-token");
    auto firstDeleteTask = logoutRequestStatus(endpoint, QString::fromLatin1("DELETE"), body,
                                                     authorization.accessToken, cancel);
    const auto status = co_await firstDeleteTask;
    if (isSuccess(status))
        co_return true;
    // An empty status also differs from 401, so a network failure ends here just as a 500 does;
    // only a rejected access token is worth a refresh. The check of the refresh token is also what
    // lets freshLogoutAccessToken dereference it.
    if (!self || status != 401 || !usableRefreshToken(authorization.refreshToken) || cancel.isCancelled())
        co_return false;
    auto tokenLookupTask = freshLogoutAccessToken(authorization, cancel);
    const auto fresh = co_await tokenLookupTask;
    if (!self || !fresh || cancel.isCancelled())
        co_return false;
    auto secondDeleteTask = logoutRequestStatus(endpoint, QString::fromLatin1("DELETE"), body, *fresh, cancel);
    const auto repeated = co_await secondDeleteTask;
    // A second 401 gives false; there is no further refresh.
    co_return isSuccess(repeated);
}

// Returns true on every path: the value tells the race that the work is over, not that the tokens
// were deleted.
QCoro::Task<bool> APIClient::performDeviceTokenLogoutCleanup(QStringList tokens,
                                                             DeviceTokenLogoutAuthorization authorization,
                                                             CancellationToken cancel)
{
    QPointer<APIClient> self(this);
    auto firstPassTask = deleteDeviceTokens(tokens, authorization.accessToken, cancel);
    const QStringList unauthorized = co_await firstPassTask;
    // With no tokens, or none answered by 401, the count is 0 and no refresh is made.
    if (!self || !shouldRefreshDeviceTokenLogout(int(unauthorized.size()), authorization.refreshToken)
        || cancel.isCancelled())
        co_return true;
    auto tokenLookupTask = freshLogoutAccessToken(authorization, cancel);
    const auto fresh = co_await tokenLookupTask;
    if (self && fresh) {
        // Repeats only the rejected tokens. If three were sent and one got a 401, one request goes
        // out here, and its result is not looked at.
        auto secondPassTask = deleteDeviceTokens(unauthorized, *fresh, cancel);
        co_await secondPassTask;
    }
    co_return true;
}

QCoro::Task<QStringList> APIClient::deleteDeviceTokens(QStringList tokens, QString accessToken, CancellationToken cancel)
{
    // One request per token, all at once; the 401s are collected in completion order.
    auto unauthorized = std::make_shared<QStringList>();
    // Everything is passed as a parameter because a coroutine copies its parameters into its own
    // frame, while captures would stay in the lambda object and depend on its lifetime.
    auto deleteOne = [](QPointer<APIClient> client, QString token, QString access, CancellationToken cancel,
                        std::shared_ptr<QStringList> out) -> QCoro::Task<> {
        if (!client)
            co_return;
        const QJsonObject body{{"deviceToken", token}};
        const QString endpoint = QStringLiteral("/api/roleseek/device-token");
        auto deleteCallTask = client->logoutRequestStatus(endpoint, QString::fromLatin1("DELETE"), body,
                                                                 access, cancel);
        const auto status = co_await deleteCallTask;
        // Statuses of 200, 401, 500 and none would add just the second token: other failures are
        // not retried.
        if (status == 401)
            out->append(token);
    };
    std::vector<QCoro::Task<>> pending;
    // Each call sends its request as soon as it is made. Awaiting inside this loop would send them
    // one after another and use up the 2 seconds sooner.
    for (const QString &token : tokens)
        pending.push_back(deleteOne(QPointer<APIClient>(this), token, accessToken, cancel, unauthorized));
    for (auto &task : pending)
        co_await task;
    co_return *unauthorized;
}

// Prefers a token that a refresh of this generation has produced or is about to produce, and
// spends the refresh token itself only when there is none. The authorization must hold a refresh
// token; both callers check this first.
QCoro::Task<std::optional<QString>> APIClient::freshLogoutAccessToken(DeviceTokenLogoutAuthorization authorization,
                                                                      CancellationToken cancel)
{
    QPointer<APIClient> self(this);
    auto regularRefreshTask = accessTokenFromInFlightRefresh(authorization.generation, cancel);
    auto fromRegular = co_await regularRefreshTask;
    if (fromRegular || !self)
        co_return fromRegular;
    auto logoutRefreshTask = refreshLogoutAccessToken(*authorization.refreshToken, authorization.generation, cancel);
    auto fromLogout = co_await logoutRefreshTask;
    co_return fromLogout;
}

// Polls until a token for the generation is stored, no refresh of it is in flight any more, or the
// wait is cancelled. Empty tells the caller to refresh by itself.
QCoro::Task<std::optional<QString>> APIClient::accessTokenFromInFlightRefresh(Generation generation,
                                                                              CancellationToken cancel)
{
    QPointer<APIClient> self(this);
    Clock *clock = m_clock;
    while (self && !cancel.isCancelled()) {
        {
            // The inner scope releases the mutex before the sleep; held across the co_await, it
            // would block everyone else who needs the tokens.
            QMutexLocker lock(&self->m_tokenMutex);
            // Looked up before the in-flight set, so a token kept from an earlier refresh is used
            // at once, without waiting.
            if (const auto it = m_logoutRefreshAccessTokens.constFind(generation); it != m_logoutRefreshAccessTokens.cend())
                co_return *it;
            if (!m_refreshesInFlight.contains(generation))
                co_return std::nullopt;
        }
        // At 10 ms a round, the 2-second limit allows about 200 looks at most.
        auto pollTask = clock->sleep(10ms, cancel);
        co_await pollTask;
    }
    co_return std::nullopt;
}

// Lets concurrent callers of one generation share a single refresh. Each registers a waiter id in
// the map entry, and the refresh is cancelled when the last id is removed.
QCoro::Task<std::optional<QString>> APIClient::refreshLogoutAccessToken(QString refreshToken, Generation generation,
                                                                        CancellationToken cancel)
{
    QPointer<APIClient> self(this);
    const QUuid waiterId = QUuid::createUuid();
    std::optional<LogoutRefreshTask> record;
    {
        QMutexLocker lock(&m_tokenMutex);
        if (auto it = m_logoutRefreshesInFlight.find(generation); it != m_logoutRefreshesInFlight.end()) {
            // The id goes into the map entry itself, since releaseLogoutRefreshWaiter counts the
            // waiters there and not in the copy taken next.
            it->waiters.insert(waiterId);
            record = *it;
        }
    }
    if (!record) {
        // Started outside the lock: the refresh runs its first steps at once.
        CancellationToken refreshCancel;
        // The refresh gets its own cancellation token instead of the caller's, so one caller
        // running out of time does not end it for the others.
        auto task = SharedTask<std::optional<QString>>::start(
            [self, refreshToken, generation, refreshCancel]() -> QCoro::Task<std::optional<QString>> {
                if (!self)
                    co_return std::nullopt;
                auto refreshTask = self->performLogoutAccessTokenRefresh(refreshToken, generation, refreshCancel);
                auto token = co_await refreshTask;
                co_return token;
            });
        record = LogoutRefreshTask{QUuid::createUuid(), task, refreshCancel, {waiterId}};
        QMutexLocker lock(&m_tokenMutex);
        m_logoutRefreshesInFlight.insert(generation, *record);
    }
    // Tells this refresh from a later one of the same generation, whose entry a late release must
    // not touch.
    const QUuid refreshId = record->id;
    // Releases the waiter at the moment of cancellation. Waiting for the shared task to end first
    // would mean that nobody could ever cancel it.
    const auto released = QObject::connect(cancel.notifier(), &CancellationNotifier::cancelled, this,
                                           [this, waiterId, refreshId, generation] {
                                               releaseLogoutRefreshWaiter(waiterId, refreshId, generation);
                                           });
    auto sharedTask = record->task.result();
    const std::optional<QString> value = co_await sharedTask;
    QObject::disconnect(released);
    if (self)
        self->releaseLogoutRefreshWaiter(waiterId, refreshId, generation);
    // A cancelled caller gets nothing even if the refresh succeeded for the others.
    co_return cancel.isCancelled() ? std::nullopt : value;
}

// May be called twice for one waiter. With waiters A and B, releasing A leaves the refresh
// running, releasing A again changes nothing, and releasing B cancels it and removes the entry.
void APIClient::releaseLogoutRefreshWaiter(const QUuid &waiterId, const QUuid &refreshId, Generation generation)
{
    QMutexLocker lock(&m_tokenMutex);
    const auto it = m_logoutRefreshesInFlight.find(generation);
    if (it == m_logoutRefreshesInFlight.end() || it->id != refreshId || !it->waiters.remove(waiterId))
        return;
    if (!it->waiters.isEmpty())
        return;
    // The last waiter gave up: the refresh is no longer wanted.
    it->cancel.cancel();
    m_logoutRefreshesInFlight.erase(it);
}

// Exchanges the refresh token for an access token, sending it in the body without an Authorization
// header. Any failure gives an empty result and stores nothing.
QCoro::Task<std::optional<QString>> APIClient::performLogoutAccessTokenRefresh(QString refreshToken,
                                                                               Generation generation,
                                                                               CancellationToken cancel)
{
    QPointer<APIClient> self(this);
    if (cancel.isCancelled())
        co_return std::nullopt;
    const QUrl url = requestURL(QStringLiteral("/api/auth/refresh"));
    if (url.isEmpty())
        co_return std::nullopt;
    QNetworkRequest request(url);
    request.setTransferTimeout(60'000);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("X-Request-Id", QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toLatin1());
    setPelloraClientHeaders(request);
    const QByteArray body = QJsonDocument(QJsonObject{{"refreshToken", refreshToken}}).toJson(QJsonDocument::Compact);
    ReplyGuard reply(send(m_logoutSession, request, QStringLiteral("POST"), body));
    QNetworkReply *pending = reply.get();
    QObject::connect(cancel.notifier(), &CancellationNotifier::cancelled, pending,
                     [pending] { abortUnfinished(pending); });
    co_await pending;
    // A reply without a status converts to 0 and is refused here as well. The client must still
    // exist, because the token is stored in it below.
    if (!self || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return std::nullopt;
    const QJsonObject object = QJsonDocument::fromJson(reply->readAll()).object();
    // A body that is not a JSON object parses to an empty one, so it also ends here.
    if (!object.value("token").isString())
        co_return std::nullopt;
    const QString token = object.value("token").toString().trimmed();
    if (token.isEmpty())
        co_return std::nullopt;
    // Stored before returning, so that a later cleanup of this generation finds it in
    // accessTokenFromInFlightRefresh and needs no second refresh.
    cacheLogoutRefreshAccessToken(token, generation);
    co_return token;
}

void APIClient::cacheLogoutRefreshAccessToken(const QString &accessToken, Generation generation)
{
    {
        // The scope ends the lock before the expiry is scheduled, so that call does not run with
        // the mutex held. A newer token replaces the one stored for the same generation.
        QMutexLocker lock(&m_tokenMutex);
        m_logoutRefreshAccessTokens.insert(generation, accessToken);
    }
    scheduleLogoutRefreshAccessTokenExpiry(accessToken, generation);
}
