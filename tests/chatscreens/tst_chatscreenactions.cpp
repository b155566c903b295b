#include "FakeChatStream.h"
#include "chat/ChatConversation.h"
#include "chat/ChatSessionsViewModel.h"
#include "chat/LiveChatService.h"
#include "chatscreens/ChatScreen.h"
#include "chatscreens/ConfirmGateController.h"
#include "core/ManualClock.h"
#include "harness/Await.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

// The chat screen's actions over a live conversation and the loopback backend: the history
// list kept in step with the turn the user is in, and the confirmation bar's call, its
// effect on the rest of the application and its count.

namespace {

using namespace std::chrono_literals;

const QString streamPath = QStringLiteral("/api/chat/jobs/stream");

QJsonObject storedChat(qint64 id, const QString &question)
{
    return {{"session", QJsonObject{{"id", id}, {"title", question}}},
            {"messages", QJsonArray{QJsonObject{{"id", 1}, {"role", "user"}, {"content", question}},
                                    QJsonObject{{"id", 2}, {"role", "assistant"}, {"content", "Stored."}}}}};
}

// One full-window chat screen with its history list, over a signed-in client.
struct ScreenFixture
{
    ScreenFixture()
    {
        f.client->setTokens(QStringLiteral("access"), QStringLiteral("refresh"), false);
        screen.setSessions(&sessions);
    }

    // The text of the conversation's latest user message, empty when it has none.
    QString latestQuestion() const
    {
        const QList<ChatTimelineItem> &items = conversation.state().items;
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            if (const auto *message = it->as<ChatTimelineItem::UserMessage>())
                return message->text;
        }
        return {};
    }

    ClientFixture f;
    ManualClock clock;
    std::shared_ptr<LiveChatService> service = std::make_shared<LiveChatService>(*f.client);
    ChatConversation conversation{service, ChatReducer(), std::nullopt, ChatSurface::Pellora, &clock};
    ChatSessionsViewModel sessions{service};
    ChatScreen screen{conversation, clock};
};

} // namespace

class TestChatScreenActions : public QObject
{
    Q_OBJECT

private slots:
    // A stored chat still being opened never lands over what the user did since: every
    // send, retry and New chat forgets it, and the reply in progress keeps streaming.
    void aLateStoredChatNeverReplacesTheTurn_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("question");
        QTest::newRow("send") << "send" << "A new question";
        QTest::newRow("retry") << "retry" << "The first question";
        QTest::newRow("new chat") << "new chat" << "";
    }
    void aLateStoredChatNeverReplacesTheTurn()
    {
        QFETCH(QString, action);
        QFETCH(QString, question);
        ScreenFixture s;
        // A finished first turn, for the retry to send again.
        s.f.backend.on("POST", streamPath,
                       FakeChatStream::reply({FakeChatStream::delta("First."), FakeChatStream::done()}));
        QVERIFY(s.screen.send(QStringLiteral("The first question")));
        QTRY_VERIFY(!s.conversation.isStreaming());

        s.f.backend.on("GET", "/api/chat/sessions/7",
                       FakeReply::json(200, storedChat(7, "An older chat")).heldUntil("seven"));
        Pending<void> opening(s.sessions.selectSession(7, &s.conversation));
        QTRY_COMPARE(s.f.backend.heldReplyCount("seven"), 1);
        s.f.backend.on("POST", streamPath,
                       FakeChatStream::reply({FakeChatStream::meta(42), FakeChatStream::delta("Working")}).keepingOpen());
        if (action == u"send")
            s.screen.send(question);
        else if (action == u"retry")
            s.screen.retry();
        else
            s.screen.newChat();

        s.f.backend.releaseGate("seven");
        opening.result();
        QVERIFY(s.conversation.sessionId() != std::optional<qint64>(7));
        QCOMPARE(s.latestQuestion(), question);
        QCOMPARE(s.conversation.isStreaming(), !question.isEmpty());
    }

    // The first message of a new chat heads the history as a provisional row until the
    // server lists the chat; New chat drops it, so no later reload brings back a ghost row.
    void newChatDropsTheProvisionalRow()
    {
        ScreenFixture s;
        s.f.backend.on("GET", "/api/chat/sessions", FakeReply::json(200, QJsonObject{{"sessions", QJsonArray{}}}));
        s.f.backend.on("POST", streamPath, FakeChatStream::reply({FakeChatStream::delta("Looking")}).keepingOpen());
        QVERIFY(s.screen.send(QStringLiteral("Find PM roles")));
        QCOMPARE(s.sessions.sessions().size(), 1);
        QCOMPARE(s.sessions.sessions().first().id, ChatSessionsViewModel::optimisticSessionId);
        QCOMPARE(s.sessions.sessions().first().title, std::optional<QString>("Find PM roles"));

        s.screen.newChat();
        QVERIFY(s.sessions.sessions().isEmpty());
        QVERIFY(s.conversation.state().items.isEmpty());
        await(s.sessions.load(std::nullopt));
        QVERIFY(s.sessions.sessions().isEmpty());
    }

    // A message refused before it goes out (over the byte budget) starts no provisional
    // row: no stream would ever end to take it away.
    void aRefusedMessageStartsNoProvisionalRow()
    {
        ScreenFixture s;
        QVERIFY(!s.screen.send(QString(3000, u'a')));
        QVERIFY(s.sessions.sessions().isEmpty());
        QCOMPARE(s.f.backend.requestCount("POST", streamPath), 0);
    }

    // A confirmed action reaches the rest of the application with the tool and preview it
    // had before the call, even when its bar went away during the call; an action the
    // server did not carry out reaches nothing.
    void aConfirmedActionReachesTheApplication_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reached");
        QTest::newRow("carried out") << 200 << true;
        QTest::newRow("already carried out") << 409 << false;
        QTest::newRow("expired") << 410 << false;
        QTest::newRow("failed") << 500 << false;
    }
    void aConfirmedActionReachesTheApplication()
    {
        QFETCH(int, status);
        QFETCH(bool, reached);
        ScreenFixture s;
        auto gate = std::make_unique<ConfirmGateController>(s.conversation, s.clock);
        QList<std::pair<QString, ConfirmationPreview>> effects;
        gate->setConfirmedEffect([&effects](const QString &toolName, const ConfirmationPreview &preview) {
            effects.append({toolName, preview});
        });
        const ConfirmationPreview preview{"Mark it applied", 12, QStringLiteral("applied"), std::nullopt, std::nullopt};
        ChatConversationState state;
        state.pendingConfirmation = PendingConfirmation{"act_1", "update_application_status",
                                                        s.clock.now().addSecs(60).toString(Qt::ISODate), preview};
        s.conversation.setState(state);
        s.f.backend.on("POST", "/api/chat/confirm/act_1",
                       FakeReply::json(status, QJsonObject{}).heldUntil("answer"));

        gate->confirm();
        QTRY_COMPARE(s.f.backend.heldReplyCount("answer"), 1);
        gate.reset();
        s.f.backend.releaseGate("answer");
        QTRY_VERIFY(!s.conversation.pendingConfirmation());
        QCOMPARE(effects.size(), reached ? 1 : 0);
        if (reached) {
            QCOMPARE(effects.first().first, QStringLiteral("update_application_status"));
            QCOMPARE(effects.first().second, preview);
        }
    }

    // The count rests once the time is up and while no bar shows it: no timer wakes the
    // process for a face that cannot change. Shown again, it tells the time left at once.
    void theCountRestsWhenExpiredOrHidden()
    {
        ScreenFixture s;
        ConfirmGateController &gate = *s.screen.confirmGate();
        ChatConversationState state;
        state.pendingConfirmation = PendingConfirmation{"act_1", "favorite_company",
                                                        s.clock.now().addSecs(3).toString(Qt::ISODate),
                                                        ConfirmationPreview{"Star Northwind"}};
        s.conversation.setState(state);
        QCOMPARE(gate.remaining(), 3);
        QCOMPARE(s.clock.pendingSleeps(), 1);

        gate.setShown(false);
        QCOMPARE(s.clock.pendingSleeps(), 0);
        s.clock.advance(1s);
        QCOMPARE(gate.remaining(), 3);
        gate.setShown(true);
        QCOMPARE(gate.remaining(), 2);
        QCOMPARE(s.clock.pendingSleeps(), 1);

        s.clock.advance(2s);
        QVERIFY(gate.expired());
        QCOMPARE(s.clock.pendingSleeps(), 0);
        s.clock.advance(5s);
        QVERIFY(gate.expired());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestChatScreenActions)
#include "tst_chatscreenactions.moc"
