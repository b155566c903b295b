#include "chat/LiveChatService.h"

#include "chat/ChatEndpoints.h"
#include "net/APIClient.h"

LiveChatService::LiveChatService(APIClient &api, ChatStreamTransport::Limits limits) : m_api(&api), m_limits(limits) {}

QCoro::AsyncGenerator<ChatStreamStep> LiveChatService::stream(QString message, std::optional<qint64> sessionId,
                                                              std::optional<QString> contextPreamble,
                                                              QString clientTurnId, CancellationToken cancel)
{
    return ChatStreamTransport::stream(m_api.data(),
                                       ChatStreamRequest{std::move(message), sessionId, std::move(contextPreamble),
                                                         std::move(clientTurnId)},
                                       std::move(cancel), m_limits);
}

QCoro::Task<Result<QList<ChatSessionSummary>, APIError>> LiveChatService::listSessions()
{
    QPointer<APIClient> api = m_api;
    if (!api)
        co_return APIError::stale();
    auto listTask = ChatEndpoints::chatSessions(*api);
    auto sessions = co_await listTask;
    co_return sessions;
}

QCoro::Task<Result<ChatSessionDetail, APIError>> LiveChatService::sessionDetail(qint64 id)
{
    QPointer<APIClient> api = m_api;
    if (!api)
        co_return APIError::stale();
    auto detailTask = ChatEndpoints::chatSessionDetail(*api, id);
    auto detail = co_await detailTask;
    co_return detail;
}

QCoro::Task<Outcome<APIError>> LiveChatService::deleteSession(qint64 id)
{
    QPointer<APIClient> api = m_api;
    if (!api)
        co_return APIError::stale();
    auto deleteTask = ChatEndpoints::deleteChatSession(*api, id);
    auto deleted = co_await deleteTask;
    co_return deleted;
}

QCoro::Task<Result<ChatConfirmOutcome, APIError>> LiveChatService::confirm(QString actionId)
{
    QPointer<APIClient> api = m_api;
    if (!api)
        co_return APIError::stale();
    auto confirmTask = ChatEndpoints::confirmChatAction(*api, std::move(actionId));
    auto outcome = co_await confirmTask;
    co_return outcome;
}
