#pragma once

#include "chat/ChatStreamError.h"
#include "chat/ChatStreamItem.h"
#include "chat/SSEEventBlock.h"
#include "chat/SSELineSplitter.h"
#include "core/Cancellation.h"
#include "core/Result.h"

#include <QCoroAsyncGenerator>
#include <QString>

#include <chrono>
#include <optional>

class APIClient;

// One step of a turn's stream: an item, or the error that ends it (always the last step).
using ChatStreamStep = Result<ChatStreamItem, ChatStreamError>;

// What one turn sends.
struct ChatStreamRequest
{
    // The user's text as typed.
    QString message;
    // The chat to continue; absent for a new chat (the body then has no "session_id").
    std::optional<qint64> sessionId;
    // Placed before the message with two line feeds between, even when empty.
    std::optional<QString> contextPreamble;
    // The caller's id of the turn, sent as is.
    QString clientTurnId;
};

// One chat turn: "POST" "/api/chat/jobs/stream" on the streaming session, read as
// server-sent events while the bytes arrive, each frame decoded into a stream item.
//
// A refused turn never fails: any status other than 2xx becomes one error event with a
// fixed text (ChatStreamFailure), read from at most the first 4096 bytes of the body. A
// 401 with a refresh token held gets one refresh and one new request with a new request
// id. The turn belongs to the sign-in generation in force when it opened; when that
// changes (before sending, at the head, between lines, at the end, after an error body)
// the stream ends with a stale error. A transfer that stalls for the transfer time-out, or
// runs past the cap, ends with a TimeoutError. Reading stops after the "done" event, even
// on a connection the server holds open. A line or an event block longer than its limit
// ends the turn with an error event and closes the connection: what the server sends is
// held in memory only up to those limits.
//
// The request is sent once: the network layer never resends it on a dropped connection.
// Cancelling the token aborts the reply and ends the stream normally, without an error;
// so does destroying the generator.
class ChatStreamTransport
{
public:
    struct Limits
    {
        // Longest silence while sending or reading.
        std::chrono::milliseconds transferTimeout{45'000};
        // Longest turn, measured on the client's clock.
        std::chrono::milliseconds cap{600'000};
        // Longest line, and most data in one event block, held while they arrive.
        qsizetype lineBytes = SSELineSplitter::defaultMaxLineBytes;
        qsizetype blockBytes = SSEEventBlock::defaultMaxDataBytes;
    };
    // The error event's text when a line or a block ran past its limit.
    static QString oversizedMessage() { return QStringLiteral("That response was too large to read."); }
    static constexpr qsizetype errorBodyByteLimit = 4096;
    static QString endpoint() { return QStringLiteral("/api/chat/jobs/stream"); }

    // The JSON body of a turn.
    static QByteArray body(const ChatStreamRequest &request);

    static QCoro::AsyncGenerator<ChatStreamStep> stream(APIClient *api, ChatStreamRequest request,
                                                        CancellationToken cancel, Limits limits);
};
