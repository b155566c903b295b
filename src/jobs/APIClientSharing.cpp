/*
 * Creates a share link for a job by posting its id and an operation key with the user's bearer
 * token. createJobShareLink drives the exchange: sendShareRequest performs one attempt,
 * refreshJobSharingCredentials renews the token after a first 401, and acceptShareReply checks and
 * decodes the final answer. The session generation is fixed at the start and compared again after
 * waits, so a link asked for under one sign-in is not delivered under another. After each wait the
 * client's existence is tested before its members are used.
 */
#include "net/APIClient.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTimer>

// Job share links. They leave the request pipeline: each call has its own cookie-less,
// cache-less session that follows no redirect, and handles an expired token itself.

namespace {

// The limit is inclusive: a body of 8192 bytes is accepted and one of 8193 is refused.
constexpr qint64 maxShareReplyBytes = 8192;

// Replies and sessions are released from the event loop: a coroutine resumes inside the
// reply's finished signal, where deleting either at once is not safe.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};
using ShareSession = std::unique_ptr<QNetworkAccessManager, DeleteLater>;

// Refuses cookies both ways: none is offered to a request and none from a reply is kept.
class RefusingCookieJar final : public QNetworkCookieJar
{
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

// One call's session: no cookies, no cache, and a redirect answer is the answer.
ShareSession makeShareSession()
{
    ShareSession session(new QNetworkAccessManager);
    // The manager takes ownership of the jar, so the raw new needs no matching delete.
    session->setCookieJar(new RefusingCookieJar(session.get()));
    session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    session->setTransferTimeout(20'000);
    return session;
}

// Accepts the job id, a dot and a UUID of 36 characters. The dot belongs to the prefix, so a key
// made for job 42 does not pass for job 4.
bool isValidOperationKey(qint64 jobId, const QString &operationKey)
{
    const QString prefix = QString::number(jobId) + u'.';
    if (!operationKey.startsWith(prefix))
        return false;
    const QString rest = operationKey.mid(prefix.size());
    // The length test rules out the braced form of 38 characters, which fromString would also
    // read. Text that cannot be parsed gives a null UUID, so one test refuses both that and an
    // all-zero one.
    return rest.size() == 36 && !QUuid::fromString(rest).isNull();
}

} // namespace

QUrl APIClient::jobSharingEndpoint() const
{
    return m_jobSharingEndpointForTesting.isEmpty()
        ? QUrl(builtInOrigin() + QStringLiteral("/api/sharing/native-links"))
        : m_jobSharingEndpointForTesting;
}

bool APIClient::jobSharingAvailable() const
{
    if (m_jobSharingEndpointForTesting.isEmpty())
        return jobSharingEnabled(m_baseURL);
    // With an endpoint set for testing, sharing is available only if the base URL matches it in
    // scheme, host and port; the paths are ignored.
    return QUrl(m_baseURL).adjusted(QUrl::RemovePath) == m_jobSharingEndpointForTesting.adjusted(QUrl::RemovePath);
}

void APIClient::setJobSharingEndpointForTesting(const QUrl &endpoint) { m_jobSharingEndpointForTesting = endpoint; }

QCoro::Task<Result<JobSharingLink, APIError>> APIClient::createJobShareLink(qint64 jobId, QString operationKey)
{
    QPointer<APIClient> self(this);
    // All of this is checked before a session is made, so a bad id or key costs no request.
    if (jobId <= 0 || !isValidOperationKey(jobId, operationKey) || !jobSharingAvailable())
        co_return APIError::invalidResponse();
    const Generation generation = authSessionSnapshot().generation;
    const auto session = makeShareSession();
    // Built once, outside the loop, so a repeat after a token refresh carries the same operation
    // key as the first attempt.
    const QJsonObject body{{QStringLiteral("jobId"), double(jobId)}, {QStringLiteral("operationKey"), operationKey}};

    bool mayRepeat = true;
    for (;;) {
        // Taken anew on each pass, which is how the second attempt picks up the refreshed token.
        const AuthenticationSessionSnapshot snapshot = authSessionSnapshot();
        if (snapshot.generation != generation)
            co_return APIError::stale();
        if (!snapshot.accessToken || snapshot.accessToken->isEmpty())
            co_return APIError::unauthorized();
        auto attempt = co_await sendShareRequest(session.get(), *snapshot.accessToken, body);
        // Must precede isCurrent, which is a member call and needs a living client.
        if (!self)
            co_return APIError::stale();
        if (!isCurrent(generation))
            co_return APIError::stale();
        if (!attempt.ok())
            co_return attempt.error();
        const DataResponse &reply = attempt.value();
        // Comes before the status checks, so an oversized 401 ends the call without a token
        // refresh.
        if (reply.body.size() > maxShareReplyBytes)
            co_return APIError::invalidResponse();
        // Allows one repeat: a first 401 refreshes the token and loops, and a second finds
        // mayRepeat false and falls to the check below. Without the flag, a server that kept
        // answering 401 would hold the call in the loop.
        if (reply.statusCode == 401 && mayRepeat && snapshot.refreshToken) {
            mayRepeat = false;
            const auto refreshed = co_await refreshJobSharingCredentials(snapshot);
            if (!self)
                co_return APIError::stale();
            if (!refreshed.ok())
                co_return refreshed.error();
            continue;
        }
        // Also reached on the first attempt when there is no refresh token to use.
        if (reply.statusCode == 401)
            co_return unauthorizedEnding(snapshot, true);
        auto link = co_await acceptShareReply(reply, jobId, generation);
        co_return link;
    }
}

QCoro::Task<Result<APIClient::DataResponse, APIError>> APIClient::sendShareRequest(QNetworkAccessManager *session,
                                                                                   QString accessToken,
                                                                                   QJsonObject body)
{
    QNetworkRequest request(jobSharingEndpoint());
    request.setTransferTimeout(60'000);
    // Manual cookie handling and the cache attributes repeat the session's rules on the request
    // itself, so neither stored cookies nor a cached answer can take part.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Cache-Control", "no-store");
    setPelloraClientHeaders(request);

    std::unique_ptr<QNetworkReply, DeleteLater> reply(session->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    // A transfer timeout starts over whenever data moves, so this timer bounds the whole exchange
    // at 30 seconds. The reply is its context object, so the timer does nothing once the reply is
    // gone.
    QTimer::singleShot(30'000, reply.get(), [r = reply.get()] { r->abort(); });
    co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The status is tested before the error because Qt also reports an error for answers such as
    // 401. Only a reply without any HTTP status counts as a transport failure.
    if (!status.isValid()) {
        if (reply->error() != QNetworkReply::NoError)
            co_return APIError::transport(int(reply->error()), reply->errorString());
        co_return APIError::invalidResponse();
    }
    co_return DataResponse{reply->readAll(), status.toInt(), reply->rawHeaderPairs()};
}

QCoro::Task<Result<JobSharingLink, APIError>> APIClient::acceptShareReply(DataResponse reply, qint64 jobId,
                                                                          Generation generation)
{
    // Looked at first, so an access denial is reported as such and not as a plain server error.
    if (auto denied = pelloraAccessError(reply.body, reply.statusCode))
        co_return *denied;
    // The session follows no redirect, so a 302 ends here as a server error too.
    if (reply.statusCode < 200 || reply.statusCode > 299)
        co_return APIError::serverError(reply.statusCode);
    auto decoded = Json::decode<JobSharingLink>(reply.body);
    if (!decoded.ok())
        co_return APIError::decodingError(decoded.error().message);
    // A link that decodes well is still refused if it does not validate against the job that was
    // asked for.
    const auto valid = decoded.value().validate(jobId);
    if (!valid.ok())
        co_return APIError::decodingError(valid.error());
    if (!isCurrent(generation))
        co_return APIError::stale();
    co_return decoded.value();
}

// Only a refused refresh token ends the session. A refresh that failed on the way (no
// connection, a 5xx, maintenance) keeps the user signed in and reports that failure.
QCoro::Task<Outcome<APIError>> APIClient::refreshJobSharingCredentials(AuthenticationSessionSnapshot snapshot)
{
    QPointer<APIClient> self(this);
    const auto refreshed = co_await refreshAccessTokenIfNeeded(snapshot);
    if (!self)
        co_return APIError::stale();
    if (refreshed.ok())
        co_return Done{};
    // Must come before the Unauthorized test: a refusal that belongs to a replaced session must
    // not end the one that took its place.
    if (refreshed.error().isStale() || !isCurrent(snapshot.generation))
        co_return APIError::stale();
    if (refreshed.error().is(APIError::Kind::Unauthorized))
        co_return unauthorizedEnding(snapshot, true);
    co_return refreshed.error();
}
