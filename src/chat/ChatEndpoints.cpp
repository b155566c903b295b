/*
 * Makes the chat calls for stored sessions and for confirming an action. The session calls hand
 * their request to APIClient and pass on its result or error. confirmChatAction() instead builds
 * and sends its own request, because it needs the raw HTTP status, and so handles token refresh
 * and sign-in changes itself.
 */
#include "chat/ChatEndpoints.h"

#include "chat/ChatRequests.h"
#include "core/UrlBuilder.h"
#include "net/APIClient.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>

namespace ChatEndpoints {

namespace {

constexpr int confirmTimeoutMs = 60'000;

QString sessionPath(qint64 id) { return QStringLiteral("/api/chat/sessions/") + QString::number(id); }

QNetworkRequest confirmRequest(const QUrl &url, const QNetworkAccessManager &session)
{
    QNetworkRequest request(url);
    const int sessionTimeout = session.transferTimeout();
    // A transfer timeout of 0 means no limit in Qt, so it becomes 60000 ms. A session limit of
    // 30000 is kept, and 90000 is cut to 60000.
    request.setTransferTimeout(sessionTimeout > 0 ? std::min(sessionTimeout, confirmTimeoutMs) : confirmTimeoutMs);
    request.setRawHeader("X-Request-Id", ChatRequests::newRequestId());
    APIClient::setPelloraClientHeaders(request);
    return request;
}

} // namespace

QCoro::Task<Result<QList<ChatSessionSummary>, APIError>> chatSessions(APIClient &api)
{
    auto listTask = api.makeRequest<ChatSessionsEnvelope>(QStringLiteral("/api/chat/sessions"));
    auto envelope = co_await listTask;
    if (!envelope.ok())
        co_return envelope.error();
    co_return envelope.value().sessions;
}

QCoro::Task<Result<ChatSessionDetail, APIError>> chatSessionDetail(APIClient &api, qint64 id)
{
    auto detailTask = api.makeRequest<ChatSessionDetail>(sessionPath(id));
    auto detail = co_await detailTask;
    co_return detail;
}

QCoro::Task<Outcome<APIError>> deleteChatSession(APIClient &api, qint64 id)
{
    APIClient::DataRequestOptions options;
    options.method = QStringLiteral("DELETE");
    auto deleteTask = api.makeDataRequest(sessionPath(id), options);
    auto answer = co_await deleteTask;
    if (!answer.ok())
        co_return answer.error();
    co_return Done{};
}

bool isValidActionId(const QString &actionId)
{
    constexpr qsizetype longest = 128;
    return !actionId.isEmpty() && actionId.size() <= longest && actionId != u"." && actionId != u"..";
}

QCoro::Task<Result<ChatConfirmOutcome, APIError>> confirmChatAction(APIClient &client, QString actionId)
{
    if (!isValidActionId(actionId))
        co_return ChatConfirmOutcome::Failed;
    // The client may be destroyed during a wait, so it is checked again after each one.
    QPointer<APIClient> api(&client);
    api->reconcileCachedAuthWithSharedState();
    // Fixed for the whole call: the action must not be confirmed under another sign-in than the
    // one that started it.
    const AuthenticationSessionGeneration generation = api->authSessionSnapshot().generation;
    const QString path = QStringLiteral("/api/chat/confirm/") + QString::fromLatin1(UrlBuilder::encodeSegment(actionId));
    bool allowRefresh = true;
    while (true) {
        const QUrl url = ChatRequests::url(*api, path);
        if (url.isEmpty())
            co_return APIError::invalidURL();
        QNetworkRequest request = confirmRequest(url, *api->session());
        api->reconcileCachedAuthWithSharedState();
        // The generation check and the token use the same snapshot, so the token sent belongs to
        // the sign-in just checked.
        const AuthenticationSessionSnapshot snapshot = api->authSessionSnapshot();
        if (snapshot.generation != generation)
            co_return APIError::stale();
        if (snapshot.accessToken)
            request.setRawHeader("Authorization", "Bearer " + snapshot.accessToken->toUtf8());

        ChatRequests::OwnedReply reply(ChatRequests::sendOnce(*api->session(), request, "POST", QByteArray()));
        QNetworkReply *pending = reply.get();
        co_await pending;
        if (!api || !reply.get())
            co_return APIError::stale();
        const QVariant statusAttribute = reply.get()->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Qt also sets an error for HTTP statuses such as 404 or 410. Only an error without a
        // status is a transport failure; the others go on to be mapped to outcomes.
        if (!statusAttribute.isValid() && reply.get()->error() != QNetworkReply::NoError)
            co_return APIError::transport(int(reply.get()->error()), reply.get()->errorString());
        api->reconcileCachedAuthWithSharedState();
        if (!api->isCurrent(generation))
            co_return APIError::stale();
        if (!statusAttribute.isValid())
            co_return APIError::invalidResponse();
        const int status = statusAttribute.toInt();

        if (status == 401 && allowRefresh && snapshot.refreshToken) {
            auto refreshTask = api->refreshAccessTokenIfNeeded(snapshot);
            const Outcome<APIError> refreshed = co_await refreshTask;
            if (!api)
                co_return APIError::stale();
            if (refreshed.ok()) {
                // The next pass builds a new request with a fresh snapshot, and so with the new
                // token. A second 401 skips this branch and ends as failed, which keeps the loop
                // to two requests.
                allowRefresh = false;
                continue;
            }
            if (refreshed.error().isStale())
                co_return APIError::stale();
            co_return ChatConfirmOutcome::Failed;
        }
        api->reconcileCachedAuthWithSharedState();
        if (!api->isCurrent(generation))
            co_return APIError::stale();
        co_return ChatConfirmOutcomes::fromStatus(status);
    }
}

} // namespace ChatEndpoints
