#pragma once

#include "chat/ChatService.h"

// A chat service that is never reached: for screens whose conversation state is set
// directly, as the reducer would set it. Every call fails or ends at once.
class IdleChatService final : public ChatService
{
public:
    QCoro::AsyncGenerator<ChatStreamStep> stream(QString, std::optional<qint64>, std::optional<QString>, QString,
                                                 CancellationToken) override
    {
        co_return;
    }
    QCoro::Task<Result<QList<ChatSessionSummary>, APIError>> listSessions() override { co_return APIError::serverError(500); }
    QCoro::Task<Result<ChatSessionDetail, APIError>> sessionDetail(qint64) override { co_return APIError::serverError(500); }
    QCoro::Task<Outcome<APIError>> deleteSession(qint64) override { co_return APIError::serverError(500); }
    // Confirms succeed, so the confirm bar's path can run to its end.
    QCoro::Task<Result<ChatConfirmOutcome, APIError>> confirm(QString) override { co_return ChatConfirmOutcome::Success; }
};
