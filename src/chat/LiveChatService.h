#pragma once

#include "chat/ChatService.h"

#include <QPointer>

class APIClient;

// The chat service over the REST client. Adds no retries, caching or error mapping of its
// own: everything a caller sees comes from the client's chat calls. Every call after the
// client is gone fails as stale.
class LiveChatService final : public ChatService
{
public:
    explicit LiveChatService(APIClient &api, ChatStreamTransport::Limits limits = {});

    QCoro::AsyncGenerator<ChatStreamStep> stream(QString message, std::optional<qint64> sessionId,
                                                 std::optional<QString> contextPreamble, QString clientTurnId,
                                                 CancellationToken cancel) override;
    QCoro::Task<Result<QList<ChatSessionSummary>, APIError>> listSessions() override;
    QCoro::Task<Result<ChatSessionDetail, APIError>> sessionDetail(qint64 id) override;
    QCoro::Task<Outcome<APIError>> deleteSession(qint64 id) override;
    QCoro::Task<Result<ChatConfirmOutcome, APIError>> confirm(QString actionId) override;

private:
    QPointer<APIClient> m_api;
    ChatStreamTransport::Limits m_limits;
};
