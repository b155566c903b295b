#include "net/APIClient.h"

#include "core/ApplicationInfo.h"
#include "net/APIErrorEnvelope.h"
#include "net/Connectivity.h"
#include "core/ClientPlatform.h"
#include "net/MaintenanceDetection.h"
#include "net/OneShotRequestBody.h"
#include "net/PelloraAccessCode.h"
#include "net/ReplyGuard.h"
#include "core/Clock.h"

#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QUuid>

// The request road: building, sending, and reading the answer. It writes no log lines;
// failures reach the caller as errors and failed replies are recorded as "api_error".

namespace {

constexpr int defaultRequestTimeoutMs = 60'000;

QByteArray newRequestId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toLatin1(); }

std::optional<QString> headerText(const QNetworkReply &reply, const char *name)
{
    if (!reply.hasRawHeader(name))
        return std::nullopt;
    return QString::fromUtf8(reply.rawHeader(name));
}

bool isSuccess(int status) { return status >= 200 && status <= 299; }

// A reply deleted unfinished (its session dies with the client, or outlives it) never
// resumes the coroutine awaiting it, whose frames would leak. Aborting it once the
// client's QPointers are null finishes it, and the awaiting code returns as stale.
void endWithClient(const APIClient *client, QNetworkReply *reply)
{
    QObject::connect(client, &QObject::destroyed, reply, [reply] { abortUnfinished(reply); });
}

// The HTTP status, or nothing when the reply never got one.
std::optional<int> httpStatus(const QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? std::optional(status.toInt()) : std::nullopt;
}

// The reply's failure, once the caller's cancellation, the size limit and the client's end
// have been told apart. Both time limits end a reply by aborting it (Qt's transfer timeout as
// well as the whole-exchange timer of send()), which Qt reports as "Operation canceled": what
// is left cancelled here ran out of time, and is told as a timeout, which callers treat as a
// failure that may pass rather than as something the user stopped.
APIError transportError(const QNetworkReply &reply)
{
    // A request sent once whose connection dropped ends as "content resend" (Qt could not
    // send it again); for the caller that is a lost connection like any other.
    if (reply.error() == QNetworkReply::ContentReSendError)
        return APIError::transport(int(QNetworkReply::RemoteHostClosedError),
                                   QStringLiteral("The network connection was lost before the server answered."));
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return APIError::transport(int(QNetworkReply::TimeoutError), QStringLiteral("The request timed out."));
    return APIError::transport(int(reply.error()), reply.errorString());
}

APIError cancelledRequestError()
{
    return APIError::transport(int(QNetworkReply::OperationCanceledError), QStringLiteral("Operation canceled"));
}

// GET, HEAD and OPTIONS change nothing on the server, so a repeat by the network layer is harmless.
bool isIdempotent(const QString &method)
{
    const QString verb = method.toUpper();
    return verb == u"GET" || verb == u"HEAD" || verb == u"OPTIONS";
}

bool requestCancelled(const std::optional<CancellationToken> &cancel) { return cancel && cancel->isCancelled(); }

bool sendsOnce(const APIClient::RequestOptions &options) { return options.sendOnce || !isIdempotent(options.method); }

// Whether the request went out whole. The network can fail after that (a link lost while
// the answer is awaited), when the server may already have acted on a mutation: such a
// request is not sent again on the app's own.
std::shared_ptr<bool> watchRequestWritten(QNetworkReply *reply)
{
    auto written = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [written] { *written = true; });
    return written;
}

// Aborts the reply once its announced or received size passes `limit`; the flag tells the
// caller that this, not the network, ended it.
std::shared_ptr<bool> limitResponseSize(QNetworkReply *reply, std::optional<qint64> limit)
{
    auto oversized = std::make_shared<bool>(false);
    if (!limit)
        return oversized;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, oversized, max = *limit](qint64 received, qint64 total) {
                         if (*oversized || (received <= max && total <= max))
                             return;
                         *oversized = true;
                         reply->abort();
                     });
    return oversized;
}

} // namespace

QUrl APIClient::requestURL(const QString &endpoint) const
{
    const QUrl url(m_baseURL + endpoint, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    // Tokens travel only over TLS; plain http is allowed for loopback test servers alone.
    const bool allowed = url.scheme() == u"https" || (url.scheme() == u"http" && ApplicationInfo::isLoopback(url));
    return allowed ? url : QUrl();
}

void APIClient::setPelloraClientHeaders(QNetworkRequest &request)
{
    request.setRawHeader("X-Pellora-Client", ClientPlatform::platform().toUtf8());
    if (const QString version = ApplicationInfo::version(); !version.isEmpty())
        request.setRawHeader("X-Pellora-Version", version.toUtf8());
    if (const QString build = ApplicationInfo::build(); !build.isEmpty())
        request.setRawHeader("X-Pellora-Build", build.toUtf8());
    request.setRawHeader("X-Pellora-Capabilities", ClientPlatform::capabilities().toUtf8());
}

QNetworkReply *APIClient::send(QNetworkAccessManager *session, const QNetworkRequest &request, const QString &method,
                               const std::optional<QByteArray> &body, bool once)
{
    QNetworkRequest bounded = request;
    // The stricter of the request's and the session's timeout applies.
    const int sessionTimeout = session->transferTimeout();
    if (sessionTimeout > 0 && (bounded.transferTimeout() <= 0 || sessionTimeout < bounded.transferTimeout()))
        bounded.setTransferTimeout(sessionTimeout);
    QNetworkReply *reply = nullptr;
    if (once || !isIdempotent(method)) {
        // Qt resends a written request when a kept-alive connection drops before the answer,
        // even a POST, with the same request id; the server may already have acted on it. A
        // body that cannot be rewound (an empty one for a bodiless DELETE) makes that resend
        // fail instead, so a dropped answer reaches the caller as one transport failure and
        // only the app decides to try again, with a new id. The connection is not kept.
        const QByteArray data = body.value_or(QByteArray());
        bounded.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        bounded.setHeader(QNetworkRequest::ContentLengthHeader, data.size());
        bounded.setRawHeader("Connection", "close");
        auto *device = new OneShotRequestBody(data);
        reply = session->sendCustomRequest(bounded, method.toLatin1(), device);
        device->setParent(reply);
    } else {
        reply = body ? session->sendCustomRequest(bounded, method.toLatin1(), *body)
                     : session->sendCustomRequest(bounded, method.toLatin1());
    }
    const int resourceTimeout = resourceTimeoutMs(session);
    if (resourceTimeout > 0)
        QTimer::singleShot(resourceTimeout, reply, [reply] { abortUnfinished(reply); });
    endWithClient(this, reply);
    return reply;
}

std::optional<APIError> APIClient::pelloraAccessError(const QByteArray &body, int status)
{
    if (isSuccess(status))
        return std::nullopt;
    const auto envelope = APIErrorEnvelope::decode(body);
    if (!envelope || !envelope->code)
        return std::nullopt;
    const QString code = PelloraAccessCode::normalized(*envelope->code);
    if (!PelloraAccessCode::knownCodes().contains(code))
        return std::nullopt;
    const QString message = envelope->error.value_or(
        envelope->message.value_or(QStringLiteral("Pellora access could not be verified.")));
    return APIError::pelloraAccess(code, message, status);
}

void APIClient::reportMaintenance(const MaintenanceNotice &notice)
{
    // Stamped before the hop, so the store can order it against a later clear.
    const QDateTime observedAt = Clock::shared().now();
    QPointer<APIClient> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, notice, observedAt] {
            if (self)
                emit self->maintenanceObserved(notice, observedAt);
        },
        Qt::QueuedConnection);
}

APIError APIClient::classifyFailedReply(int status, const QByteArray &body, const QNetworkReply &reply)
{
    const auto requestIdHeader = headerText(reply, "X-Request-Id");
    const auto envelope = APIErrorEnvelope::decode(body);
    const std::optional<QString> message = envelope ? envelope->serverMessage() : std::nullopt;
    const std::optional<QString> requestId = envelope && envelope->requestId ? envelope->requestId : requestIdHeader;

    if (auto notice = MaintenanceDetection::normalize(body, headerText(reply, "Retry-After"),
                                                      headerText(reply, "X-Pellora-Maintenance"),
                                                      headerText(reply, "X-Maintenance-Mode"))) {
        reportMaintenance(*notice);
        return APIError::maintenance(*notice, requestId);
    }
    if (envelope && envelope->code == QStringLiteral("MONTHLY_ACTION_LIMIT_REACHED")) {
        return APIError::monthlyActionLimit(
            ConnectionActionMonthlyLimit(message, envelope->actionType, envelope->monthlyLimit,
                                         envelope->baseMonthlyLimit, envelope->bonusActions,
                                         envelope->bonusActionsAvailable, envelope->monthlyUsed, envelope->resetAt,
                                         envelope->survey),
            requestId);
    }
    return APIError::serverErrorDetailed(status, message, requestId);
}

APIError APIClient::failedReply(const QString &endpoint, const QString &method, int status, const QByteArray &body,
                                const QNetworkReply &reply, Generation generation)
{
    const APIError error = classifyFailedReply(status, body, reply);
    if (!isCurrent(generation))
        return APIError::stale();
    emit failedReplyRecorded({{"endpoint", endpoint},
                              {"status_code", status},
                              {"method", method},
                              {"request_id", error.requestId().value_or(QString())},
                              {"error_code", error.serverCode().value_or(QString())},
                              {"error_message", error.serverMessage().value_or(QString())}});
    return error;
}

APIError APIClient::unauthorizedEnding(const AuthenticationSessionSnapshot &snapshot, bool clearTokens)
{
    if (clearTokens && !clearTokensIfCurrent(snapshot, true).ok())
        return APIError::stale();
    return APIError::unauthorized();
}

// How a call ends when the refresh after its 401 failed: stale when the session moved on,
// signed out when the server refused the refresh (any 4xx, or an answer without both
// tokens). A refresh that never got a usable answer (no connection, a 5xx, maintenance)
// keeps the user signed in and reports its own error, so that the call can be tried again:
// an outage or a dropped connection must not sign every user out.
APIError APIClient::refreshFailureEnding(const APIError &error, const AuthenticationSessionSnapshot &first,
                                         bool clearTokens)
{
    if (error.isStale() || !isCurrent(first.generation))
        return APIError::stale();
    if (error.is(APIError::Kind::Unauthorized))
        return unauthorizedEnding(first, clearTokens);
    return error;
}

// The one road of every pipeline call: headers and bearer token, one send, the session
// check, the access gate, one refresh and repeat after a 401, and the failure record.
QCoro::Task<Result<APIClient::RawSuccess, APIError>> APIClient::perform(QString endpoint, RequestOptions options,
                                                                        RoadOptions road)
{
    QPointer<APIClient> self(this);
    const QUrl url = requestURL(endpoint);
    if (url.isEmpty())
        co_return APIError::invalidURL();
    QNetworkRequest request(url);
    request.setTransferTimeout(options.timeoutOverrideMs.value_or(defaultRequestTimeoutMs));
    if (options.cachePolicy)
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, *options.cachePolicy);
    if (options.rawBody)
        request.setRawHeader("Content-Type", options.rawBody->contentType);
    else if (options.body || road.contentTypeWithoutBody)
        request.setRawHeader("Content-Type", "application/json");
    const QByteArray requestId = newRequestId();
    request.setRawHeader("X-Request-Id", requestId);
    setPelloraClientHeaders(request);

    const AuthenticationSessionSnapshot snapshot = authSessionSnapshot();
    if (options.requiredAuthGeneration && *options.requiredAuthGeneration != snapshot.generation)
        co_return APIError::stale();
    if (options.includeAuthorization && snapshot.accessToken)
        request.setRawHeader("Authorization", "Bearer " + snapshot.accessToken->toUtf8());
    for (const auto &[name, value] : options.additionalHeaders)
        request.setRawHeader(name, value);
    std::optional<QByteArray> body;
    if (options.rawBody)
        body = options.rawBody->bytes;
    else if (options.body)
        body = QJsonDocument(*options.body).toJson(QJsonDocument::Compact);

    if (requestCancelled(options.cancel))
        co_return cancelledRequestError();
    QNetworkAccessManager *session = options.urlSession ? options.urlSession : m_session;
    ReplyGuard reply(send(session, request, options.method, body, options.sendOnce));
    QNetworkReply *pending = reply.get();
    if (options.cancel)
        QObject::connect(options.cancel->notifier(), &CancellationNotifier::cancelled, pending,
                         [pending] { abortUnfinished(pending); });
    if (options.uploadProgress) {
        // Qt closes every upload with a report of (0, 0), which would send a progress bar back
        // to the start; only reports of a known size are passed on.
        QObject::connect(pending, &QNetworkReply::uploadProgress, pending,
                         [report = options.uploadProgress](qint64 sent, qint64 total) {
                             if (total > 0)
                                 report(sent, total);
                         });
    }
    const auto oversized = limitResponseSize(pending, options.maxResponseBytes);
    const auto written = watchRequestWritten(pending);
    co_await pending;
    if (!self)
        co_return APIError::stale();
    if (requestCancelled(options.cancel))
        co_return cancelledRequestError();
    if (*oversized)
        co_return APIError::invalidResponse();
    const std::optional<int> status = httpStatus(*reply);
    // A body cut short is no answer: a truncated 200 would pass for a success (a broken file)
    // or fail to decode as if the server had sent nonsense.
    if (reply->error() != QNetworkReply::NoError && (!status || failedInTransit(*reply))) {
        if (!road.waitedForNetwork && Connectivity::foundNoNetwork(reply->error())
            && (!*written || !sendsOnce(options))) {
            // The repeat belongs to this call's sign-in: after a sign-out (or another sign-in)
            // while offline it ends as stale instead of going out under the new state.
            options.requiredAuthGeneration = snapshot.generation;
            auto repeatTask = repeatWhenOnline(endpoint, options, road, session);
            auto repeated = co_await repeatTask;
            if (repeated)
                co_return *repeated;
            if (!self)
                co_return APIError::stale();
        }
        co_return transportError(*reply);
    }

    const QByteArray data = reply->readAll();
    if (!isCurrent(snapshot.generation))
        co_return APIError::stale();
    if (!status)
        co_return APIError::invalidResponse();
    if (auto denied = pelloraAccessError(data, *status))
        co_return *denied;
    if (*status == 401) {
        if (options.retryOnUnauthorized && snapshot.refreshToken) {
            options.urlSession = session;
            auto repeatTask = refreshAndRepeat(endpoint, options, road, snapshot);
            auto repeated = co_await repeatTask;
            co_return repeated;
        }
        co_return unauthorizedEnding(snapshot, options.clearTokensOnUnauthorized);
    }
    if (isSuccess(*status) || road.acceptedStatusCodes.contains(*status)) {
        const auto echoed = headerText(*reply, "X-Request-Id");
        co_return RawSuccess{data, *status, reply->rawHeaderPairs(),
                             echoed ? echoed : std::optional(QString::fromLatin1(requestId)), snapshot.generation};
    }
    co_return failedReply(endpoint, options.method, *status, data, *reply, snapshot.generation);
}

// After a 401: one shared refresh, then one repeat. A refused refresh ends the session; a
// refresh that failed on the way (network, 5xx, maintenance) keeps it and reports that
// failure, so the call can be tried again. The repeat's outcome is the call's outcome: its
// failure reaches the caller in its own words (a 500 after a refresh shows as that 500,
// never dropped as if the session had moved).
QCoro::Task<Result<APIClient::RawSuccess, APIError>> APIClient::refreshAndRepeat(QString endpoint,
                                                                                RequestOptions options,
                                                                                RoadOptions road,
                                                                                AuthenticationSessionSnapshot first)
{
    QPointer<APIClient> self(this);
    if (!isCurrent(first.generation))
        co_return APIError::stale();
    auto refreshTask = refreshAccessTokenIfNeeded(first);
    const Outcome<APIError> refreshed = co_await refreshTask;
    if (!self)
        co_return APIError::stale();
    if (!refreshed.ok())
        co_return refreshFailureEnding(refreshed.error(), first, options.clearTokensOnUnauthorized);
    options.retryOnUnauthorized = false;
    options.requiredAuthGeneration = first.generation;
    auto repeatTask = perform(endpoint, options, road);
    auto repeated = co_await repeatTask;
    co_return repeated;
}

// A request that found no network on a session that waits for one: sent again, with a new
// request id, once the machine is back online (a mutation only when it never went out
// whole, so that nothing of it can have reached the server). None
// when the session does not wait, the network stays away past its time, or the call ends.
QCoro::Task<std::optional<Result<APIClient::RawSuccess, APIError>>>
APIClient::repeatWhenOnline(QString endpoint, RequestOptions options, RoadOptions road, QNetworkAccessManager *session)
{
    QPointer<APIClient> self(this);
    const CancellationToken cancel = options.cancel.value_or(CancellationToken::none());
    const QUrl url = requestURL(endpoint);
    auto backTask = Connectivity::waitForNetwork(Connectivity::of(*this), session, url, cancel);
    const bool back = co_await backTask;
    if (!self || !back)
        co_return std::nullopt;
    options.urlSession = session;
    road.waitedForNetwork = true;
    auto repeatTask = perform(endpoint, options, road);
    auto repeated = co_await repeatTask;
    co_return repeated;
}

QByteArray APIClient::DataResponse::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Raw data: the same road without a body's content type unless there is a body, and with
// the caller's extra accepted statuses; the reply comes back undecoded.
QCoro::Task<Result<APIClient::DataResponse, APIError>> APIClient::makeDataRequest(QString endpoint,
                                                                                 DataRequestOptions options)
{
    QPointer<APIClient> self(this);
    RequestOptions request;
    request.method = options.method;
    request.body = options.body;
    request.retryOnUnauthorized = options.retryOnUnauthorized;
    request.clearTokensOnUnauthorized = options.clearTokensOnUnauthorized;
    request.requiredAuthGeneration = options.requiredAuthGeneration;
    request.maxResponseBytes = options.maxResponseBytes;
    RoadOptions road;
    road.acceptedStatusCodes = options.acceptedStatusCodes;
    road.contentTypeWithoutBody = false;
    auto callTask = perform(std::move(endpoint), std::move(request), std::move(road));
    auto answer = co_await callTask;
    if (!self)
        co_return APIError::stale();
    if (!answer.ok())
        co_return answer.error();
    co_return DataResponse{answer.value().body, answer.value().statusCode, answer.value().headers};
}

QCoro::Task<Result<std::optional<MaintenanceNotice>, APIError>> APIClient::fetchMaintenanceStatus()
{
    QPointer<APIClient> self(this);
    const QUrl url = requestURL(QStringLiteral("/api/maintenance-status"));
    if (url.isEmpty())
        co_return APIError::invalidURL();
    ReplyGuard reply(m_session->get(QNetworkRequest(url)));
    endWithClient(this, reply.get());
    QNetworkReply *pending = reply.get();
    co_await pending;
    if (!self)
        co_return APIError::stale();
    const std::optional<int> status = httpStatus(*reply);
    if (reply->error() != QNetworkReply::NoError && (!status || failedInTransit(*reply)))
        co_return transportError(*reply);
    if (!status)
        co_return APIError::invalidResponse();
    const QByteArray data = reply->readAll();
    if (isSuccess(*status))
        co_return MaintenanceDetection::normalize(data, headerText(*reply, "Retry-After"), std::nullopt, std::nullopt,
                                                  true);
    if (auto notice = MaintenanceDetection::normalize(data, headerText(*reply, "Retry-After"),
                                                      headerText(*reply, "X-Pellora-Maintenance"),
                                                      headerText(*reply, "X-Maintenance-Mode")))
        co_return std::optional(*notice);
    co_return APIError::serverErrorDetailed(*status, std::nullopt, headerText(*reply, "X-Request-Id"));
}

QCoro::Task<std::optional<MaintenanceNotice>> APIClient::refreshMaintenanceStatus()
{
    QPointer<APIClient> self(this);
    auto fetchTask = fetchMaintenanceStatus();
    const auto fetched = co_await fetchTask;
    if (!self || !fetched.ok())
        co_return std::nullopt;
    const std::optional<MaintenanceNotice> notice = fetched.value();
    if (notice)
        emit maintenanceObserved(*notice, Clock::shared().now());
    else
        emit maintenanceEnded();
    co_return notice;
}
