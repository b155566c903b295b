/*
 * Drives the chat session and confirmation calls through a loopback backend: a test scripts a
 * reply for a method and path, awaits the call, then checks the decoded result and, for
 * confirmations, the request as recorded. Each test function builds its own ClientFixture with
 * client and backend, so replies, tokens and request counts do not carry over between rows.
 * Replies have to be scripted before the call is awaited. The confirmation tests keep two layers
 * apart: an HTTP refusal is an ok result holding an outcome, while a sign-out during the call is
 * an error.
 */
#include "ChatTestSupport.h"
#include "chat/ChatEndpoints.h"
#include "chat/LiveChatService.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include <QTest>

// Stored sessions and confirming a proposed action against the loopback backend.

class TestChatSessions : public QObject
{
    Q_OBJECT
private slots:
    void listAndDetail()
    {
        ClientFixture f;
        LiveChatService service(*f.client);
        // The first session has only an id, the second adds a title and a timestamp that is no
        // date, so one reply covers both absent fields and unparsed text.
        f.backend.on("GET", "/api/chat/sessions",
                     FakeReply::json(200, QJsonObject{{"sessions", QJsonArray{QJsonObject{{"id", 3}},
                                                                              QJsonObject{{"id", 4},
                                                                                          {"title", "NYC"},
                                                                                          {"last_message_at", "not a date"}}}}}));
        const auto list = await(service.listSessions());
        QVERIFY(list.ok());
        // Absent fields come back empty, and the timestamp stays the text the server sent;
        // decoding it as a date would lose or reject the second session.
        QCOMPARE(list.value(), (QList<ChatSessionSummary>{{3, {}, {}, {}}, {4, "NYC", {}, "not a date"}}));

        // An explicit null must read like an absent value, for the session title as for the
        // content of message 2.
        f.backend.on("GET", "/api/chat/sessions/4",
                     FakeReply::json(200, QJsonDocument::fromJson(R"({"session":{"id":4,"title":null},"messages":[
                         {"id":1,"role":"user","content":{"text":"hi","n":[1,true]}},
                         {"id":2,"role":"tool","content":null,"tool_name":"search_jobs","cited_job_ids":[7]}]})")
                                              .object()));
        const auto detail = await(service.sessionDetail(4));
        QVERIFY(detail.ok());
        QCOMPARE(detail.value().session, (ChatSessionDetail::SessionInfo{4, std::nullopt}));
        QCOMPARE(detail.value().messages.size(), 2);
        // Message content is free-form JSON, so the nested array with its number and boolean has
        // to survive next to the text.
        QCOMPARE(detail.value().messages[0].content, JSONValue::fromJson(QJsonDocument::fromJson(
                                                          R"({"text":"hi","n":[1,true]})").object()));
        QCOMPARE(detail.value().messages[1].content, std::nullopt);
        QCOMPARE(detail.value().messages[1].citedJobIds, std::optional(QList<qint64>{7}));
    }

    // Wrong types are neither coerced nor skipped: the textual id and the numeric title each turn
    // the whole answer into a decoding error, although a missing title is accepted in
    // listAndDetail.
    void badAnswersFailWhole_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The explicit QByteArray is needed: Qt Test stores a bare string literal as a QString,
        // which would not match the type of this column.
        QTest::newRow("no sessions key") << QByteArray(R"({"items":[]})");
        QTest::newRow("textual id") << QByteArray(R"({"sessions":[{"id":"3"}]})");
        QTest::newRow("number title") << QByteArray(R"({"sessions":[{"id":3,"title":5}]})");
    }
    void badAnswersFailWhole()
    {
        QFETCH(QByteArray, body);
        ClientFixture f;
        f.backend.on("GET", "/api/chat/sessions", FakeReply::raw(200, body, "application/json"));
        const auto list = await(ChatEndpoints::chatSessions(*f.client));
        QVERIFY(!list.ok());
        QVERIFY(list.error().is(APIError::Kind::DecodingError));
    }

    // Deletion passes a refusal on as an error carrying its status, whereas confirmChatAction
    // turns the same 404 into an outcome.
    void deleteSession()
    {
        ClientFixture f;
        f.backend.on("DELETE", "/api/chat/sessions/8", FakeReply::empty(204));
        QVERIFY(await(ChatEndpoints::deleteChatSession(*f.client, 8)).ok());
        f.backend.on("DELETE", "/api/chat/sessions/9", FakeReply::json(404, QJsonObject{}));
        const auto missing = await(ChatEndpoints::deleteChatSession(*f.client, 9));
        QVERIFY(!missing.ok());
        QVERIFY(missing.error().isServerStatus(404));
    }

    void confirmOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<ChatConfirmOutcome>("outcome");
        QTest::newRow("200") << 200 << ChatConfirmOutcome::Success;
        // Success is tied to 200 itself and not to the 2xx range, so 204 counts as a failure.
        QTest::newRow("204") << 204 << ChatConfirmOutcome::Failed;
        QTest::newRow("409") << 409 << ChatConfirmOutcome::Consumed;
        QTest::newRow("410") << 410 << ChatConfirmOutcome::Expired;
        QTest::newRow("404") << 404 << ChatConfirmOutcome::Failed;
        QTest::newRow("500") << 500 << ChatConfirmOutcome::Failed;
    }
    void confirmOutcomes()
    {
        QFETCH(int, status);
        QFETCH(ChatConfirmOutcome, outcome);
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        f.backend.on("POST", "/api/chat/confirm/act_9-Z", FakeReply::json(status, QJsonObject{}));
        const auto answer = await(ChatEndpoints::confirmChatAction(*f.client, "act_9-Z"));
        // Even for a 500 the call is ok and the refusal sits in the value, so a caller has to read
        // the outcome and not just ok().
        QVERIFY(answer.ok());
        QCOMPARE(answer.value(), outcome);
        const RecordedRequest sent = f.backend.lastRequest();
        QCOMPARE(sent.method, QStringLiteral("POST"));
        QCOMPARE(sent.headerText("Authorization"), QStringLiteral("Bearer access-1"));
        // The confirmation is a POST without a body, so it must not announce a content type
        // either.
        QVERIFY(!sent.hasHeader("Content-Type"));
        QVERIFY(sent.body.isEmpty());
    }

    // The server names its actions freely: any id is sent, encoded whole as the one last
    // segment of the path, so nothing in it reaches another endpoint.
    void confirmSendsAnyIdAsOneSegment_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("plain") << "act_9-Z" << QByteArray("/api/chat/confirm/act_9-Z");
        QTest::newRow("dot") << "a.b" << QByteArray("/api/chat/confirm/a.b");
        QTest::newRow("colon") << "x:y" << QByteArray("/api/chat/confirm/x%3Ay");
        QTest::newRow("tilde") << "~" << QByteArray("/api/chat/confirm/~");
        QTest::newRow("slash") << "a/b" << QByteArray("/api/chat/confirm/a%2Fb");
        QTest::newRow("climbing") << "../x" << QByteArray("/api/chat/confirm/..%2Fx");
        QTest::newRow("space and query") << "a b?c#d" << QByteArray("/api/chat/confirm/a%20b%3Fc%23d");
        // The percent sign is encoded as well, so this id decodes back to a%2Fb on the server and
        // not to a path with a slash.
        QTest::newRow("percent") << "a%2Fb" << QByteArray("/api/chat/confirm/a%252Fb");
        // This is the longest id that is sent; one more character puts it among the refused ids
        // below.
        QTest::newRow("128 characters") << QString(128, u'a') << "/api/chat/confirm/" + QByteArray(128, 'a');
    }
    void confirmSendsAnyIdAsOneSegment()
    {
        QFETCH(QString, actionId);
        QFETCH(QByteArray, path);
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        // Matching by prefix lets the backend answer wherever the id leads below it, and the path
        // comparison then does the judging.
        f.backend.onPrefix("POST", "/api/chat/confirm/", FakeReply::json(200, QJsonObject{}));
        const auto answer = await(ChatEndpoints::confirmChatAction(*f.client, actionId));
        QVERIFY(answer.ok());
        QCOMPARE(answer.value(), ChatConfirmOutcome::Success);
        QCOMPARE(f.backend.requestCount(), 1);
        // The raw path is compared because a decoded one would look the same for a real slash and
        // an encoded one.
        QCOMPARE(f.backend.lastRequest().rawPath, path);
        QVERIFY(!f.backend.lastRequest().hasQuery);
    }

    // Only the ids no encoding keeps in their place, and overlong ones, are never sent;
    // the confirmation fails as any refused one does.
    void confirmRefusesIdsThatCannotBeASegment_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::newRow("empty") << "";
        // Dots need no percent-encoding, so a segment of one or two dots would still be resolved
        // as a step within the path. The id ../x is different: with its slash encoded, the segment
        // is more than dots.
        QTest::newRow("dot") << ".";
        QTest::newRow("two dots") << "..";
        QTest::newRow("too long") << QString(129, u'a');
    }
    void confirmRefusesIdsThatCannotBeASegment()
    {
        QFETCH(QString, actionId);
        ClientFixture f;
        // No token is set and no reply is scripted, since the id is turned down before a request
        // is made.
        const auto answer = await(ChatEndpoints::confirmChatAction(*f.client, actionId));
        QVERIFY(answer.ok());
        QCOMPARE(answer.value(), ChatConfirmOutcome::Failed);
        QCOMPARE(f.backend.requestCount(), 0);
    }

    void confirmRefreshesOnce_data()
    {
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<ChatConfirmOutcome>("outcome");
        QTest::newRow("then accepted") << 200 << ChatConfirmOutcome::Success;
        // A second 401 ends the call without another refresh, so a server that keeps refusing
        // cannot cause a loop.
        QTest::newRow("refused again") << 401 << ChatConfirmOutcome::Failed;
    }
    void confirmRefreshesOnce()
    {
        QFETCH(int, secondStatus);
        QFETCH(ChatConfirmOutcome, outcome);
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        f.backend.on("POST", "/api/auth/refresh", FakeReply::json(200, ChatTestSupport::tokens("access-2", "refresh-2")));
        // The queued 401 is used up by the first try; the standing reply registered next answers
        // the second.
        f.backend.enqueue("POST", "/api/chat/confirm/a1", FakeReply::json(401, QJsonObject{}));
        f.backend.on("POST", "/api/chat/confirm/a1", FakeReply::json(secondStatus, QJsonObject{}));
        const auto answer = await(ChatEndpoints::confirmChatAction(*f.client, "a1"));
        QVERIFY(answer.ok());
        QCOMPARE(answer.value(), outcome);
        const auto tries = f.backend.requests("POST", "/api/chat/confirm/a1");
        QCOMPARE(tries.size(), 2);
        QCOMPARE(tries[1].headerText("Authorization"), QStringLiteral("Bearer access-2"));
        // Each try gets its own request id, so the two can be told apart although they confirm the
        // same action.
        QVERIFY(tries[0].headerText("X-Request-Id") != tries[1].headerText("X-Request-Id"));
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/refresh"), 1);
    }

    void confirmAfterSignOutIsStale()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        // The reply would be a success, but it is held back so that the sign-out is certain to
        // come first.
        f.backend.on("POST", "/api/chat/confirm/a1", FakeReply::json(200, QJsonObject{}).heldUntil("answer"));
        const auto pending = ChatTestSupport::started(ChatEndpoints::confirmChatAction(*f.client, "a1"));
        // The order matters: the request must have reached the backend with the old token before
        // the tokens are cleared, and the gate opens only after that.
        QVERIFY(f.backend.waitForRequestCount(1));
        f.client->clearTokens();
        f.backend.releaseGate("answer");
        QTRY_VERIFY(pending->has_value());
        QVERIFY(!(*pending)->ok());
        QVERIFY((*pending)->error().isStale());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestChatSessions)
#include "tst_chatsessions.moc"
