#include "ChatTestSupport.h"
#include "SampleChat.h"
#include "chat/ChatConversation.h"
#include "chat/LiveChatService.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include <QSignalSpy>
#include <QTest>

// The sample backend's chat, as the app meets it in a developer run: a turn carries every
// kind of event, and the stored sessions can be listed, opened, deleted and confirmed.

class TestSampleChat : public QObject
{
    Q_OBJECT
private slots:
    void turnCarriesEveryEventKind()
    {
        ClientFixture f;
        SampleChat::install(f.backend, 0);
        std::vector<ChatStreamStep> steps = await(ChatTestSupport::collectSteps(ChatStreamTransport::stream(
            f.client.get(), ChatStreamRequest{"Find PM roles", std::nullopt, QStringLiteral("About job 5"), "t1"},
            CancellationToken(), {})));
        QSet<int> kinds;
        bool sawMeta = false;
        for (const ChatStreamStep &step : steps) {
            QVERIFY(step.ok());
            if (step.value().asMeta())
                sawMeta = true;
            else
                kinds.insert(int(step.value().asEvent()->value.index()));
        }
        QVERIFY(sawMeta);
        // Every kind except the error event, which a good turn does not send.
        QCOMPARE(kinds.size(), int(std::variant_size_v<AgentEvent::Value>) - 1);
    }

    void sessionsRoundTrip()
    {
        ClientFixture f;
        SampleChat::install(f.backend, 0);
        auto service = std::make_shared<LiveChatService>(*f.client);
        ChatConversation conversation(service);
        QVERIFY(conversation.send("Which companies sponsor visas?", std::nullopt, ChatContextType::None));
        QTRY_VERIFY(!conversation.isStreaming());
        const std::optional<qint64> sessionId = conversation.sessionId();
        QVERIFY(sessionId);
        QVERIFY(conversation.pendingConfirmation());

        const auto list = await(service->listSessions());
        QVERIFY(list.ok());
        QCOMPARE(list.value().first().id, *sessionId);
        QCOMPARE(list.value().first().title, std::optional<QString>("Which companies sponsor visas?"));
        const auto detail = await(service->sessionDetail(*sessionId));
        QVERIFY(detail.ok());
        QCOMPARE(detail.value().messages.size(), 2);

        QCOMPARE(await(conversation.confirm()), ChatConfirmOutcome::Success);
        QCOMPARE(await(service->confirm(QStringLiteral("act_sample_1"))).value(),
                 ChatConfirmOutcome::Consumed);

        QVERIFY(await(service->deleteSession(*sessionId)).ok());
        QVERIFY(await(service->listSessions()).value().isEmpty());
        QVERIFY(!await(service->sessionDetail(*sessionId)).ok());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSampleChat)
#include "tst_samplechat.moc"
