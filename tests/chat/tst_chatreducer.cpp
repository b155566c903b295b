/*
 * Drives ChatReducer through whole conversations and compares the state it leaves behind. Each
 * test builds a Reducing, which owns a reducer, a state and an id counter, and chains calls that
 * wrap a value as a ChatAction and reduce it into that state. Because ids come from the counter,
 * rows can be compared exactly, but the expected numbers depend on the order of the calls. Two of
 * the tests are run from tables of rows.
 */
#include "ChatTestSupport.h"
#include "chat/ChatReducer.h"
#include "harness/TestRegistry.h"

#include <QTest>

// The reducer with a counter for ids, so every transition can be compared whole.

namespace {

using Item = ChatTimelineItem;
using Bubble = ChatTimelineItem::AssistantMessage;
using Run = ChatTimelineItem::ToolRun;
using Checklist = ChatTimelineItem::PlanChecklist;

// The id lambda captures this, so an object must stay where it was built: a copy's reducer would
// go on counting in the first object. The chaining methods return *this by reference for the same
// reason, and so that all steps act on one state.
struct Reducing
{
    // Shared by all prefixes: a user row "u-1" is followed by a reply "a-2", not "a-1". An id's
    // number thus tells how many ids had been drawn by then.
    int counter = 0;
    ChatReducer reducer{[this](const QString &prefix) { return prefix + u'-' + QString::number(++counter); }};
    ChatConversationState state;

    Reducing &act(ChatAction::Send send) { return apply({std::move(send)}); }
    Reducing &event(AgentEvent::Value value) { return apply({AgentEvent{std::move(value)}}); }
    Reducing &apply(ChatAction action)
    {
        reducer.reduce(state, action);
        return *this;
    }
    // A turn adds one row, the user's message. In a fresh conversation that is item 0, so the
    // first row of the reply is item 1.
    Reducing &turn(const QString &text)
    {
        apply({ChatAction::Send{text}});
        return apply({ChatAction::StreamStart{}});
    }
    Reducing &delta(const QString &text) { return event(AgentEvent::Delta{text}); }
    Reducing &toolStart(const QString &id, const QString &name = QStringLiteral("search_jobs"))
    {
        return event(AgentEvent::ToolStart{id, name});
    }
    // The name sent here differs from the one given at the start, which lets a test see that a row
    // is matched by id and keeps its first name.
    Reducing &toolEnd(const QString &id, bool ok = true)
    {
        return event(ToolEndEvent{id, QStringLiteral("other_name"), ok, QStringLiteral("done"), 12, {}});
    }
    Reducing &plan(QStringList steps) { return event(AgentEvent::Plan{std::move(steps)}); }
    Reducing &step(qint64 index, PlanStepStatus status) { return event(AgentEvent::PlanStepUpdate{index, status}); }
    Reducing &done(std::optional<QString> stopReason = std::nullopt, std::optional<QList<qint64>> cited = std::nullopt)
    {
        return event(DoneEvent{std::move(stopReason), std::nullopt, std::move(cited)});
    }
    // The id "t9" belongs to no tool row in these tests; only the action id varies.
    Reducing &confirmation(const QString &actionId)
    {
        return event(RequiresConfirmationEvent{"t9", "save_job", actionId, "2026-01-01T00:00:00Z", {"Save it"}});
    }
    const Item &item(qsizetype i) const { return state.items[i]; }
    // The row must be a checklist, since the result of as() is dereferenced unchecked.
    QList<PlanStepStatus> planStatuses(qsizetype i) const
    {
        QList<PlanStepStatus> out;
        for (const PlanStep &s : item(i).as<Checklist>()->steps)
            out.append(s.status);
        return out;
    }
};

Bubble bubble(const QString &text, bool streaming, QList<qint64> cited = {})
{
    return Bubble{text, streaming, true, std::move(cited)};
}

using S = PlanStepStatus;

} // namespace

class TestChatReducer : public QObject
{
    Q_OBJECT
private slots:
    void sendClosesTheRunningReply()
    {
        Reducing r;
        // The ids run u-1, a-2, one for the tool row, a-4, u-5. The tool start splits the reply
        // into two bubbles, and the second send closes the bubble and the tool still running.
        r.turn("hi").delta("par").toolStart("t1").delta("tial").turn("again");
        QCOMPARE(r.state.items.size(), 5);
        QCOMPARE(r.item(1), (Item{"a-2", bubble("par", false)}));
        QCOMPARE(r.item(2).as<Run>()->running, false);
        // A tool cut off by a new message has no known outcome, so the value stays empty instead
        // of becoming false.
        QCOMPARE(r.item(2).as<Run>()->succeeded, std::nullopt);
        QCOMPARE(r.item(3), (Item{"a-4", bubble("tial", false)}));
        QCOMPARE(r.item(4), (Item{"u-5", ChatTimelineItem::UserMessage{"again"}}));
        QVERIFY(r.state.isStreaming);
        // The new turn has no bubble until its first delta arrives.
        QCOMPARE(r.state.currentAssistantId, std::nullopt);
    }

    void deltasJoinIntoOneBubble()
    {
        Reducing r;
        r.turn("q").delta("Hel").delta("").delta("lo");
        QCOMPARE(r.state.items.size(), 2);
        QCOMPARE(r.item(1), (Item{"a-2", bubble("Hello", true)}));
        QCOMPARE(r.state.currentAssistantId, std::optional<QString>("a-2"));
        // An empty delta draws no id and changes nothing.
        QCOMPARE(r.counter, 2);
    }

    void toolEndMatchesTheEarliestRunningRow()
    {
        Reducing r;
        // Two rows share the id "t1". The first end settles item 1 as failed and leaves item 2 for
        // the next end.
        r.turn("q").toolStart("t1").toolStart("t1").toolEnd("t1", false);
        QCOMPARE(*r.item(1).as<Run>(), (Run{"t1", "search_jobs", false, false, "done", 12}));
        QCOMPARE(r.item(2).as<Run>()->running, true);
        // The current tool name is cleared by the first end, although another row is still
        // running.
        QCOMPARE(r.state.currentToolName, std::nullopt);
        r.toolEnd("t1");
        QCOMPARE(r.item(2).as<Run>()->succeeded, std::optional(true));
        QCOMPARE(r.item(2).as<Run>()->name, QStringLiteral("search_jobs"));
    }

    void unmatchedToolEndStillEndsTheBubble()
    {
        Reducing r;
        r.turn("q").toolStart("t1", "lookup").delta("x").toolEnd("zz");
        QCOMPARE(r.state.currentToolName, std::nullopt);
        QCOMPARE(r.item(1).as<Run>()->running, true);
        QCOMPARE(r.item(2).as<Bubble>()->streaming, false);
        // The end of the stream stops the row that no tool end matched, again without an outcome.
        r.apply({ChatAction::StreamEnd{}});
        QCOMPARE(r.item(1).as<Run>()->running, false);
        QCOMPARE(r.item(1).as<Run>()->succeeded, std::nullopt);
        QVERIFY(!r.state.isStreaming);
    }

    void planFollowsItsTurn()
    {
        Reducing r;
        // A step that arrives before any plan is dropped and adds no row.
        r.turn("q").step(0, S::Started);
        QCOMPARE(r.state.items.size(), 1);
        // Three steps take the indexes 0 to 2, so 3 and -1 lie just outside and must change
        // nothing.
        r.plan({"a", "b", "c"}).step(0, S::Started).step(1, S::Skipped).step(3, S::Completed).step(-1, S::Completed);
        QCOMPARE(r.planStatuses(1), (QList<S>{S::Started, S::Skipped, S::Pending}));
        r.done(QStringLiteral("end_turn"));
        // Finishing completes both started and pending steps, but a skipped step stays skipped.
        QCOMPARE(r.planStatuses(1), (QList<S>{S::Completed, S::Skipped, S::Completed}));
        // A new message leaves the old plan alone.
        r.turn("next").step(0, S::Pending);
        QCOMPARE(r.planStatuses(1), (QList<S>{S::Completed, S::Skipped, S::Completed}));
    }

    // The plan is left as it stands after the reasons "error" and "max_iterations" or while a
    // confirmation is pending. With no reason and nothing pending it is completed.
    void doneLeavesAnUnfinishedPlan_data()
    {
        QTest::addColumn<std::optional<QString>>("stopReason");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("finalized");
        QTest::newRow("error") << std::optional<QString>("error") << false << false;
        QTest::newRow("max_iterations") << std::optional<QString>("max_iterations") << false << false;
        QTest::newRow("confirmation pending") << std::optional<QString>() << true << false;
        QTest::newRow("no reason") << std::optional<QString>() << false << true;
    }
    void doneLeavesAnUnfinishedPlan()
    {
        QFETCH(std::optional<QString>, stopReason);
        QFETCH(bool, pending);
        QFETCH(bool, finalized);
        Reducing r;
        r.turn("q").plan({"a", "b"}).step(0, S::Started);
        // The confirmation has to come before done, because done looks at what is pending at that
        // moment.
        if (pending)
            r.confirmation("act-1");
        r.done(stopReason);
        QCOMPARE(r.planStatuses(1), finalized ? (QList<S>{S::Completed, S::Completed}) : (QList<S>{S::Started, S::Pending}));
    }

    void doneCitesIntoTheStreamingBubbleOnly()
    {
        Reducing r;
        // The items are the message, "first", the tool row and "second". Only item 3 is still
        // streaming when done arrives, so it alone gets the citations 4 and 5.
        r.turn("q").delta("first").toolStart("t").delta("second").done(std::nullopt, QList<qint64>{4, 5});
        QCOMPARE(*r.item(1).as<Bubble>(), bubble("first", false));
        QCOMPARE(*r.item(3).as<Bubble>(), bubble("second", false, {4, 5}));
        // Done closes the bubble but not the stream; that takes a StreamEnd or an error.
        QVERIFY(r.state.isStreaming);
        QCOMPARE(r.state.currentToolName, std::nullopt);
        Reducing plain;
        plain.turn("q").delta("x").done();
        QCOMPARE(plain.item(1).as<Bubble>()->citedJobIds, QList<qint64>{});
    }

    void confirmationKeepsTheBubbleOpen()
    {
        Reducing r;
        // Unlike a tool start, a confirmation neither adds a row nor closes the bubble, so "b"
        // still joins "a".
        r.turn("q").delta("a").confirmation("act-1").delta("b");
        QCOMPARE(r.state.items.size(), 2);
        QCOMPARE(r.item(1).as<Bubble>()->text, QStringLiteral("ab"));
        QCOMPARE(r.state.pendingConfirmation->actionId, QStringLiteral("act-1"));
    }

    void confirmResolved_data()
    {
        QTest::addColumn<QString>("actionId");
        QTest::addColumn<ChatConfirmOutcome>("outcome");
        QTest::addColumn<std::optional<QString>>("message");
        // The text of the error row expected at the end of the timeline; empty means that no row
        // may be added.
        QTest::addColumn<QString>("row");
        QTest::newRow("other action") << "act-2" << ChatConfirmOutcome::Failed << std::optional<QString>() << "";
        QTest::newRow("success") << "act-1" << ChatConfirmOutcome::Success << std::optional<QString>() << "";
        QTest::newRow("expired") << "act-1" << ChatConfirmOutcome::Expired << std::optional<QString>()
                                 << "That confirmation expired. Ask me again.";
        QTest::newRow("expired, own text") << "act-1" << ChatConfirmOutcome::Expired << std::optional<QString>("Late")
                                           << "Late";
        QTest::newRow("consumed") << "act-1" << ChatConfirmOutcome::Consumed << std::optional<QString>()
                                  << "That action already ran.";
        QTest::newRow("failed") << "act-1" << ChatConfirmOutcome::Failed << std::optional<QString>()
                                << "Couldn't run that action. Try again.";
    }
    void confirmResolved()
    {
        QFETCH(QString, actionId);
        QFETCH(ChatConfirmOutcome, outcome);
        QFETCH(std::optional<QString>, message);
        QFETCH(QString, row);
        Reducing r;
        // The pending confirmation keeps the plan's step open through done and StreamEnd, so the
        // success case still has something to complete.
        r.turn("q").plan({"a"}).confirmation("act-1").done().apply({ChatAction::StreamEnd{}});
        const qsizetype before = r.state.items.size();
        r.apply({ChatAction::ConfirmResolved{actionId, outcome, message}});
        // Whatever the outcome, an answer to the pending action clears it, even a failed one. An
        // answer to another action leaves it waiting.
        QCOMPARE(r.state.pendingConfirmation.has_value(), actionId != u"act-1");
        if (row.isEmpty()) {
            QCOMPARE(r.state.items.size(), before);
        } else {
            // The counter is read after the action, so the error row must hold the newest id.
            QCOMPARE(r.state.items.last(), (Item{"err-" + QString::number(r.counter),
                                                 ChatTimelineItem::Error{AgentErrorCode::Unknown, row}}));
        }
        if (outcome == ChatConfirmOutcome::Success && actionId == u"act-1")
            QCOMPARE(r.planStatuses(1), QList<S>{S::Completed});
    }

    void errorsEndTheTurnButKeepTheConfirmation()
    {
        Reducing r;
        r.turn("q").toolStart("t").confirmation("act-1").event(AgentEvent::Error{AgentErrorCode::Aborted, "Stopped"});
        QVERIFY(!r.state.isStreaming);
        QCOMPARE(r.item(1).as<Run>()->running, false);
        // The message took id 1 and the tool row 2; the confirmation drew none, so the error gets
        // 3.
        QCOMPARE(r.state.items.last(), (Item{"err-3", ChatTimelineItem::Error{AgentErrorCode::Aborted, "Stopped"}}));
        QVERIFY(r.state.pendingConfirmation);
    }

    void metaCardsLoadAndClear()
    {
        Reducing r;
        r.apply({ChatAction::Meta{42}}).turn("q").delta("x");
        JobCardEvent card;
        card.jobId = 1;
        // The same card sent twice gives two rows, jc-3 and jc-4: cards aren't merged by job id.
        // The first one also closes the open bubble.
        r.event(card).event(card);
        QCOMPARE(r.state.sessionId, std::optional<qint64>(42));
        QCOMPARE(r.item(1).as<Bubble>()->streaming, false);
        QCOMPARE(r.item(2).id, QStringLiteral("jc-3"));
        QCOMPARE(r.item(3).id, QStringLiteral("jc-4"));
        r.confirmation("a");
        r.apply({ChatAction::LoadSession{7, {Item{"u_1", ChatTimelineItem::UserMessage{"old"}}}}});
        ChatConversationState loaded;
        loaded.sessionId = 7;
        loaded.items = {Item{"u_1", ChatTimelineItem::UserMessage{"old"}}};
        // Comparing with a fresh state that has just a session id and items shows that loading
        // drops the streaming flag and the pending confirmation too.
        QCOMPARE(r.state, loaded);
        r.apply({ChatAction::Clear{}});
        QCOMPARE(r.state, ChatConversationState::initial());
    }

    void defaultIds()
    {
        const QString id = ChatReducer::defaultId("u");
        // Two characters for "u-" and 36 for a UUID written with hyphens and without braces.
        QCOMPARE(id.size(), 2 + 36);
        QVERIFY(id.startsWith("u-"));
        // Holds only if the part after the prefix is upper case already. Hex digits contain no U,
        // so the replacement touches the prefix alone.
        QCOMPARE(id, id.toUpper().replace("U-", "u-"));
    }
};

PELLORA_TEST_APPLESS_MAIN(TestChatReducer)
#include "tst_chatreducer.moc"
