/*
 * Runs one chat turn as a generator: it posts the request, waits for the response head, then
 * yields each decoded frame as bytes arrive. The sign-in generation is pinned at the start and
 * checked again after waits and before each line, so a turn does not carry on under another
 * sign-in. A 401 may lead to one token refresh and a second pass through the loop; other refusals
 * become a single error event. Transport failures and stale sign-ins end the turn as a
 * ChatStreamError, while a cancelled turn just ends.
 */
#include "chat/ChatStreamTransport.h"

#include "chat/ChatReplyWait.h"
#include "chat/ChatRequests.h"
#include "chat/ChatStreamFailure.h"
#include "chat/ChatWire.h"
#include "chat/SSEFrameBuffer.h"
#include "chat/SSELineSplitter.h"
#include "core/Clock.h"
#include "net/APIClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace {

using Generation = AuthenticationSessionGeneration;

std::optional<int> turnStatus(const QNetworkReply &reply)
{
    // The attribute stays invalid until a response head is in, so nullopt means "not yet" on a
    // running reply and "no HTTP answer" on a finished one.
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? std::optional(status.toInt()) : std::nullopt;
}

// The turn's cap: a sleep on the client's clock that aborts the reply and records that it
// did, so the abort reads as a time-out and not as the user's stop.
struct CapWatch
{
    // Copied into watchCap together with the flag, so the watcher never refers back to this
    // struct, which may be gone when the sleep ends.
    CancellationToken stop;
    std::shared_ptr<bool> fired = std::make_shared<bool>(false);
    ~CapWatch() { stop.cancel(); }
};

QCoro::Task<> watchCap(Clock *clock, std::chrono::milliseconds cap, QPointer<QNetworkReply> reply,
                       std::shared_ptr<bool> fired, CancellationToken stop)
{
    auto sleep = clock->sleep(cap, stop);
    const bool elapsed = co_await sleep;
    // The reply can be destroyed during the sleep, hence the QPointer test after it.
    if (!elapsed || stop.isCancelled() || !reply)
        co_return;
    *fired = true;
    // The flag is set before this call because abort() can emit finished before it returns, and
    // the code waiting on the reply then reads the flag.
    reply->abort();
}

// The reply's failure. Our own aborts (the cap, or the transfer time-out that Qt reports as
// a cancel) are time-outs; the user's stop never gets here.
APIError turnTransportError(const QNetworkReply &reply, bool capFired)
{
    QNetworkReply::NetworkError code = reply.error();
    if (capFired || code == QNetworkReply::OperationCanceledError)
        code = QNetworkReply::TimeoutError;
    // Only the code is rewritten; the text remains Qt's own for the original error.
    return APIError::transport(int(code), reply.errorString());
}

ChatStreamStep turnFailure(APIError error, bool responseStarted)
{
    return ChatStreamError{std::move(error), responseStarted};
}

ChatStreamItem errorItem(AgentErrorCode code, const QString &message)
{
    return ChatStreamItem::event(AgentEvent{AgentEvent::Error{code, message}});
}

ChatStreamStep turnErrorEvent(AgentErrorCode code, const QString &message)
{
    return errorItem(code, message);
}

// A "meta" frame is the session record; every other frame goes to the event decoder.
// Frames that do not decode are skipped. Sets `done` after a frame named "done" decoded.
void handleFrame(const SSEFrameView &frame, QList<ChatStreamItem> &ready, bool &done)
{
    if (frame.event == u"meta") {
        if (const auto meta = ChatStreamMeta::decode(frame.payload()))
            ready.append(ChatStreamItem::meta(*meta));
        return;
    }
    if (auto event = AgentEvent::decode(frame.event, frame.payload())) {
        ready.append(ChatStreamItem::event(std::move(*event)));
        if (frame.event == u"done")
            done = true;
    }
}

QNetworkRequest turnRequest(const QUrl &url, const AuthenticationSessionSnapshot &snapshot,
                            const ChatStreamTransport::Limits &limits)
{
    QNetworkRequest request(url);
    // Limits the silence between bytes, whereas the cap limits the whole attempt; a slow but
    // steady stream meets only the cap.
    request.setTransferTimeout(int(limits.transferTimeout.count()));
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("X-Request-Id", ChatRequests::newRequestId());
    APIClient::setPelloraClientHeaders(request);
    // Without a token the request still goes out, and the server's status decides what the user
    // sees.
    if (snapshot.accessToken)
        request.setRawHeader("Authorization", "Bearer " + snapshot.accessToken->toUtf8());
    return request;
}

} // namespace

QByteArray ChatStreamTransport::body(const ChatStreamRequest &request)
{
    QJsonObject body;
    body.insert(QStringLiteral("message"), request.contextPreamble
                                               ? *request.contextPreamble + QStringLiteral("\n\n") + request.message
                                               : request.message);
    body.insert(QStringLiteral("source"), ChatWire::source());
    body.insert(QStringLiteral("client_turn_id"), request.clientTurnId);
    // For a chat without a session the key is left out altogether, not sent as null.
    if (request.sessionId)
        body.insert(QStringLiteral("session_id"), *request.sessionId);
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QCoro::AsyncGenerator<ChatStreamStep> ChatStreamTransport::stream(APIClient *client, ChatStreamRequest request,
                                                                  CancellationToken cancel, Limits limits)
{
    QPointer<APIClient> api(client);
    if (!api) {
        ChatStreamStep step = turnFailure(APIError::stale(), false);
        co_yield step;
        co_return;
    }
    const Generation generation = api->authSessionSnapshot().generation;
    // Built once, so the retry after a refresh sends the same bytes, client_turn_id included.
    const QByteArray body = ChatStreamTransport::body(request);
    bool allowRefresh = true;

    while (true) {
        if (cancel.isCancelled())
            co_return;
        api->reconcileCachedAuthWithSharedState();
        // Taken anew on each pass so that the retry carries the refreshed token; its generation
        // must still be the pinned one.
        const AuthenticationSessionSnapshot snapshot = api->authSessionSnapshot();
        if (snapshot.generation != generation) {
            ChatStreamStep step = turnFailure(APIError::stale(), false);
            co_yield step;
            co_return;
        }
        const QUrl url = ChatRequests::url(*api, endpoint());
        if (url.isEmpty()) {
            ChatStreamStep step = turnFailure(APIError::invalidURL(), false);
            co_yield step;
            co_return;
        }
        ChatRequests::OwnedReply reply(
            ChatRequests::sendOnce(*api->streamingSession(), turnRequest(url, snapshot, limits), "POST", body));
        // Declared after the reply and so destroyed before it, which stops the sleep first. Each
        // pass has its own watch, so a retry starts with the full cap again.
        CapWatch cap;
        watchCap(&api->clock(), limits.cap, reply.get(), cap.fired, cap.stop);

        // The head.
        while (reply.get() && !turnStatus(*reply.get()) && !reply.get()->isFinished() && !cancel.isCancelled()) {
            ChatReplyWait wait(reply.get(), cancel);
            co_await wait;
        }
        // Tested before the reply is looked at, so that the user's stop is not reported as a
        // network error.
        if (cancel.isCancelled())
            co_return;
        if (!api || !reply.get()) {
            ChatStreamStep step = turnFailure(APIError::stale(), false);
            co_yield step;
            co_return;
        }
        const std::optional<int> status = turnStatus(*reply.get());
        if (!status) {
            // A reply that finished without a status either failed in transport or ended without
            // error yet was not HTTP.
            const bool failed = reply.get()->error() != QNetworkReply::NoError;
            ChatStreamStep step =
                turnFailure(failed ? turnTransportError(*reply.get(), *cap.fired) : APIError::invalidResponse(), false);
            co_yield step;
            co_return;
        }
        api->reconcileCachedAuthWithSharedState();
        if (!api->isCurrent(generation)) {
            ChatStreamStep step = turnFailure(APIError::stale(), true);
            co_yield step;
            co_return;
        }

        // Taken at most once. If the retry also gets a 401, allowRefresh is false and the refusal
        // branch below produces the sign-in sentence.
        if (*status == 401 && allowRefresh && snapshot.refreshToken) {
            reply.get()->abort();
            auto refreshTask = api->refreshAccessTokenIfNeeded(snapshot);
            const Outcome<APIError> refreshed = co_await refreshTask;
            if (cancel.isCancelled())
                co_return;
            // The client may vanish during the refresh even if that succeeded; the test of `api`
            // below then returns before error() is read from a successful outcome.
            if (refreshed.ok() && api) {
                allowRefresh = false;
                continue;
            }
            // A session that moved on ends the turn quietly; any other failed refresh asks
            // the user to sign in.
            if (!api || refreshed.error().isStale())
                co_return;
            ChatStreamStep step = turnErrorEvent(AgentErrorCode::Unauthorized, QStringLiteral("Sign in to use chat."));
            co_yield step;
            co_return;
        }

        if (*status < 200 || *status > 299) {
            const std::optional<QString> retryAfter = reply.get()->hasRawHeader("Retry-After")
                ? std::optional(QString::fromUtf8(reply.get()->rawHeader("Retry-After")))
                : std::nullopt;
            // At most the first 4096 bytes: a longer body is cut off there and not read on.
            QByteArray errorBody;
            while (QNetworkReply *r = reply.get()) {
                if (r->bytesAvailable() > 0) {
                    // The limit shrinks with what is held: after 4000 bytes at most 96 more are
                    // read.
                    errorBody += r->read(errorBodyByteLimit - errorBody.size());
                    if (errorBody.size() >= errorBodyByteLimit) {
                        r->abort();
                        break;
                    }
                    continue;
                }
                // Reached only with nothing buffered, so the last bytes of a finished reply are
                // not lost.
                if (r->isFinished() || cancel.isCancelled())
                    break;
                ChatReplyWait wait(r, cancel);
                co_await wait;
            }
            if (cancel.isCancelled())
                co_return;
            // The status is already known, so a connection that breaks during the body is not
            // reported separately; the sentence is built from whatever arrived.
            const ChatStreamFailure refused = ChatStreamFailure::from(
                *status, retryAfter, errorBody.isEmpty() ? std::nullopt : std::optional(errorBody));
            if (!api) {
                ChatStreamStep step = turnFailure(APIError::stale(), true);
                co_yield step;
                co_return;
            }
            api->reconcileCachedAuthWithSharedState();
            ChatStreamStep step = api->isCurrent(generation) ? turnErrorEvent(refused.code, refused.message)
                                                             : turnFailure(APIError::stale(), true);
            co_yield step;
            co_return;
        }

        // The event stream, framed line by line as the bytes arrive.
        SSELineSplitter splitter(limits.lineBytes);
        SSEFrameBuffer frames(limits.blockBytes);
        // The callbacks are plain lambdas and cannot yield for the generator, so they collect
        // items here and the loop yields them after each read.
        QList<ChatStreamItem> ready;
        bool done = false;
        bool stale = false;
        const auto onFrame = [&](const SSEFrameView &frame) { handleFrame(frame, ready, done); };
        const auto onLine = [&](QByteArrayView line) {
            // Checked for each line, since one read may hold many frames; those completed before
            // the change are still yielded, ahead of the stale error.
            if (!api || !api->isCurrent(generation)) {
                stale = true;
                return false;
            }
            frames.pushLine(line, onFrame);
            return !done && !frames.overflowed();
        };
        while (true) {
            QNetworkReply *r = reply.get();
            bool ended = false;
            // Buffered bytes come before the finished test, because a reply can finish with its
            // last frames still unread.
            if (r && r->bytesAvailable() > 0) {
                splitter.feed(r->readAll(), onLine);
                if (splitter.overflowed() || frames.overflowed()) {
                    // The events before the oversized one still count; the rest is not read.
                    r->abort();
                    ready.append(errorItem(AgentErrorCode::Interrupted, oversizedMessage()));
                    done = true;
                }
            } else if (cancel.isCancelled()) {
                co_return;
            } else if (!r) {
                stale = true;
            } else if (r->isFinished()) {
                if (r->error() != QNetworkReply::NoError) {
                    ChatStreamStep step = turnFailure(turnTransportError(*r, *cap.fired), true);
                    co_yield step;
                    co_return;
                }
                ended = true;
                // The splitter gives up its remaining text before the frame buffer is flushed, as
                // that last line may belong to the last frame.
                splitter.finish(onLine);
                if (!stale && !done) {
                    // Asked again because finish may have had no line to pass on, in which case
                    // onLine made no check.
                    if (!api || !api->isCurrent(generation))
                        stale = true;
                    else
                        frames.flush(onFrame);
                }
            } else {
                ChatReplyWait wait(r, cancel);
                co_await wait;
                continue;
            }
            for (const ChatStreamItem &item : std::as_const(ready)) {
                ChatStreamStep step = item;
                co_yield step;
                // The consumer ran while the generator was suspended and may have cancelled the
                // turn there.
                if (cancel.isCancelled())
                    co_return;
            }
            ready.clear();
            if (stale) {
                ChatStreamStep step = turnFailure(APIError::stale(), true);
                co_yield step;
                co_return;
            }
            // A decoded "done" ends the turn without waiting for the server to close. A stream
            // that closes without one ends just as quietly, so the consumer has to notice the
            // missing event itself.
            if (done || ended)
                co_return;
        }
    }
}
