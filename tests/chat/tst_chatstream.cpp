/*
 * Checks how one chat turn travels: run() sends a request through ChatStreamTransport::stream,
 * blocks until the stream is over and returns its steps, each an item or an error that also tells
 * whether a response had started. Runs that must end without an error go through items(), which is
 * where refused statuses and oversized input show up as error events, while broken connections,
 * time-outs and sign-outs are failed steps. The cap, silence and cancel tests start the collection
 * without awaiting it and poll a shared result, because they watch or change the turn while it is
 * running.
 */
#include "ChatTestSupport.h"
#include "FakeChatStream.h"
#include "chat/ChatStreamTransport.h"
#include "core/ManualClock.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include <QRegularExpression>
#include <QTest>

// One turn against the loopback backend: the request as sent, the events as they arrive,
// the refused statuses, the one refresh after a 401, the sign-in changing under the turn,
// and the transport's own failures.

using namespace ChatTestSupport;
namespace Stream = FakeChatStream;

namespace {

// The message and the turn id are fixed, so tests can compare the body sent with literal text;
// only the session and the preamble vary.
ChatStreamRequest request(std::optional<qint64> sessionId = std::nullopt,
                          std::optional<QString> preamble = std::nullopt)
{
    return ChatStreamRequest{QStringLiteral("Find PM internships"), sessionId, std::move(preamble),
                             QStringLiteral("turn-1")};
}

// Blocks the test until the stream has ended, so the backend must be scripted first and anything
// meant to happen during the turn has to be hooked up beforehand. The stream gets a plain pointer
// to the client, which the fixture keeps alive throughout the call.
std::vector<ChatStreamStep> run(ClientFixture &f, ChatStreamRequest r = request(),
                                ChatStreamTransport::Limits limits = {},
                                CancellationToken cancel = CancellationToken())
{
    return await(collectSteps(ChatStreamTransport::stream(f.client.get(), std::move(r), cancel, limits)));
}

// The items of a run that ended normally.
QList<ChatStreamItem> items(const std::vector<ChatStreamStep> &steps)
{
    QList<ChatStreamItem> out;
    for (const ChatStreamStep &step : steps) {
        // The failure is recorded through qFail directly because the QFAIL macro contains a plain
        // return, which does not compile in a function that returns a list. The loop goes on, and
        // the caller compares a list that lacks the failed step.
        if (!step.ok())
            QTest::qFail("the stream ended with an error", __FILE__, __LINE__);
        else
            out.append(step.value());
    }
    return out;
}

// Builds the item a refused or cut-off turn is expected to end with. It is an ordinary event
// within an ok step, not a failed step.
ChatStreamItem errorItem(AgentErrorCode code, const QString &message)
{
    return ChatStreamItem::event(AgentEvent{AgentEvent::Error{code, message}});
}

} // namespace

// The slots build their own fixture, so connections and request counts start from zero for every
// data row.
class TestChatStream : public QObject
{
    Q_OBJECT
private slots:
    void requestAsSent_data()
    {
        QTest::addColumn<std::optional<qint64>>("sessionId");
        QTest::addColumn<std::optional<QString>>("preamble");
        QTest::addColumn<QString>("message");
        QTest::newRow("new chat") << std::optional<qint64>() << std::optional<QString>() << "Find PM internships";
        QTest::newRow("session and preamble") << std::optional<qint64>(77) << std::optional<QString>("About job 5")
                                              << "About job 5\n\nFind PM internships";
        // An empty preamble is still a preamble: the two line feeds are put in front of the
        // message. Only an absent one leaves the message as typed.
        QTest::newRow("empty preamble") << std::optional<qint64>() << std::optional<QString>("")
                                        << "\n\nFind PM internships";
    }
    void requestAsSent()
    {
        QFETCH(std::optional<qint64>, sessionId);
        QFETCH(std::optional<QString>, preamble);
        QFETCH(QString, message);
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        // The stream holds nothing but the final event, since this test looks at the request and
        // ignores the steps.
        f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::done()}));
        run(f, request(sessionId, preamble));

        const RecordedRequest sent = f.backend.lastRequest();
        QCOMPARE(sent.headerText("Content-Type"), QStringLiteral("application/json"));
        QCOMPARE(sent.headerText("Accept"), QStringLiteral("text/event-stream"));
        QCOMPARE(sent.headerText("Authorization"), QStringLiteral("Bearer access-1"));
        QCOMPARE(sent.headerText("X-Pellora-Client"), QStringLiteral("macos"));
        // The pattern asks for 36 lowercase hexadecimal digits and hyphens, the length of a UUID
        // written without braces.
        QVERIFY(QRegularExpression("^[0-9a-f-]{36}$").match(sent.headerText("X-Request-Id")).hasMatch());
        const QJsonObject body = sent.jsonObject();
        QCOMPARE(body.value("message").toString(), message);
        QCOMPARE(body.value("source").toString(), QStringLiteral("macos"));
        QCOMPARE(body.value("client_turn_id").toString(), QStringLiteral("turn-1"));
        // For a new chat the key has to be missing altogether; a null or a zero in its place would
        // fail here.
        QCOMPARE(body.contains("session_id"), sessionId.has_value());
        if (sessionId)
            QCOMPARE(body.value("session_id").toInteger(), *sessionId);
    }

    // "done" ends the turn even when the server holds the connection open afterwards.
    void metaAndDoneOnAnOpenConnection()
    {
        // The comment line between the two events is a server-sent events keep-alive, and the
        // expected list shows that it yields no item.
        ClientFixture f;
        f.backend.on("POST", ChatTestSupport::streamPath(),
                     Stream::reply({Stream::meta(9), ": keep-alive\n\n", Stream::delta("Hi"), Stream::done()})
                         .keepingOpen());
        const QList<ChatStreamItem> got = items(run(f));
        QCOMPARE(got, (QList<ChatStreamItem>{ChatStreamItem{ChatStreamItem::Meta{9, false}},
                                             ChatStreamItem::event(AgentEvent{AgentEvent::Delta{"Hi"}}),
                                             ChatStreamItem::event(AgentEvent{DoneEvent{}})}));
    }

    // Undecodable frames are skipped; a 201 is read like a 200; the last block needs no
    // blank line.
    void framesThatDoNotDecodeAreSkipped()
    {
        ClientFixture f;
        // Three frames are dropped here: a meta frame without a session id, an event of unknown
        // name, and a done frame whose stop reason is a number. That done frame does not end the
        // turn either, since the delta after it is still delivered.
        f.backend.on("POST", ChatTestSupport::streamPath(),
                     Stream::reply({Stream::frame("meta", {{"is_new_session", true}}), Stream::frame("nope", {}),
                                    Stream::frame("done", {{"stop_reason", 5}}), "event: delta\ndata: {\"text\":\"z\"}"})
                         .withStatus(201));
        QCOMPARE(items(run(f)), QList<ChatStreamItem>{ChatStreamItem::event(AgentEvent{AgentEvent::Delta{"z"}})});
    }

    // Each row gives a status, an optional Retry-After header and body, and the error event
    // expected from them. Waits are rounded up to whole minutes, so 90 s and 120 s both read as 2
    // min and 121 s as 3 min.
    void refusedStatuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // The codes travel through the table as int and are cast back to the enum in the test.
        const int rate = int(AgentErrorCode::RateLimited);
        const QString limit = QStringLiteral("You've hit the chat rate limit. ");
        QTest::newRow("429, 90 s") << 429 << QByteArray("90") << QByteArray() << rate << limit + "Try again in ~2 min.";
        QTest::newRow("429, 120 s") << 429 << QByteArray("120") << QByteArray() << rate << limit + "Try again in ~2 min.";
        QTest::newRow("429, 121 s") << 429 << QByteArray("121") << QByteArray() << rate << limit + "Try again in ~3 min.";
        // Below one minute no number is given. Values that are not a non-negative whole number,
        // such as -300, 1.5 or an HTTP date, get the same wording, so a malformed header never
        // shows up in the message.
        QTest::newRow("429, 59 s") << 429 << QByteArray("59") << QByteArray() << rate << limit + "Try again shortly.";
        QTest::newRow("429, negative") << 429 << QByteArray("-300") << QByteArray() << rate << limit + "Try again shortly.";
        QTest::newRow("429, 1.5") << 429 << QByteArray("1.5") << QByteArray() << rate << limit + "Try again shortly.";
        QTest::newRow("429, HTTP date") << 429 << QByteArray("Wed, 21 Oct 2026 07:28:00 GMT") << QByteArray() << rate
                                        << limit + "Try again shortly.";
        QTest::newRow("429, 86400 s") << 429 << QByteArray("86400") << QByteArray() << rate
                                      << limit + "Try again in ~1440 min.";
        // One day, 86400 s, is the longest wait put in minutes; a single second more gives the
        // vaguer text.
        QTest::newRow("429, 86401 s") << 429 << QByteArray("86401") << QByteArray() << rate << limit + "Try again later.";
        // With no header the wait comes from the body: 3600 s make 60 min.
        QTest::newRow("daily cap from the body") << 429 << QByteArray()
                                                 << QByteArray(R"({"error":"daily_cap","retry_after_sec":3600})")
                                                 << int(AgentErrorCode::DailyCap)
                                                 << "You've reached today's chat limit. Try again in ~60 min.";
        // The two sources disagree on purpose. The header's 600 s give 10 min, while the body
        // still decides which limit was hit.
        QTest::newRow("header over body") << 429 << QByteArray("600")
                                          << QByteArray(R"({"error":"daily_cap","retry_after_sec":3600})")
                                          << int(AgentErrorCode::DailyCap)
                                          << "You've reached today's chat limit. Try again in ~10 min.";
        // This message names its own reset time, so the 90 s in the header are ignored.
        QTest::newRow("fleet cap") << 429 << QByteArray("90") << QByteArray(R"({"error":"fleet_cap"})")
                                   << int(AgentErrorCode::FleetCap)
                                   << "Pellora AI is paused for today. It resets at midnight Pacific.";
        QTest::newRow("lockout") << 429 << QByteArray() << QByteArray(R"({"error":"deny_lockout"})")
                                 << int(AgentErrorCode::LockedOut)
                                 << "Chat is paused after several blocked requests. Try again shortly.";
        // An error field that is not a string falls back to the plain rate limit, so a 429 gives a
        // usable message whatever its body holds.
        QTest::newRow("unreadable body") << 429 << QByteArray() << QByteArray(R"({"error":7})") << rate
                                         << limit + "Try again shortly.";
        // The body is well-formed JSON naming the daily cap, but the padding takes it past 4096
        // bytes. Its reason is therefore not used, and the plain rate limit is reported.
        QTest::newRow("body over 4096 bytes")
            << 429 << QByteArray()
            << QByteArray(R"({"error":"daily_cap","pad":")") + QByteArray(5000, 'x') + QByteArray(R"("})") << rate
            << limit + "Try again shortly.";
        QTest::newRow("403") << 403 << QByteArray() << QByteArray() << int(AgentErrorCode::Forbidden)
                             << "Chat isn't enabled for your account. Request access to enable it.";
        // Retry-After counts for a 429 only; here the 90 s leave no trace in the message.
        QTest::newRow("503") << 503 << QByteArray("90") << QByteArray() << int(AgentErrorCode::Unknown)
                             << "Chat is temporarily unavailable. Try again in a moment.";
        QTest::newRow("418") << 418 << QByteArray() << QByteArray() << int(AgentErrorCode::Unknown)
                             << "Chat unavailable (418).";
    }
    void refusedStatuses()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, retryAfter);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(QString, message);
        ClientFixture f;
        FakeReply reply = FakeReply::raw(status, body, "application/json");
        // An empty column means that the header is not sent at all, which differs from sending it
        // with an empty value.
        if (!retryAfter.isEmpty())
            reply = reply.withHeader("Retry-After", retryAfter);
        f.backend.on("POST", ChatTestSupport::streamPath(), reply);
        // A refusal arrives as exactly one error event in a stream that otherwise ends normally,
        // and items() would fail the test if it were a failed step.
        QCOMPARE(items(run(f)), QList<ChatStreamItem>{errorItem(AgentErrorCode(code), message)});
        // Not even a 429 or 503 with a wait time is sent again by the transport itself.
        QCOMPARE(f.backend.requestCount(), 1);
    }

    void unauthorizedGetsOneRefresh_data()
    {
        QTest::addColumn<bool>("secondRefused");
        QTest::newRow("accepted after the refresh") << false;
        QTest::newRow("refused again") << true;
    }
    void unauthorizedGetsOneRefresh()
    {
        QFETCH(bool, secondRefused);
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        f.backend.on("POST", "/api/auth/refresh", FakeReply::json(200, ChatTestSupport::tokens("access-2", "refresh-2")));
        // The queued 401 answers the first try alone. The reply set up after it stands for later
        // ones, so an extra try would be answered too and would show in the count below.
        f.backend.enqueue("POST", ChatTestSupport::streamPath(), FakeReply::json(401, QJsonObject{}));
        f.backend.on("POST", ChatTestSupport::streamPath(),
                     secondRefused ? FakeReply::json(401, QJsonObject{}) : Stream::reply({Stream::done()}));
        const QList<ChatStreamItem> got = items(run(f));
        // The first 401 leaves no trace in the items when the second try succeeds; the user sees
        // an error only once the refreshed token is refused as well.
        QCOMPARE(got, secondRefused ? QList<ChatStreamItem>{errorItem(AgentErrorCode::Unauthorized, "Sign in to use chat.")}
                                    : QList<ChatStreamItem>{ChatStreamItem::event(AgentEvent{DoneEvent{}})});
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/refresh"), 1);
        const QList<RecordedRequest> tries = f.backend.requests("POST", ChatTestSupport::streamPath());
        QCOMPARE(tries.size(), 2);
        QCOMPARE(tries[1].headerText("Authorization"), QStringLiteral("Bearer access-2"));
        QVERIFY(tries[0].headerText("X-Request-Id") != tries[1].headerText("X-Request-Id"));
        // The second try repeats the body byte for byte, including client_turn_id, so both tries
        // name the same turn. Only the token and the request id are new.
        QCOMPARE(tries[1].body, tries[0].body);
    }

    void unauthorizedWithoutRefreshToken()
    {
        ClientFixture f;
        f.backend.on("POST", ChatTestSupport::streamPath(), FakeReply::json(401, QJsonObject{}));
        // Without tokens there is nothing to refresh with, so the 401 is reported at once; the
        // total count of 1 also rules out a call to the refresh endpoint.
        QCOMPARE(items(run(f)), QList<ChatStreamItem>{errorItem(AgentErrorCode::Unauthorized, "Sign in to use chat.")});
        QCOMPARE(f.backend.requestCount(), 1);
    }

    // Signing out while events arrive ends the turn as stale at the next line.
    void signOutMidStreamIsStale()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        f.backend.on("POST", ChatTestSupport::streamPath(),
                     Stream::reply({Stream::delta("a"), Stream::delta("b"), Stream::done()}, 50));
        // The hook runs when the backend reports its first part as sent, which puts the sign-out
        // inside the turn although run() blocks. It must be connected before run() is called.
        connect(&f.backend, &FakeBackend::replyPartSent, this, [&](int, int part) {
            if (part == 0)
                f.client->clearTokens();
        });
        const std::vector<ChatStreamStep> steps = run(f);
        // An empty list has no last element, so this check has to come before back() is used.
        QVERIFY(!steps.empty());
        QVERIFY(!steps.back().ok());
        QVERIFY(steps.back().error().error.isStale());
        QVERIFY(steps.back().error().responseStarted);
        // The done event was scripted as well, but a turn that went stale must not look completed.
        for (const ChatStreamStep &step : steps)
            QVERIFY(!step.ok() || !(step.value() == ChatStreamItem::event(AgentEvent{DoneEvent{}})));
    }

    void refusedBeforeAnyByte()
    {
        ClientFixture f;
        const QUrl closed = f.backend.url();
        // Stopping the backend before the run leaves no listener on its port, so the connection is
        // refused.
        f.backend.stop();
        const std::vector<ChatStreamStep> steps = run(f);
        QCOMPARE(steps.size(), size_t(1));
        QVERIFY(!steps[0].ok());
        QCOMPARE(steps[0].error().error.networkError(), int(QNetworkReply::ConnectionRefusedError));
        // This flag separates a turn that got no answer from one cut off midway, as in
        // dropAfterTheFirstEvent.
        QVERIFY(!steps[0].error().responseStarted);
        Q_UNUSED(closed);
    }

    // A dropped connection is one failure: the turn is never sent a second time.
    void dropIsNotResent()
    {
        ClientFixture f;
        // The reply is a standing one, so a second attempt would reach the backend too and raise
        // the count to 2.
        f.backend.on("POST", ChatTestSupport::streamPath(), FakeReply::dropConnection());
        const std::vector<ChatStreamStep> steps = run(f);
        QVERIFY(!steps.back().ok());
        QCOMPARE(f.backend.requestCount("POST", ChatTestSupport::streamPath()), 1);
    }

    void dropAfterTheFirstEvent()
    {
        ClientFixture f;
        const QByteArray first = Stream::delta("partial");
        // The cut is given in bytes. At the size of the first frame it falls right after its blank
        // line, so the first event is complete and nothing of the second is sent.
        f.backend.on("POST", ChatTestSupport::streamPath(),
                     Stream::reply({first, Stream::delta("never")}).droppingAfter(first.size()));
        const std::vector<ChatStreamStep> steps = run(f);
        QCOMPARE(steps.size(), size_t(2));
        QCOMPARE(steps[0].value(), ChatStreamItem::event(AgentEvent{AgentEvent::Delta{"partial"}}));
        QVERIFY(steps[1].error().error.is(APIError::Kind::Transport));
        // The response had begun, so the caller learns that part of the answer may already be on
        // show.
        QVERIFY(steps[1].error().responseStarted);
    }

    // A line or an event block past its limit (here 1 KB and 4 KB) ends the turn with an
    // error event at once and closes the connection, however long the server would go
    // on; the events before it still count.
    void oversizedInputEndsTheTurn_data()
    {
        QTest::addColumn<QByteArray>("flood");
        // 64 KB without a line feed pass the line limit of 1024 bytes; a reader that waited for
        // the end of the line would buffer all of it.
        QTest::newRow("a line without a line feed") << QByteArray(64 * 1024, 'x');
        // Each line is 1006 bytes plus its line feed, just under the line limit, so only the block
        // limit can stop it: four lines make 4028 bytes and the fifth passes 4096.
        QTest::newRow("data lines without a blank line")
            << QByteArray("data: " + QByteArray(1000, 'y') + "\n").repeated(64);
    }
    void oversizedInputEndsTheTurn()
    {
        QFETCH(QByteArray, flood);
        ClientFixture f;
        f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::delta("before"), flood}).keepingOpen());
        ChatStreamTransport::Limits limits;
        limits.lineBytes = 1024;
        limits.blockBytes = 4096;
        // A reader that waited for more would end on the silence instead.
        limits.transferTimeout = std::chrono::seconds(5);
        QCOMPARE(items(run(f, request(), limits)),
                 (QList<ChatStreamItem>{ChatStreamItem::event(AgentEvent{AgentEvent::Delta{"before"}}),
                                        errorItem(AgentErrorCode::Interrupted, ChatStreamTransport::oversizedMessage())}));
        // The backend notices the closed connection a little later than the client, hence the
        // polling.
        QTRY_COMPARE(f.backend.openConnectionCount(), 0);
    }

    // The cap runs on the client's clock and ends the turn as a time-out.
    void capEndsALongTurn()
    {
        // The clock is declared before the fixture that points to it, so it is destroyed after it.
        ManualClock clock;
        ClientFixture f(false, {}, &clock);
        f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::delta("a")}).keepingOpen());
        ChatStreamTransport::Limits limits;
        limits.cap = std::chrono::minutes(10);
        // The result is shared because the coroutine may still be running when a failed check
        // leaves the test early; it then writes into storage it co-owns and not into a dead local.
        auto pending = std::make_shared<std::optional<std::vector<ChatStreamStep>>>();
        // Stream and result are parameters and not captures: a coroutine frame keeps its
        // parameters across suspensions, while captures live in the lambda object and would vanish
        // with it.
        auto collect = [](auto stream, auto out) -> QCoro::Task<> {
            auto steps = collectSteps(std::move(stream));
            *out = co_await steps;
        };
        collect(ChatStreamTransport::stream(f.client.get(), request(), CancellationToken(), limits), pending);
        // The request has to be out and its connection open before the clock moves, so that the
        // turn is running when its ten minutes pass.
        QVERIFY(f.backend.waitForRequestCount(1));
        QTRY_VERIFY(f.backend.openConnectionCount() == 1);
        // One millisecond short of the cap the turn must still be open, and the last millisecond
        // below ends it, which pins the limit exactly.
        clock.advance(std::chrono::minutes(10) - std::chrono::milliseconds(1));
        QVERIFY(!pending->has_value());
        clock.advance(std::chrono::milliseconds(1));
        QTRY_VERIFY(pending->has_value());
        const auto &steps = **pending;
        QVERIFY(!steps.back().ok());
        QCOMPARE(steps.back().error().error.networkError(), int(QNetworkReply::TimeoutError));
    }

    // A stream that goes silent after its first event ends as a time-out once the transfer
    // time-out passes, keeping what arrived (shortened here; the network layer's own timer).
    void silenceEndsAsATimeout()
    {
        ClientFixture f;
        f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::delta("a")}).keepingOpen());
        ChatStreamTransport::Limits limits;
        // This limit runs in real time, unlike the cap, so it is kept short. The 10 s wait below
        // is only an upper bound for a slow machine.
        limits.transferTimeout = std::chrono::milliseconds(200);
        auto pending = std::make_shared<std::optional<std::vector<ChatStreamStep>>>();
        auto collect = [](auto stream, auto out) -> QCoro::Task<> {
            auto steps = collectSteps(std::move(stream));
            *out = co_await steps;
        };
        collect(ChatStreamTransport::stream(f.client.get(), request(), CancellationToken(), limits), pending);
        QTRY_VERIFY_WITH_TIMEOUT(pending->has_value(), 10000);
        const auto &steps = **pending;
        QCOMPARE(steps.size(), size_t(2));
        QCOMPARE(steps[0].value(), ChatStreamItem::event(AgentEvent{AgentEvent::Delta{"a"}}));
        QCOMPARE(steps[1].error().error.networkError(), int(QNetworkReply::TimeoutError));
        QVERIFY(steps[1].error().responseStarted);
        QTRY_COMPARE(f.backend.openConnectionCount(), 0);
        // A time-out, like a dropped connection, does not make the transport send the turn again.
        QCOMPARE(f.backend.requestCount("POST", ChatTestSupport::streamPath()), 1);
    }

    // Cancelling between lines ends the stream without an error and aborts the request.
    void cancelEndsQuietly()
    {
        ClientFixture f;
        f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::delta("a")}).keepingOpen());
        CancellationToken cancel;
        auto pending = std::make_shared<std::optional<std::vector<ChatStreamStep>>>();
        auto collect = [](auto stream, auto out) -> QCoro::Task<> {
            auto steps = collectSteps(std::move(stream));
            *out = co_await steps;
        };
        collect(ChatStreamTransport::stream(f.client.get(), request(), cancel, {}), pending);
        // An open connection shows that the request is under way; cancelling earlier would not
        // test that a running request is aborted.
        QTRY_VERIFY(f.backend.openConnectionCount() == 1);
        cancel.cancel();
        QTRY_VERIFY(pending->has_value());
        // The delta may or may not have arrived before the cancel, so the number of steps is left
        // open and only the absence of an error is required.
        for (const ChatStreamStep &step : **pending)
            QVERIFY(step.ok());
        QTRY_COMPARE(f.backend.openConnectionCount(), 0);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestChatStream)
#include "tst_chatstream.moc"
