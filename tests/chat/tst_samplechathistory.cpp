/*
 * Runs the session list, an open conversation and the undoable delete over one shared service and
 * client, against a backend seeded with sample data. Each step feeds the next: the list supplies
 * the id to open, the opened timeline supplies the reply to render, and the delete takes both
 * models. The undo window runs on a manual clock, so the test moves time itself and does not wait
 * for it.
 */
#include "SampleChat.h"
#include "chat/ChatConversation.h"
#include "chat/ChatMarkdownModel.h"
#include "chat/ChatSessionDeleteUndoCoordinator.h"
#include "chat/ChatSessionsViewModel.h"
#include "chat/LiveChatService.h"
#include "core/ManualClock.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include <QTest>

// The sample backend's stored chats through the history models, as a developer run shows
// them: listed, reopened with their plan, tool row and job cards, rendered, and deleted.

class TestSampleChatHistory : public QObject
{
    Q_OBJECT
private slots:
    void storedChatsListReopenAndDelete()
    {
        using namespace std::chrono_literals;
        ClientFixture f;
        SampleChat::install(f.backend, 0, true);
        auto service = std::make_shared<LiveChatService>(*f.client);
        ChatSessionsViewModel sessions(service);
        ChatConversation conversation(service);
        ManualClock clock;
        ChatSessionDeleteUndoCoordinator deletes(service, &clock);

        await(sessions.load());
        QCOMPARE(sessions.sessions().size(), 2);
        const QVariantMap copilotRow = sessions.sessionsModel()->get(0).toMap();
        QVERIFY(copilotRow.value(u"title"_qs).toString().startsWith(u"[Auto-context:"));
        QCOMPARE(copilotRow.value(u"displayTitle"_qs).toString(), QString());
        const qint64 markdownChat = sessions.sessions().at(1).id;

        await(sessions.selectSession(markdownChat, &conversation));
        QStringList kinds;
        // An item's kind is the part of its id before the first underscore, so an id such as
        // plan_7 would count as plan.
        for (const ChatTimelineItem &item : conversation.state().items)
            kinds.append(item.id.section(u'_', 0, 0));
        QCOMPARE(kinds, (QStringList{u"u"_qs, u"plan"_qs, u"a"_qs, u"tool"_qs, u"jc"_qs, u"jc"_qs}));

        ChatMarkdownModel reply;
        // Index 2 is known to be the assistant message because the order of kinds was compared
        // just above.
        reply.setText(conversation.state().items.at(2).as<ChatTimelineItem::AssistantMessage>()->text);
        QCOMPARE(reply.footer(), u"Pellora safety: verify salary and visa details with the employer."_qs);
        QCOMPARE(reply.rows().at(2).items.first(),
                 u"<a href=\"pellora://job/90412\">[job:90412]</a> at <a href=\"pellora://company/1\">(company "
                 u"1)</a>, sponsors visas"_qs);

        deletes.requestDelete(markdownChat, &sessions, &conversation);
        // The open chat empties at the request itself, before the undo window has run out.
        QVERIFY(conversation.state().items.isEmpty());
        clock.advance(5000ms);
        QTRY_COMPARE(f.backend.requestCount("DELETE", u"/api/chat/sessions/"_qs + QString::number(markdownChat)), 1);
        await(sessions.load());
        QCOMPARE(sessions.sessions().size(), 1);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSampleChatHistory)
#include "tst_samplechathistory.moc"
