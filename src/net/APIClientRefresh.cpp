#include "net/APIClient.h"

#include "net/APIErrorEnvelope.h"
#include "net/KeychainService.h"
#include "net/MaintenanceDetection.h"
#include "net/ReplyGuard.h"
#include "core/Clock.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QScopeGuard>
#include <QUuid>

// Single-flight access-token refresh: every caller of one session generation shares one
// refresh request, and its tokens are installed only into the session they belong to.

using namespace std::chrono_literals;

namespace {

// Whether a refresh answered with this status failed on the way rather than being refused.
// The server refuses a refresh token with a 4xx (400, 401, 403 for a revoked one …) or with
// any other answer that carries no tokens, and the caller then signs the user out. A 5xx is
// an outage, and 408 and 429 say "not now": signing every user out because the server was
// down or busy for a moment would be worse than letting the call fail and be tried again.
bool isPassingRefreshFailure(int status) { return status >= 500 || status == 408 || status == 429; }

} // namespace

QCoro::Task<Outcome<APIError>> APIClient::refreshAccessTokenIfNeeded(AuthenticationSessionSnapshot snapshot)
{
    QPointer<APIClient> self(this);
    const AuthenticationSessionSnapshot current = authSessionSnapshot();
    if (current.generation != snapshot.generation)
        co_return APIError::stale();
    // Another caller or copy already replaced the tokens: the repeat uses the new ones.
    if (current.accessToken != snapshot.accessToken || current.refreshToken != snapshot.refreshToken)
        co_return Done{};

    auto sharedTask = m_tokenRefreshCoordinator.run(
        snapshot.generation, [self, snapshot]() -> QCoro::Task<Outcome<APIError>> {
            if (!self)
                co_return APIError::unauthorized();
            auto refreshTask = self->refreshAccessToken(snapshot);
            auto refreshed = co_await refreshTask;
            co_return refreshed;
        });
    const Outcome<APIError> outcome = co_await sharedTask;
    if (!self)
        co_return APIError::stale();
    if (outcome.ok())
        co_return Done{};
    if (!outcome.error().isStale())
        co_return outcome.error();
    const AuthenticationSessionSnapshot after = authSessionSnapshot();
    if (after.generation != snapshot.generation
        || (after.accessToken == snapshot.accessToken && after.refreshToken == snapshot.refreshToken))
        co_return APIError::stale();
    co_return Done{};
}

Result<std::optional<QString>, APIError> APIClient::currentRefreshToken(const AuthenticationSessionSnapshot &snapshot)
{
    const AuthenticationSessionSnapshot current = authSessionSnapshot();
    if (current.generation != snapshot.generation)
        return APIError::stale();
    if (current.accessToken != snapshot.accessToken)
        return std::optional<QString>();
    if (!current.refreshToken && !snapshot.refreshToken)
        return APIError::stale();
    if (current.refreshToken != snapshot.refreshToken)
        return std::optional<QString>();
    return current.refreshToken;
}

void APIClient::markRefreshStarted(Generation generation)
{
    QMutexLocker lock(&m_tokenMutex);
    m_refreshesInFlight.insert(generation);
}

void APIClient::markRefreshFinished(Generation generation)
{
    QMutexLocker lock(&m_tokenMutex);
    m_refreshesInFlight.remove(generation);
}

QCoro::Task<Outcome<APIError>> APIClient::refreshAccessToken(AuthenticationSessionSnapshot snapshot)
{
    QPointer<APIClient> self(this);
    const Generation generation = snapshot.generation;
    const auto token = currentRefreshToken(snapshot);
    if (!token.ok())
        co_return token.error();
    if (!token.value())
        co_return Done{};
    const QString refreshToken = *token.value();

    markRefreshStarted(generation);
    const auto finished = qScopeGuard([self, generation] {
        if (self)
            self->markRefreshFinished(generation);
    });
    const QUrl url = requestURL(QStringLiteral("/api/auth/refresh"));
    if (url.isEmpty())
        co_return APIError::invalidURL();
    QNetworkRequest request(url);
    request.setTransferTimeout(60'000);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("X-Request-Id", QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toLatin1());
    const QByteArray body = QJsonDocument(QJsonObject{{"refreshToken", refreshToken}}).toJson(QJsonDocument::Compact);

    ReplyGuard reply(send(m_session, request, QStringLiteral("POST"), body, true));
    QNetworkReply *pending = reply.get();
    co_await pending;
    if (!self)
        co_return APIError::stale();
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // An answer cut short on the way was never given: the session stays, as for no answer.
    if (reply->error() != QNetworkReply::NoError && (!statusAttribute.isValid() || failedInTransit(*reply)))
        co_return APIError::transport(int(reply->error()), reply->errorString());
    if (!statusAttribute.isValid())
        co_return APIError::invalidResponse();
    const int status = statusAttribute.toInt();
    const QByteArray data = reply->readAll();

    if (status == 200) {
        // A 200 without both tokens, or not JSON at all, refuses the refresh like a 401.
        const QJsonObject object = QJsonDocument::fromJson(data).object();
        if (!object.value("token").isString() || !object.value("refreshToken").isString())
            co_return APIError::unauthorized();
        const QString newAccess = object.value("token").toString();
        reconcileCachedAuthWithSharedState();
        const bool installed =
            installRefreshedCredentials(newAccess, object.value("refreshToken").toString(), refreshToken, generation);
        scheduleLogoutRefreshAccessTokenExpiry(newAccess, generation);
        if (!installed)
            co_return APIError::stale();
        co_return Done{};
    }

    const auto header = [&](const char *name) -> std::optional<QString> {
        return reply->hasRawHeader(name) ? std::optional(QString::fromUtf8(reply->rawHeader(name))) : std::nullopt;
    };
    if (auto notice = MaintenanceDetection::normalize(data, header("Retry-After"), header("X-Pellora-Maintenance"),
                                                      header("X-Maintenance-Mode"))) {
        if (!isCurrent(generation))
            co_return APIError::stale();
        reportMaintenance(*notice);
        co_return APIError::maintenance(*notice, std::nullopt);
    }
    if (!isPassingRefreshFailure(status))
        co_return APIError::unauthorized();
    const auto envelope = APIErrorEnvelope::decode(data);
    co_return APIError::serverErrorDetailed(status, envelope ? envelope->serverMessage() : std::nullopt,
                                            header("X-Request-Id"));
}

bool APIClient::installRefreshedCredentials(const QString &accessToken, const QString &refreshToken,
                                            const QString &replacing, Generation generation)
{
    QMutexLocker lock(&m_tokenMutex);
    m_logoutRefreshAccessTokens.insert(generation, accessToken);
    if (m_authGeneration != generation.value || m_refreshToken != replacing)
        return false;
    const QString sessionID = m_sharedAuthSessionID.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    const QString revisionID = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    std::optional<PersistedAuthEnvelope> unsaved;
    if (m_shouldPersistTokenState) {
        if (!m_sharedAuthRevisionID)
            return false;
        PersistedAuthEnvelope envelope;
        envelope.sessionID = sessionID;
        envelope.revisionID = revisionID;
        envelope.accessToken = accessToken;
        envelope.refreshToken = refreshToken;
        envelope.createdAt = m_keychain->currentTime();
        const int status = m_keychain->replaceAuthEnvelopeStatus(envelope, *m_sharedAuthRevisionID);
        // Another copy changed the stored sign-in: its state wins.
        if (status == KeychainStatus::itemNotFound)
            return false;
        // The server may already have retired the refresh token it replaced, so tokens the
        // keychain cannot take now (a locked keyring) stay in use and are written once it can.
        if (status == KeychainStatus::success)
            writeLoginMarker(envelope);
        else
            unsaved = envelope;
    }
    m_authToken = accessToken;
    m_refreshToken = refreshToken;
    m_sharedAuthSessionID = m_shouldPersistTokenState ? std::optional(sessionID) : std::nullopt;
    if (!unsaved)
        m_sharedAuthRevisionID = m_shouldPersistTokenState ? std::optional(revisionID) : std::nullopt;
    m_unsavedRefresh = unsaved;
    return true;
}

namespace {

// Forgets a kept access token after 5 seconds unless a newer one replaced it. The sleep
// ends with the client (`lifetime`), so no frame outlives it.
QCoro::Task<> expireLogoutToken(QPointer<APIClient> client, Clock *clock, CancellationToken lifetime,
                                std::function<void()> expire)
{
    auto delayTask = clock->sleep(5s, lifetime);
    const bool elapsed = co_await delayTask;
    if (elapsed && client)
        expire();
}

} // namespace

void APIClient::scheduleLogoutRefreshAccessTokenExpiry(QString accessToken, Generation generation)
{
    QPointer<APIClient> self(this);
    expireLogoutToken(self, m_clock, m_lifetime, [self, accessToken, generation] {
        QMutexLocker lock(&self->m_tokenMutex);
        if (self->m_logoutRefreshAccessTokens.value(generation) == accessToken)
            self->m_logoutRefreshAccessTokens.remove(generation);
    });
}
