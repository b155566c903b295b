/*
 * Drives a whole conversation against a local backend that answers with scripted event streams,
 * then checks the timeline rows, the requests that arrived and the analytics events. A test sets
 * up its reply first, sends a message, waits until streaming ends or a wanted row appears, and
 * compares the results. Time comes from a manual clock, so durations are exact. The final test
 * replaces the live service with a recorded one and steps through it by moving the clock.
 */
#include "ChatTestSupport.h"
#include "FakeChatStream.h"
#include "chat/ChatConversation.h"
#include "chat/ChatServiceFactory.h"
#include "chat/FixtureChatService.h"
#include "chat/LiveChatService.h"
#include "core/ManualClock.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include <QSignalSpy>
#include <QTest>

// The conversation over the live service and the loopback backend: how a turn ends or
// fails, what it reports, the byte budget, stop, clear and retry.

namespace Stream = FakeChatStream;

namespace {

// One conversation with what it depends on. The member order matters: the fixture and the
// conversation take the address of the clock, and the conversation uses the fixture's client, so
// it is declared last and destroyed first. The id function captures this, so a Chat must stay
// where it was constructed.
struct Chat
{
    ManualClock clock;
    ClientFixture f{false, {}, &clock};
    int counter = 0;
    // Row ids come from the counter, as a prefix with "-1", then "-2" and so on, which makes them
    // the same on each run.
    ChatConversation conversation{std::make_shared<LiveChatService>(*f.client),
                                  ChatReducer([this](const QString &p) { return p + u'-' + QString::number(++counter); }),
                                  std::nullopt, ChatSurface::Pellora, &clock};

    // Sends with the Job context and waits for the turn to end, whether it completes or fails. A
    // failing QVERIFY returns from this helper but not from the calling test, which then carries
    // on with its own checks.
    void sendAndFinish(const QString &text, std::optional<QString> preamble = std::nullopt)
    {
        QVERIFY(conversation.send(text, preamble, ChatContextType::Job));
        spinUntil([&] { return !conversation.isStreaming(); });
    }
    // Expects at least one row in the timeline. If the last row is no error, a placeholder comes
    // back, so that the comparison fails with a readable text instead of a null dereference.
    ChatTimelineItem::Error lastError() const
    {
        const auto *error = conversation.state().items.last().as<ChatTimelineItem::Error>();
        return error ? *error : ChatTimelineItem::Error{AgentErrorCode::Unknown, QStringLiteral("(no error row)")};
    }
    // Lists the reported stream events in order, as the name, a colon and the error kind. Events
    // without a kind end in the colon, as in "chat_stream_completed:". Comparing the whole list
    // also proves that a turn reported its ending just once.
    QStringList endings() const
    {
        QStringList out;
        for (const auto &event : f.events) {
            if (event.name.startsWith("chat_stream_"))
                out.append(event.name + u':' + event.properties.value("error_kind").toString());
        }
        return out;
    }
};

} // namespace

class TestChatConversation : public QObject
{
    Q_OBJECT
private slots:
    void completedTurn()
    {
        Chat chat;
        chat.f.backend.on("POST", ChatTestSupport::streamPath(),
                          Stream::reply({Stream::meta(31, true), Stream::toolStart("t1", "search_jobs"),
                                         Stream::toolEnd("t1", "search_jobs", true, "2 found"), Stream::delta("Two "),
                                         Stream::delta("jobs."), Stream::done({{"cited_job_ids", QJsonArray{4, 5}}})}));
        chat.sendAndFinish("  Find jobs \n");
        QCOMPARE(chat.conversation.sessionId(), std::optional<qint64>(31));
        const auto &items = chat.conversation.state().items;
        // Six frames make three rows: the user's message, the tool run and the answer. The end of
        // the tool updates the row its start created, and both deltas go into one answer.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[0].as<ChatTimelineItem::UserMessage>()->text, QStringLiteral("Find jobs"));
        // The cited ids arrive with the done frame, after the text, and are attached to the answer
        // that is already there.
        QCOMPARE(*items[2].as<ChatTimelineItem::AssistantMessage>(),
                 (ChatTimelineItem::AssistantMessage{"Two jobs.", false, true, {4, 5}}));
        QCOMPARE(chat.endings(), QStringList{"chat_stream_completed:"});
        const QVariantMap completed = chat.f.eventsNamed("chat_stream_completed").first().properties;
        QCOMPARE(completed.value("tool_count").toLongLong(), 1);
        QCOMPARE(completed.value("cited_job_count").toLongLong(), 2);
        QCOMPARE(completed.value("surface").toString(), QStringLiteral("pellora"));
        QCOMPARE(completed.value("context_type").toString(), QStringLiteral("job"));
        QVERIFY(completed.contains("first_content_ms"));
        QVERIFY(!completed.contains("stop_reason"));
        const QVariantMap sent = chat.f.eventsNamed("chat_message_sent").first().properties;
        QCOMPARE(sent.value("session_is_new").toBool(), true);
        // The same turn id appears in the sent event, the completed event and the request body,
        // which is what lets the three be matched later.
        QCOMPARE(sent.value("client_turn_id"), completed.value("client_turn_id"));
        QCOMPARE(chat.f.backend.lastRequest().jsonObject().value("client_turn_id").toString(),
                 sent.value("client_turn_id").toString());
        QCOMPARE(chat.conversation.itemsModel()->rowCount(), 3);

        // The next turn continues the session.
        chat.f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::done()}));
        chat.sendAndFinish("More");
        // The id 31 came from the first reply's meta frame. The conversation has to remember it,
        // or the second message would open another session.
        QCOMPARE(chat.f.backend.lastRequest().jsonObject().value("session_id").toInteger(), 31);
        QCOMPARE(chat.f.eventsNamed("chat_message_sent").last().properties.value("session_is_new").toBool(), false);
    }

    // The reply ends normally at the transport level but has no done frame. The user sees the same
    // text as for a dropped connection, while analytics tells the two apart: "incomplete" here,
    // "stream_interrupted" in the next test.
    void endsWithoutDoneAreInterrupted()
    {
        Chat chat;
        chat.f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::meta(1), Stream::delta("half")}));
        chat.sendAndFinish("q");
        // The partial answer stays in the timeline and stops streaming; the error is added as a
        // row after it.
        QCOMPARE(chat.conversation.state().items[1].as<ChatTimelineItem::AssistantMessage>()->streaming, false);
        QCOMPARE(chat.lastError(), (ChatTimelineItem::Error{AgentErrorCode::Interrupted,
                                                            "That response was interrupted."}));
        QCOMPARE(chat.endings(), QStringList{"chat_stream_failed:incomplete"});
    }

    void dropAfterTheFirstEventIsInterrupted()
    {
        Chat chat;
        const QByteArray first = Stream::delta("partial");
        // Using the size of the first frame as the drop point lets that frame through complete and
        // keeps the done frame from arriving.
        chat.f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({first, Stream::done()}).droppingAfter(first.size()));
        chat.sendAndFinish("q");
        QCOMPARE(chat.lastError(), (ChatTimelineItem::Error{AgentErrorCode::Interrupted,
                                                            "That response was interrupted."}));
        QCOMPARE(chat.endings(), QStringList{"chat_stream_failed:stream_interrupted"});
    }

    void refusedBeforeAnyByteIsNetwork()
    {
        Chat chat;
        // With the backend stopped there is no answer at all, which is the case that may be blamed
        // on the user's connection.
        chat.f.backend.stop();
        chat.sendAndFinish("q");
        QCOMPARE(chat.lastError(), (ChatTimelineItem::Error{AgentErrorCode::Network,
                                                            "Couldn't reach chat. Check your connection."}));
        QCOMPARE(chat.endings(), QStringList{"chat_stream_failed:network"});
    }

    // Which transport failures tell the user to check their connection.
    void connectivityFailures_data()
    {
        // The error travels as an int because that is what isConnectivityFailure is given,
        // together with whether an answer had begun.
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("responseStarted");
        QTest::addColumn<bool>("connectivity");
        QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << false << true;
        // The same error gives the opposite result once the answer has begun, because the server
        // was evidently reachable.
        QTest::newRow("refused mid-answer") << int(QNetworkReply::ConnectionRefusedError) << true << false;
        QTest::newRow("unreachable network") << int(QNetworkReply::UnknownNetworkError) << false << true;
        QTest::newRow("unreachable mid-answer") << int(QNetworkReply::UnknownNetworkError) << true << false;
        QTest::newRow("host not found") << int(QNetworkReply::HostNotFoundError) << false << true;
        // A server that closes the connection or takes too long was not necessarily out of reach,
        // so these two don't count even before an answer.
        QTest::newRow("closed by the server") << int(QNetworkReply::RemoteHostClosedError) << false << false;
        QTest::newRow("timeout") << int(QNetworkReply::TimeoutError) << false << false;
    }

    void connectivityFailures()
    {
        QFETCH(int, error);
        QFETCH(bool, responseStarted);
        QFETCH(bool, connectivity);
        QCOMPARE(ChatConversation::isConnectivityFailure(error, responseStarted), connectivity);
    }

    void errorEventThenDone()
    {
        Chat chat;
        chat.f.backend.on("POST", ChatTestSupport::streamPath(),
                          Stream::reply({Stream::error("max_iterations", "Too many steps"), Stream::done()}));
        chat.sendAndFinish("q");
        // The message from the error frame is shown as it came. The done frame that follows must
        // not add a row or report the turn as completed too, hence two rows and one ending below.
        QCOMPARE(chat.lastError(), (ChatTimelineItem::Error{AgentErrorCode::MaxIterations, "Too many steps"}));
        QCOMPARE(chat.conversation.state().items.size(), 2);
        QCOMPARE(chat.endings(), QStringList{"chat_stream_failed:agent_error"});
    }

    void refusedStatusReachesTheTimeline()
    {
        Chat chat;
        // The refusal is a plain HTTP status, not an error frame in a stream, yet it has to end up
        // as the same kind of timeline row.
        chat.f.backend.on("POST", ChatTestSupport::streamPath(), FakeReply::json(403, QJsonObject{}));
        chat.sendAndFinish("q");
        QCOMPARE(chat.lastError().code, AgentErrorCode::Forbidden);
        QCOMPARE(chat.endings(), QStringList{"chat_stream_failed:forbidden_not_enabled"});
    }

    // A preamble size of -1 means no preamble. Message and preamble share one limit of 2048 bytes,
    // and joining them costs 2 more: 1946 + 100 + 2 is exactly 2048 and passes, while 1947 gives
    // 2049 and is refused.
    void budget_data()
    {
        QTest::addColumn<int>("messageBytes");
        QTest::addColumn<int>("preambleBytes");
        QTest::addColumn<bool>("sent");
        QTest::newRow("2048") << 2048 << -1 << true;
        QTest::newRow("2049") << 2049 << -1 << false;
        QTest::newRow("1946 beside 100") << 1946 << 100 << true;
        QTest::newRow("1947 beside 100") << 1947 << 100 << false;
    }
    // The text is built to an exact UTF-8 size: 2049 becomes 1024 two-byte characters and one "x",
    // just 1025 characters. A limit that counted characters would wrongly let it through.
    void budget()
    {
        QFETCH(int, messageBytes);
        QFETCH(int, preambleBytes);
        QFETCH(bool, sent);
        Chat chat;
        chat.f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::done()}));
        // Two-byte characters count twice.
        const QString text = QString(messageBytes / 2, QChar(0xe9)) + QString(messageBytes % 2, u'x');
        const std::optional<QString> preamble =
            preambleBytes < 0 ? std::nullopt : std::optional(QString(preambleBytes, u'p'));
        QCOMPARE(chat.conversation.send(text, preamble, ChatContextType::None), sent);
        spinUntil([&] { return !chat.conversation.isStreaming(); });
        // The limit is enforced before anything goes out, so a refused message makes no request.
        QCOMPARE(chat.f.backend.requestCount(), sent ? 1 : 0);
        if (!sent) {
            // The error is the sole row: the refused text isn't added as a user message, isn't
            // reported as sent and isn't kept for a retry.
            QCOMPARE(chat.conversation.state().items.size(), 1);
            QCOMPARE(chat.lastError(),
                     (ChatTimelineItem::Error{AgentErrorCode::Unknown, "Message is too long (max 2KB)."}));
            QVERIFY(chat.f.eventsNamed("chat_message_sent").isEmpty());
            QVERIFY(!chat.conversation.retryLastTurn());
        } else {
            // Both accepted sizes, 2048 and 1946, fall into this bucket.
            QCOMPARE(chat.f.eventsNamed("chat_message_sent").first().properties.value("message_length_bucket").toString(),
                     QStringLiteral("1025-2048"));
        }
    }

    // Unlike a message that is too long, a blank one leaves no error row; send just returns false.
    void blankMessageChangesNothing()
    {
        Chat chat;
        QVERIFY(!chat.conversation.send(" \n\t ", std::nullopt, ChatContextType::None));
        QCOMPARE(chat.conversation.state(), ChatConversationState::initial());
    }

    void stopDuringATool()
    {
        Chat chat;
        chat.f.backend.on("POST", ChatTestSupport::streamPath(),
                          Stream::reply({Stream::delta("Looking"), Stream::toolStart("t1", "search_jobs")}).keepingOpen());
        QVERIFY(chat.conversation.send("q", std::nullopt, ChatContextType::None));
        // Waiting for the tool name makes sure that both frames have been handled, so the stop
        // hits a running tool and the row positions below hold.
        QTRY_COMPARE(chat.conversation.currentToolName(), std::optional<QString>("search_jobs"));
        // The conversation measures with this clock, so the reported duration is exactly 1500 ms
        // however long the test really takes.
        chat.clock.advance(std::chrono::milliseconds(1500));
        chat.conversation.cancel();
        const auto &items = chat.conversation.state().items;
        // These checks run straight after cancel without waiting, so the state has to be settled
        // by the time it returns.
        QVERIFY(!chat.conversation.isStreaming());
        QCOMPARE(items.size(), 3);
        QCOMPARE(items[1].as<ChatTimelineItem::AssistantMessage>()->streaming, false);
        QCOMPARE(items[2].as<ChatTimelineItem::ToolRun>()->running, false);
        // A stopped tool neither succeeded nor failed, so its result stays empty.
        QCOMPARE(items[2].as<ChatTimelineItem::ToolRun>()->succeeded, std::nullopt);
        QCOMPARE(chat.endings(), QStringList{"chat_stream_cancelled:"});
        QCOMPARE(chat.f.eventsNamed("chat_stream_cancelled").first().properties.value("duration_ms").toLongLong(), 1500);
        // The aborted reply never writes again, and the request is gone.
        QTRY_COMPARE(chat.f.backend.openConnectionCount(), 0);
        // Gives events that are still queued a chance to run, so a late write would show up in the
        // count that follows.
        QCoreApplication::processEvents();
        QCOMPARE(chat.conversation.state().items.size(), 3);
        // Retry sends the same text again.
        chat.f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::done()}));
        // The reply was replaced beforehand, since the earlier one stays open and the wait below
        // would not end. Retrying appends a new user message after the three existing rows, at
        // index 3, instead of rewriting the stopped turn.
        QVERIFY(chat.conversation.retryLastTurn());
        spinUntil([&] { return !chat.conversation.isStreaming(); });
        QCOMPARE(chat.f.backend.requestCount("POST", ChatTestSupport::streamPath()), 2);
        QCOMPARE(chat.conversation.state().items[3].as<ChatTimelineItem::UserMessage>()->text, QStringLiteral("q"));
    }

    // Clearing or destroying the conversation aborts its reply.
    void clearAndDestroyAbortTheReply()
    {
        Chat chat;
        chat.f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::delta("a")}).keepingOpen());
        QVERIFY(chat.conversation.send("q", std::nullopt, ChatContextType::None));
        // Two rows mean that the first delta has arrived, so the reply is under way when it is
        // cleared.
        QTRY_COMPARE(chat.conversation.state().items.size(), 2);
        chat.conversation.clear();
        QCOMPARE(chat.conversation.state(), ChatConversationState::initial());
        QTRY_COMPARE(chat.f.backend.openConnectionCount(), 0);
        // Clearing forgets the last message too, so there is nothing to retry.
        QVERIFY(!chat.conversation.retryLastTurn());

        // A second conversation on the same client, held by pointer so that the test can destroy
        // it in the middle of a reply.
        auto doomed = std::make_unique<ChatConversation>(std::make_shared<LiveChatService>(*chat.f.client));
        QVERIFY(doomed->send("q", std::nullopt, ChatContextType::None));
        QTRY_COMPARE(doomed->state().items.size(), 2);
        doomed.reset();
        QTRY_COMPARE(chat.f.backend.openConnectionCount(), 0);
        // One event comes from clear and one from the destructor; both report the turn they cut
        // off.
        QCOMPARE(chat.f.eventsNamed("chat_stream_cancelled").size(), 2);
    }

    void newSendReplacesARunningTurn()
    {
        Chat chat;
        // The queued reply answers the first request and stays open; the standing one set with
        // on() answers the second. With a single reply for both, the old and new answers couldn't
        // be told apart.
        chat.f.backend.enqueue("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::delta("old")}).keepingOpen());
        chat.f.backend.on("POST", ChatTestSupport::streamPath(), Stream::reply({Stream::delta("new"), Stream::done()}));
        QVERIFY(chat.conversation.send("first", std::nullopt, ChatContextType::None));
        QTRY_COMPARE(chat.conversation.state().items.size(), 2);
        chat.sendAndFinish("second");
        const auto &items = chat.conversation.state().items;
        // The replaced turn keeps its question and its partial answer, and the new turn adds two
        // rows after them.
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[1].as<ChatTimelineItem::AssistantMessage>()->text, QStringLiteral("old"));
        QCOMPARE(items[3].as<ChatTimelineItem::AssistantMessage>()->text, QStringLiteral("new"));
        // The old turn is reported as cancelled before the new one completes, so no turn is left
        // without an ending.
        QCOMPARE(chat.endings(), (QStringList{"chat_stream_cancelled:", "chat_stream_completed:"}));
    }

    // The status of the confirm request decides the outcome: 200 is a success, and 410 means that
    // the offered action has expired.
    void confirm_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<ChatConfirmOutcome>("outcome");
        QTest::newRow("200") << 200 << ChatConfirmOutcome::Success;
        QTest::newRow("410") << 410 << ChatConfirmOutcome::Expired;
    }
    void confirm()
    {
        QFETCH(int, status);
        QFETCH(ChatConfirmOutcome, outcome);
        Chat chat;
        chat.f.backend.on("POST", ChatTestSupport::streamPath(),
                          Stream::reply({Stream::frame("requires_confirmation",
                                                       {{"tool_id", "t"},
                                                        {"tool_name", "save_job"},
                                                        {"action_id", "act_1"},
                                                        {"expires_at", "2027-01-01T00:00:00Z"},
                                                        {"preview", QJsonObject{{"human_summary", "Save it"}}}}),
                                         Stream::done()}));
        chat.f.backend.on("POST", "/api/chat/confirm/act_1", FakeReply::empty(status == 200 ? 200 : status));
        chat.sendAndFinish("q");
        // The request for confirmation outlives the stream: the done frame ends the turn but
        // leaves the question open.
        QVERIFY(chat.conversation.pendingConfirmation());
        QCOMPARE(await(chat.conversation.confirm()), outcome);
        // An expired answer settles the question as well, so the user isn't asked again about an
        // action that can no longer run.
        QVERIFY(!chat.conversation.pendingConfirmation());
        QCOMPARE(chat.f.eventsNamed("chat_confirmation_resolved").first().properties.value("outcome").toString(),
                 ChatConfirmOutcomes::analyticsValue(outcome));
        // Nothing pending: failed without a request.
        QCOMPARE(await(chat.conversation.confirm()), ChatConfirmOutcome::Failed);
        // The count is still 1 after the second confirm, which shows that it was turned down
        // locally.
        QCOMPARE(chat.f.backend.requestCount("POST", "/api/chat/confirm/act_1"), 1);
    }

    // The recorded chat drives a conversation like the live one.
    void fixtureReplay()
    {
        ManualClock clock;
        auto service = FixtureChatService::named(ChatServiceFactory::chatFixtureName(), FixtureChatService::resourceDirectory(),
                                                 std::chrono::milliseconds(35), &clock);
        QVERIFY(service);
        // The service and the conversation run on the same clock, which is declared before them
        // and so outlives them.
        ChatConversation conversation(service, ChatReducer(), std::nullopt, ChatSurface::Copilot, &clock);
        QVERIFY(conversation.send("Show me PM internships in NYC", std::nullopt, ChatContextType::None));
        // One advance of 35 ms, the interval given to the service, for each entry of the script
        // plays the recording to its end without real waiting.
        for (int i = 0; i < service->script().size(); ++i)
            clock.advance(std::chrono::milliseconds(35));
        QVERIFY(!conversation.isStreaming());
        QCOMPARE(conversation.sessionId(), std::optional<qint64>(4101));
        QVERIFY(conversation.pendingConfirmation());
        // The row count and the session id above belong to the recording, so replacing it means
        // updating them here.
        QCOMPARE(conversation.itemsModel()->rowCount(), 7);
    }
};

PELLORA_TEST_MAIN(TestChatConversation)
#include "tst_chatconversation.moc"
