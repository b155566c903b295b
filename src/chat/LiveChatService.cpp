/*
 * Forwards chat calls to the REST client through a guarded pointer, which turns null by itself
 * when the client is destroyed. The one-shot calls test it once, when called, and return either
 * the endpoint's task or one that gives the stale error. Streaming makes no such test here and
 * hands the bare pointer to the transport.
 */
#include "chat/LiveChatService.h"

#include "chat/ChatEndpoints.h"
#include "net/APIClient.h"

namespace {

// What every call gives once the client is gone.
template<typename T>
QCoro::Task<Result<T, APIError>> stale()
{
    // Being a coroutine, this delivers the error when awaited, just as an endpoint's task delivers
    // its result.
    co_return APIError::stale();
}

} // namespace

LiveChatService::LiveChatService(APIClient &api, ChatStreamTransport::Limits limits) : m_api(&api), m_limits(limits) {}

QCoro::AsyncGenerator<ChatStreamStep> LiveChatService::stream(QString message, std::optional<qint64> sessionId,
                                                              std::optional<QString> contextPreamble,
                                                              QString clientTurnId, CancellationToken cancel)
{
    // The generator returned is the transport's own; the strings are moved into the request.
    return ChatStreamTransport::stream(m_api.data(),
                                       ChatStreamRequest{std::move(message), sessionId, std::move(contextPreamble),
                                                         std::move(clientTurnId)},
                                       std::move(cancel), m_limits);
}

QCoro::Task<Result<QList<ChatSessionSummary>, APIError>> LiveChatService::listSessions()
{
    return m_api ? ChatEndpoints::chatSessions(*m_api) : stale<QList<ChatSessionSummary>>();
}

QCoro::Task<Result<ChatSessionDetail, APIError>> LiveChatService::sessionDetail(qint64 id)
{
    return m_api ? ChatEndpoints::chatSessionDetail(*m_api, id) : stale<ChatSessionDetail>();
}

QCoro::Task<Outcome<APIError>> LiveChatService::deleteSession(qint64 id)
{
    return m_api ? ChatEndpoints::deleteChatSession(*m_api, id) : stale<Done>();
}

QCoro::Task<Result<ChatConfirmOutcome, APIError>> LiveChatService::confirm(QString actionId)
{
    return m_api ? ChatEndpoints::confirmChatAction(*m_api, std::move(actionId)) : stale<ChatConfirmOutcome>();
}
