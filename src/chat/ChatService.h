#pragma once

#include "chat/ChatConfirmOutcome.h"
#include "chat/ChatSessionRecords.h"
#include "chat/ChatStreamTransport.h"
#include "core/Cancellation.h"
#include "core/Result.h"
#include "net/APIError.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The chat models' one seam to the backend: the conversation, the history list, the delete
// coordinator and the co-pilot each hold one and never talk to the client themselves.
// LiveChatService talks to the server; FixtureChatService replays a recorded chat.
class ChatService
{
public:
    virtual ~ChatService() = default;

    // One turn. Items arrive in server order; a refused turn ends with one error event and
    // a normal end; a turn that could not be carried ends with an error step. Cancelling
    // the token (or dropping the generator) stops the turn.
    virtual QCoro::AsyncGenerator<ChatStreamStep> stream(QString message, std::optional<qint64> sessionId,
                                                         std::optional<QString> contextPreamble, QString clientTurnId,
                                                         CancellationToken cancel) = 0;
    virtual QCoro::Task<Result<QList<ChatSessionSummary>, APIError>> listSessions() = 0;
    virtual QCoro::Task<Result<ChatSessionDetail, APIError>> sessionDetail(qint64 id) = 0;
    virtual QCoro::Task<Outcome<APIError>> deleteSession(qint64 id) = 0;
    virtual QCoro::Task<Result<ChatConfirmOutcome, APIError>> confirm(QString actionId) = 0;
};
