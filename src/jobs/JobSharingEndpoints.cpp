#include "jobs/JobSharingEndpoints.h"

#include "net/ReplyGuard.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTimer>

namespace JobSharingEndpoints {

// Job share links. They leave the request pipeline: each call has its own cookie-less,
// cache-less session that follows no redirect, and handles an expired token itself.

namespace {

constexpr qint64 maxShareReplyBytes = 8192;

// Replies and sessions are released from the event loop: a coroutine resumes inside the
// reply's finished signal, where deleting either at once is not safe.
struct DeleteLater
{
    void operator()(QObject *object) const { object->deleteLater(); }
};
using ShareSession = std::unique_ptr<QNetworkAccessManager, DeleteLater>;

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
    session->setCookieJar(new RefusingCookieJar(session.get()));
    session->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    session->setTransferTimeout(20'000);
    return session;
}

bool isValidOperationKey(qint64 jobId, const QString &operationKey)
{
    const QString prefix = QString::number(jobId) + u'.';
    if (!operationKey.startsWith(prefix))
        return false;
    const QString rest = operationKey.mid(prefix.size());
    return rest.size() == 36 && !QUuid::fromString(rest).isNull();
}

// A reply body read up to one byte past the limit; passing it aborts the reply.
struct BoundedBody
{
    QByteArray data;
    bool overLimit = false;

    void takeFrom(QNetworkReply &reply)
    {
        // An aborted reply is closed: nothing more to read.
        if (overLimit || !reply.isOpen())
            return;
        data += reply.read(maxShareReplyBytes + 1 - data.size());
        if (data.size() > maxShareReplyBytes) {
            overLimit = true;
            reply.abort();
        }
    }
};

// Where a test points share links: a loopback server whose origin is the client's base URL.
struct TestEndpoint
{
    QUrl url;
};

} // namespace

QCoro::Task<Result<APIClient::DataResponse, APIError>> sendShareRequest(APIClient &api, QNetworkAccessManager *session,
                                                                       QString accessToken, QJsonObject body);
QCoro::Task<Result<JobSharingLink, APIError>> acceptShareReply(APIClient &api, APIClient::DataResponse reply, qint64 jobId,
                                                               APIClient::Generation generation);
QCoro::Task<Outcome<APIError>> refreshJobSharingCredentials(APIClient &api, AuthenticationSessionSnapshot snapshot);

bool jobSharingEnabled() { return jobSharingEnabled(APIClient::configuredBaseURL()); }

bool jobSharingEnabled(const QString &baseURL)
{
    const QUrl url(baseURL, QUrl::StrictMode);
    const QUrl origin(APIClient::builtInOrigin());
    // QUrl folds the scheme to lower case; an upper-case one is not the origin.
    return url.isValid() && baseURL.startsWith(QStringLiteral("https://")) && url.host() == origin.host() && url.port() == -1
        && url.userName().isEmpty() && url.password().isEmpty() && !url.hasQuery() && !url.hasFragment()
        && (url.path().isEmpty() || url.path() == u"/");
}

QUrl jobSharingEndpoint(APIClient &api)
{
    return api.attachment<TestEndpoint>().url.isEmpty()
        ? QUrl(APIClient::builtInOrigin() + QStringLiteral("/api/sharing/native-links"))
        : api.attachment<TestEndpoint>().url;
}

bool jobSharingAvailable(APIClient &api)
{
    if (api.attachment<TestEndpoint>().url.isEmpty())
        return jobSharingEnabled(api.baseURL());
    return QUrl(api.baseURL()).adjusted(QUrl::RemovePath) == api.attachment<TestEndpoint>().url.adjusted(QUrl::RemovePath);
}

void setJobSharingEndpointForTesting(APIClient &api, const QUrl &endpoint) { api.attachment<TestEndpoint>().url = endpoint; }

QCoro::Task<Result<JobSharingLink, APIError>> createJobShareLink(APIClient &api, qint64 jobId, QString operationKey)
{
    QPointer<APIClient> self(&api);
    if (jobId <= 0 || !isValidOperationKey(jobId, operationKey) || !jobSharingAvailable(api))
        co_return APIError::invalidResponse();
    const APIClient::Generation generation = api.authSessionSnapshot().generation;
    const auto session = makeShareSession();
    const QJsonObject body{{QStringLiteral("jobId"), double(jobId)}, {QStringLiteral("operationKey"), operationKey}};

    bool mayRepeat = true;
    for (;;) {
        const AuthenticationSessionSnapshot snapshot = api.authSessionSnapshot();
        if (snapshot.generation != generation)
            co_return APIError::stale();
        if (!snapshot.accessToken || snapshot.accessToken->isEmpty())
            co_return APIError::unauthorized();
        auto sendTask = sendShareRequest(api, session.get(), *snapshot.accessToken, body);
        auto attempt = co_await sendTask;
        if (!self)
            co_return APIError::stale();
        if (!api.isCurrent(generation))
            co_return APIError::stale();
        if (!attempt.ok())
            co_return attempt.error();
        const APIClient::DataResponse &reply = attempt.value();
        if (reply.body.size() > maxShareReplyBytes)
            co_return APIError::invalidResponse();
        if (reply.statusCode == 401 && mayRepeat && snapshot.refreshToken) {
            mayRepeat = false;
            auto refreshTask = refreshJobSharingCredentials(api, snapshot);
            const auto refreshed = co_await refreshTask;
            if (!self)
                co_return APIError::stale();
            if (!refreshed.ok())
                co_return refreshed.error();
            continue;
        }
        if (reply.statusCode == 401)
            co_return api.unauthorizedEnding(snapshot, true);
        auto acceptTask = acceptShareReply(api, reply, jobId, generation);
        auto link = co_await acceptTask;
        co_return link;
    }
}

QCoro::Task<Result<APIClient::DataResponse, APIError>> sendShareRequest(APIClient &api, QNetworkAccessManager *session,
                                                                                   QString accessToken,
                                                                                   QJsonObject body)
{
    QNetworkRequest request(jobSharingEndpoint(api));
    request.setTransferTimeout(60'000);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Cache-Control", "no-store");
    APIClient::setPelloraClientHeaders(request);

    std::unique_ptr<QNetworkReply, DeleteLater> reply(session->post(request, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    QTimer::singleShot(30'000, reply.get(), [r = reply.get()] { abortUnfinished(r); });
    // As with the client's own requests: a reply still pending when the client goes is
    // aborted, so the awaiting frames end as stale instead of outliving it.
    QObject::connect(&api, &QObject::destroyed, reply.get(), [r = reply.get()] { abortUnfinished(r); });
    // The body is taken as it arrives and the reply aborted once it passes the limit, so
    // an oversized answer is never read whole.
    const auto received = std::make_shared<BoundedBody>();
    reply->setReadBufferSize(maxShareReplyBytes + 1);
    QObject::connect(reply.get(), &QIODevice::readyRead, reply.get(),
                     [r = reply.get(), received] { received->takeFrom(*r); });
    QNetworkReply *pending = reply.get();
    co_await pending;
    received->takeFrom(*reply);
    if (received->overLimit)
        co_return APIError::invalidResponse();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (reply->error() != QNetworkReply::NoError)
            co_return APIError::transport(int(reply->error()), reply->errorString());
        co_return APIError::invalidResponse();
    }
    co_return APIClient::DataResponse{received->data, status.toInt(), reply->rawHeaderPairs()};
}

QCoro::Task<Result<JobSharingLink, APIError>> acceptShareReply(APIClient &api, APIClient::DataResponse reply, qint64 jobId,
                                                                          APIClient::Generation generation)
{
    if (auto denied = APIClient::pelloraAccessError(reply.body, reply.statusCode))
        co_return *denied;
    if (reply.statusCode < 200 || reply.statusCode > 299)
        co_return APIError::serverError(reply.statusCode);
    auto decoded = Json::decode<JobSharingLink>(reply.body);
    if (!decoded.ok())
        co_return APIError::decodingError(decoded.error().message);
    // A link nobody should be sent to is an invalid response, not a decoding failure.
    const auto valid = decoded.value().validateShareFormat(jobId);
    if (!valid.ok())
        co_return APIError::invalidResponse();
    if (!api.isCurrent(generation))
        co_return APIError::stale();
    co_return decoded.value();
}

// Only a refused refresh token ends the session. A refresh that failed on the way (no
// connection, a 5xx, maintenance) keeps the user signed in and reports that failure.
QCoro::Task<Outcome<APIError>> refreshJobSharingCredentials(APIClient &api, AuthenticationSessionSnapshot snapshot)
{
    QPointer<APIClient> self(&api);
    auto refreshTask = api.refreshAccessTokenIfNeeded(snapshot);
    const auto refreshed = co_await refreshTask;
    if (!self)
        co_return APIError::stale();
    if (refreshed.ok())
        co_return Done{};
    if (refreshed.error().isStale() || !api.isCurrent(snapshot.generation))
        co_return APIError::stale();
    if (refreshed.error().is(APIError::Kind::Unauthorized))
        co_return api.unauthorizedEnding(snapshot, true);
    co_return refreshed.error();
}

} // namespace JobSharingEndpoints
