/*
 * Runs the client's chat code against the sample backend, from a raw event stream up to a whole
 * conversation with a stored session and an action to confirm. Each test installs the sample chat
 * on its own fixture, so sessions and used-up actions do not carry over. A conversation's session
 * id and pending action are read once streaming has ended. Confirming goes first through the
 * conversation and then straight through the service, to show that an action works once.
 */
#include "ChatTestSupport.h"
#include "SampleChat.h"
#include "chat/AutoContext.h"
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
        // Calls the transport directly, without a service or conversation on top, so the steps are
        // seen as they come off the stream.
        std::vector<ChatStreamStep> steps = await(ChatTestSupport::collectSteps(ChatStreamTransport::stream(
            f.client.get(), ChatStreamRequest{"Find PM roles", std::nullopt, QStringLiteral("About job 5"), "t1"},
            CancellationToken(), {})));
        // Holds the variant index of each event, so repeated kinds count once. The expected size
        // follows the variant itself: a new alternative raises it, and the test then fails until
        // the sample turn sends that kind too.
        QSet<int> kinds;
        bool sawMeta = false;
        for (const ChatStreamStep &step : steps) {
            QVERIFY(step.ok());
            // Meta is not one of the AgentEvent alternatives, so it is tracked by a flag instead
            // of an index.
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
        // The send returns while the turn is still running, so the checks below wait for the
        // stream to finish.
        QTRY_VERIFY(!conversation.isStreaming());
        const std::optional<qint64> sessionId = conversation.sessionId();
        QVERIFY(sessionId);
        QVERIFY(conversation.pendingConfirmation());

        const auto list = await(service->listSessions());
        QVERIFY(list.ok());
        // The session made by the turn comes first in the list and takes the question as its
        // title. The single turn has stored two messages.
        QCOMPARE(list.value().first().id, *sessionId);
        QCOMPARE(list.value().first().title, std::optional<QString>("Which companies sponsor visas?"));
        const auto detail = await(service->sessionDetail(*sessionId));
        QVERIFY(detail.ok());
        QCOMPARE(detail.value().messages.size(), 2);

        QCOMPARE(await(conversation.confirm()), ChatConfirmOutcome::Success);
        // The conversation has just used this action up. Asking the service again for the same id
        // is still answered with a value, Consumed, and not with an error.
        QCOMPARE(await(service->confirm(QStringLiteral("act_sample_1"))).value(),
                 ChatConfirmOutcome::Consumed);

        // Deleting really removes the session here: the list becomes empty and asking for the
        // detail fails.
        QVERIFY(await(service->deleteSession(*sessionId)).ok());
        QVERIFY(await(service->listSessions()).value().isEmpty());
        QVERIFY(!await(service->sessionDetail(*sessionId)).ok());
    }

    // The action proposed follows the question, or the job or company the co-pilot is
    // told about; once confirmed it is handed on, once only.
    void proposedActionFollowsTheQuestion_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<std::optional<QString>>("preamble");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QJsonObject>("preview");
        // Two rows share this preview: job 1005 is named in the question in one and just in the
        // preamble in the other, and both must lead to the same action.
        const QJsonObject applied{{"human_summary", "Mark job 1005 as applied"}, {"job_id", 1005}, {"action", "applied"}};
        QTest::newRow("a job named") << "I applied to job 1005" << std::optional<QString>()
                                     << "update_application_status" << applied;
        QTest::newRow("the job in view") << "I applied to this job"
                                         << std::optional<QString>(AutoContext::jobPreamble(1005))
                                         << "update_application_status" << applied;
        // The question says only "this company"; the id 7 comes from the preamble.
        QTest::newRow("the company in view")
            << "Add this company to my favorites" << std::optional<QString>(AutoContext::companyPreamble(7))
            << "favorite_company"
            << QJsonObject{{"human_summary", "Add company 7 to your favorites"}, {"company_id", 7}, {"is_favorite", true}};
        // With no id in the question and no preamble there is no job to mark, so the sample
        // proposes its own fixed job and a different tool.
        QTest::newRow("no job to mark") << "I applied to this job" << std::optional<QString>() << "set_job_status"
                                        << QJsonObject{{"human_summary",
                                                        "Save Senior Product Manager at Northwind Labs for later"},
                                                       {"job_id", 90412},
                                                       {"action", "check_later"}};
    }
    void proposedActionFollowsTheQuestion()
    {
        QFETCH(QString, question);
        QFETCH(std::optional<QString>, preamble);
        QFETCH(QString, tool);
        QFETCH(QJsonObject, preview);
        ClientFixture f;
        QList<std::pair<QString, QJsonObject>> confirmed;
        // The hook records each confirmed action that the backend hands on, with its tool name and
        // proposed values.
        SampleChat::install(f.backend, 0, false, [&confirmed](const QString &toolName, const QJsonObject &proposed) {
            confirmed.append({toolName, proposed});
        });
        auto service = std::make_shared<LiveChatService>(*f.client);
        ChatConversation conversation(service);
        // Every preamble is sent with the type Job, the company one included, so the proposed
        // action has to come from the text rather than from this type.
        QVERIFY(conversation.send(question, preamble, preamble ? ChatContextType::Job : ChatContextType::None));
        QTRY_VERIFY(!conversation.isStreaming());
        // Held as a copy, because its actionId is needed again after the conversation has
        // confirmed the action.
        const std::optional<PendingConfirmation> pending = conversation.pendingConfirmation();
        QVERIFY(pending);
        QCOMPARE(pending->toolName, tool);
        // The expected JSON goes through the same parser as the real preview. Comparing optionals
        // makes an expectation that fails to parse show up as a mismatch.
        QCOMPARE(std::optional(pending->preview), ConfirmationPreview::fromJson(preview));

        QCOMPARE(await(conversation.confirm()), ChatConfirmOutcome::Success);
        QCOMPARE(await(service->confirm(pending->actionId)).value(), ChatConfirmOutcome::Consumed);
        // Compared after both confirms, so the single entry proves that the second one was not
        // handed on. The values passed on are those of the preview, unchanged.
        QCOMPARE(confirmed, (QList<std::pair<QString, QJsonObject>>{{tool, preview}}));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSampleChat)
#include "tst_samplechat.moc"
