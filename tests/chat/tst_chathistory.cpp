/*
 * Drives the session list, one conversation and the delete-with-undo coordinator through scripted
 * HTTP replies, and checks both the visible state and the requests that reach the backend. Test
 * bodies build their own HistoryFixture, which joins those objects through one shared service.
 * Replies held at a named gate let a test decide which of two overlapping requests finishes first,
 * and a manual clock moves the undo window without real waiting. AppEvents is process-wide, so
 * tests that count toasts attach a spy before the action that may raise one. The outbox tests keep
 * their store outside the fixture, which stands for one run of the app.
 */
#include "FakeChatStream.h"
#include "chat/AutoContext.h"
#include "chat/ChatConversation.h"
#include "chat/ChatSessionDeleteUndoCoordinator.h"
#include "chat/ChatSessionsViewModel.h"
#include "chat/LiveChatService.h"
#include "core/AppEvents.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

// The history list, opening stored chats and deleting them with undo, against the loopback
// backend.

namespace {

using namespace std::chrono_literals;

const QString sessionsPath = u"/api/chat/sessions"_qs;

// The default of Undefined leaves the title key out of the object altogether, which is a different
// reply from a blank title: row(42) sends an id alone.
QJsonObject row(qint64 id, const QJsonValue &title = QJsonValue::Undefined)
{
    QJsonObject object{{"id", id}};
    if (!title.isUndefined())
        object.insert("title", title);
    return object;
}

// Keeps the rows in the order given, repeated ids included, since tests compare the list's order
// with what was sent.
FakeReply listOf(const QList<QJsonObject> &rows)
{
    QJsonArray array;
    for (const QJsonObject &object : rows)
        array.append(object);
    return FakeReply::json(200, QJsonObject{{"sessions", array}});
}

// The message id is 1 whichever session is asked for, so tests tell chats apart by session id and
// text.
FakeReply detailOf(qint64 id, const QString &userText)
{
    return FakeReply::json(200, QJsonObject{{"session", QJsonObject{{"id", id}}},
                                            {"messages", QJsonArray{QJsonObject{{"id", 1}, {"role", "user"},
                                                                                {"content", userText}}}}});
}

// Reads the ids in display order, so rows hidden by a pending delete are absent and a provisional
// row appears under optimisticSessionId.
QList<qint64> idsOf(const ChatSessionsViewModel &model)
{
    QList<qint64> ids;
    for (const ChatSessionSummary &session : model.sessions())
        ids.append(session.id);
    return ids;
}

// Each row's title, "-" for none.
QStringList titlesOf(const ChatSessionsViewModel &model)
{
    QStringList titles;
    for (const ChatSessionSummary &session : model.sessions())
        titles.append(session.title.value_or(u"-"_qs));
    return titles;
}

// The address of one session, used with GET to open a chat as well as with DELETE; the method
// given to the backend tells the two apart.
QString deletePath(qint64 id)
{
    return sessionsPath + u'/' + QString::number(id);
}

// Everything one history column needs over one backend.
struct HistoryFixture
{
    HistoryFixture()
        : service(std::make_shared<LiveChatService>(*f.client))
        , sessions(service)
        , conversation(service)
        , deletes(service, &clock)
    {
        // A default answer for any numeric session id, so a delete that a test doesn't script
        // succeeds. Tests that need a failure or a held reply register the exact path later and
        // rely on it winning over this pattern.
        f.backend.onRegex("DELETE", QRegularExpression(u"^/api/chat/sessions/\\d+$"_qs), FakeReply::empty(204));
    }

    // Queues one list reply and waits for the load that takes it, so the rows are in place on
    // return. Each call queues its own reply, so a second call can bring a different list.
    void loadRows(const QList<QJsonObject> &rows)
    {
        f.backend.enqueue("GET", sessionsPath, listOf(rows));
        await(sessions.load());
    }

    // Members are built in this order, whatever the initialiser list says. service is made from
    // the client in f, and deletes is given the address of clock, so f and clock must come first
    // and are destroyed last.
    ClientFixture f;
    ManualClock clock;
    std::shared_ptr<LiveChatService> service;
    ChatSessionsViewModel sessions;
    ChatConversation conversation;
    ChatSessionDeleteUndoCoordinator deletes;
};

} // namespace

// Each private slot is run by Qt Test as a test, and a slot ending in _data fills the table for
// the slot of the same name without it. QFETCH finds columns by name, so a column renamed in one
// has to be renamed in the other.
class TestChatHistory : public QObject
{
    Q_OBJECT
private slots:
    // The first load's reply, with sessions 1 and 2, is released after the second load has
    // finished with session 3. Arriving last, it must change neither the rows nor the loading
    // flag.
    void theLaterOfTwoLoadsWins()
    {
        HistoryFixture h;
        h.f.backend.enqueue("GET", sessionsPath, {listOf({row(1), row(2)}).heldUntil(u"first"_qs), listOf({row(3)})});
        h.sessions.load();
        // Waits until the first request has taken the held reply; a second load started earlier
        // could be given it instead.
        QTRY_COMPARE(h.f.backend.heldReplyCount(u"first"_qs), 1);
        auto second = h.sessions.load();
        await(std::move(second));
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{3}));
        QVERIFY(!h.sessions.isLoading());
        h.f.backend.releaseGate(u"first"_qs);
        QTRY_COMPARE(h.f.backend.heldReplyCount(), 0);
        // Nothing signals that a late reply was ignored, so the event loop gets 50 ms in which a
        // wrong update could show itself.
        QTest::qWait(50);
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{3}));
        QVERIFY(!h.sessions.isLoading());
    }

    // New chat, opening a row or the first message of a new chat while the list loads:
    // the load still ends with the server's rows, and a chat the user has left does not
    // take the new provisional title.
    void aLoadOverlappingTheProvisionalRowEndsWithTheServersRows_data()
    {
        // begunBefore is the provisional title set before the load, empty for none; activeId is
        // the session passed to load, 0 for none. meanwhile lists the steps taken while the first
        // reply is held: "clear" drops the provisional row, other text begins one.
        QTest::addColumn<QString>("begunBefore");
        QTest::addColumn<qint64>("activeId");
        QTest::addColumn<QStringList>("meanwhile");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QStringList>("titles");
        // One request when the step during the load changed nothing, two when a provisional row
        // was begun or cleared and the list had to be asked for again.
        QTest::addColumn<int>("listRequests");
        const qint64 provisional = ChatSessionsViewModel::optimisticSessionId;
        QTest::newRow("new chat, nothing provisional")
            << QString() << qint64(0) << QStringList{u"clear"_qs} << QList<qint64>{42, 7}
            << QStringList{u"-"_qs, u"Berlin roles"_qs} << 1;
        QTest::newRow("provisional row cleared")
            << u"Find PM roles"_qs << qint64(0) << QStringList{u"clear"_qs} << QList<qint64>{42, 7}
            << QStringList{u"-"_qs, u"Berlin roles"_qs} << 2;
        QTest::newRow("provisional row begun")
            << QString() << qint64(0) << QStringList{u"Find PM roles"_qs} << QList<qint64>{provisional, 42, 7}
            << QStringList{u"Find PM roles"_qs, u"-"_qs, u"Berlin roles"_qs} << 2;
        // "Find PM roles" was meant for session 42, but that chat is left during the load. Row 42
        // must therefore stay untitled, and "Berlin jobs" must go to the provisional row alone.
        QTest::newRow("chat 42 left for a new one")
            << u"Find PM roles"_qs << qint64(42) << QStringList{u"clear"_qs, u"Berlin jobs"_qs}
            << QList<qint64>{provisional, 42, 7} << QStringList{u"Berlin jobs"_qs, u"-"_qs, u"Berlin roles"_qs} << 2;
    }
    void aLoadOverlappingTheProvisionalRowEndsWithTheServersRows()
    {
        QFETCH(QString, begunBefore);
        QFETCH(qint64, activeId);
        QFETCH(QStringList, meanwhile);
        QFETCH(QList<qint64>, ids);
        QFETCH(QStringList, titles);
        QFETCH(int, listRequests);
        HistoryFixture h;
        const FakeReply rows = listOf({row(42), row(7, u"Berlin roles"_qs)});
        // The standing answer serves repeat requests at once, while the queued copy is taken by
        // the first request and held.
        h.f.backend.on("GET", sessionsPath, rows);
        h.f.backend.enqueue("GET", sessionsPath, rows.heldUntil(u"first"_qs));
        if (!begunBefore.isEmpty())
            h.sessions.beginOptimisticSession(begunBefore);
        QSignalSpy loading(&h.sessions, &ChatSessionsViewModel::isLoadingChanged);
        // 0 in the table becomes nullopt here, so it is not passed on as a session id.
        h.sessions.load(activeId ? std::optional(activeId) : std::nullopt);
        QTRY_COMPARE(h.f.backend.heldReplyCount(u"first"_qs), 1);
        for (const QString &step : meanwhile) {
            if (step == u"clear")
                h.sessions.clearOptimisticSession();
            else
                h.sessions.beginOptimisticSession(step);
        }
        h.f.backend.releaseGate(u"first"_qs);
        QTRY_VERIFY(!h.sessions.isLoading());
        QCOMPARE(idsOf(h.sessions), ids);
        QCOMPARE(titlesOf(h.sessions), titles);
        QCOMPARE(h.f.backend.requestCount("GET", sessionsPath), listRequests);
        // The spinner stays up until the rows are in: on once, off once.
        QCOMPARE(loading.size(), 2);
    }

    // The title comes from the first message: the job preamble is removed, the first line with
    // text is taken and its runs of blanks are joined, which gives "Find PM roles". Loading with
    // active id 42 then lends this title to row 42 until the server has a usable one.
    void provisionalTitleUntilTheServerHasARealOne()
    {
        HistoryFixture h;
        h.sessions.beginOptimisticSession(AutoContext::jobPreamble(9) + u"\n\n  Find   PM roles\nin NYC"_qs);
        QCOMPARE(h.sessions.sessions().first().title, std::optional(u"Find PM roles"_qs));
        // Three titles that count as missing: no key at all, blanks, and the first 50 characters
        // of the preamble, which say nothing about the chat.
        const QList<QJsonValue> placeholders{QJsonValue::Undefined, u"  "_qs, AutoContext::jobPreamble(9).left(50)};
        for (const QJsonValue &title : placeholders) {
            h.f.backend.enqueue("GET", sessionsPath, listOf({row(7, u"Old"_qs), row(42, title)}));
            await(h.sessions.load(42));
            // The provisional row is gone, and its title has moved to row 42 at the place where
            // the server listed it.
            QCOMPARE(idsOf(h.sessions), (QList<qint64>{7, 42}));
            QCOMPARE(h.sessions.sessions().at(1).title, std::optional(u"Find PM roles"_qs));
        }
        h.f.backend.enqueue("GET", sessionsPath, listOf({row(42, u"PM roles in NYC"_qs)}));
        await(h.sessions.load(42));
        QCOMPARE(h.sessions.sessions().first().title, std::optional(u"PM roles in NYC"_qs));
        // Once a real title has arrived the provisional one is forgotten, so a later reply without
        // a title must not bring "Find PM roles" back.
        h.f.backend.enqueue("GET", sessionsPath, listOf({row(42)}));
        await(h.sessions.load(42));
        QCOMPARE(h.sessions.sessions().first().title, std::nullopt);
    }

    // A load without an active id names no session that could take over the provisional title, so
    // the provisional row stays in front of the server's rows until it is cleared.
    void provisionalRowStaysUntilTheServerListsTheSession()
    {
        HistoryFixture h;
        h.sessions.beginOptimisticSession(u"Hello"_qs);
        h.sessions.beginOptimisticSession(u"Hello again"_qs);
        QCOMPARE(h.sessions.sessions().size(), 1);
        h.loadRows({row(1, u"A"_qs)});
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{ChatSessionsViewModel::optimisticSessionId, 1}));
        QCOMPARE(h.sessions.sessionsModel()->get(0).toMap().value(u"isProvisional"_qs).toBool(), true);
        // A preamble with nothing after it yields no title, so this call must leave "Hello again"
        // in place.
        h.sessions.beginOptimisticSession(AutoContext::companyPreamble(3) + u"\n\n"_qs);
        QCOMPARE(h.sessions.sessions().first().title, std::optional(u"Hello again"_qs));
        h.sessions.clearOptimisticSession();
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{1}));
    }

    // Session 3 is asked for first but answered last. The conversation must keep session 5 and its
    // text, and the overtaken open must end silently.
    void onlyTheLatestOpenedSessionLands()
    {
        HistoryFixture h;
        QSignalSpy toasts(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        h.f.backend.on("GET", deletePath(3), detailOf(3, u"three"_qs).heldUntil(u"three"_qs));
        h.f.backend.on("GET", deletePath(5), detailOf(5, u"five"_qs));
        // Not awaited, because the reply is held until the gate opens further down and the wait
        // could not end before then.
        h.sessions.selectSession(3, &h.conversation);
        QTRY_COMPARE(h.f.backend.heldReplyCount(u"three"_qs), 1);
        await(h.sessions.selectSession(5, &h.conversation));
        QCOMPARE(h.conversation.sessionId(), std::optional<qint64>(5));
        h.f.backend.releaseGate(u"three"_qs);
        QTRY_COMPARE(h.f.backend.heldReplyCount(), 0);
        QTest::qWait(50);
        QCOMPARE(h.conversation.sessionId(), std::optional<qint64>(5));
        QCOMPARE(h.conversation.state().items.first().as<ChatTimelineItem::UserMessage>()->text, u"five"_qs);
        QCOMPARE(toasts.size(), 0);
    }

    // Both opens fail, yet one toast is expected, for session 5. The failure of 3 arrives after it
    // was overtaken and must not add a second.
    void aFailedOpenToastsOnlyForTheLatest()
    {
        HistoryFixture h;
        QSignalSpy toasts(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        h.f.backend.on("GET", deletePath(3), FakeReply::json(500, QJsonObject{}).heldUntil(u"three"_qs));
        h.f.backend.on("GET", deletePath(5), FakeReply::json(500, QJsonObject{}));
        h.sessions.selectSession(3, &h.conversation);
        QTRY_COMPARE(h.f.backend.heldReplyCount(u"three"_qs), 1);
        await(h.sessions.selectSession(5, &h.conversation));
        h.f.backend.releaseGate(u"three"_qs);
        QTRY_COMPARE(h.f.backend.heldReplyCount(), 0);
        QTest::qWait(50);
        QCOMPARE(toasts.size(), 1);
        // The signal's first argument is a map, and its "message" entry holds the toast text.
        QCOMPARE(toasts.first().first().toMap().value(u"message"_qs).toString(), u"Couldn't load that chat. Try again."_qs);
        QCOMPARE(h.conversation.sessionId(), std::nullopt);
    }

    // One deletion at a time is open to undo. Asking for another sends the first without waiting
    // for its window to end and starts a fresh window, with pendingSerial going from 1 to 2.
    void aSecondDeleteSendsTheFirstAtOnce()
    {
        HistoryFixture h;
        h.loadRows({row(1), row(2), row(3)});
        h.deletes.requestDelete(1, &h.sessions, &h.conversation);
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{2, 3}));
        QCOMPARE(h.deletes.pendingSerial(), 1);
        QCOMPARE(h.deletes.secondsLeft(), 5);
        h.clock.advance(1000ms);
        h.clock.advance(1000ms);
        QCOMPARE(h.deletes.secondsLeft(), 3);
        h.deletes.requestDelete(2, &h.sessions, &h.conversation);
        QCOMPARE(h.deletes.pendingSerial(), 2);
        QTRY_COMPARE(h.f.backend.requestCount("DELETE", deletePath(1)), 1);
        // The window runs five seconds from the second request, so the two seconds already spent
        // on session 1 don't count: nothing is sent at 4999 ms, and the next millisecond sends it.
        h.clock.advance(4999ms);
        QTest::qWait(50);
        QCOMPARE(h.f.backend.requestCount("DELETE", deletePath(2)), 0);
        h.clock.advance(1ms);
        QTRY_COMPARE(h.f.backend.requestCount("DELETE", deletePath(2)), 1);
        QVERIFY(!h.deletes.isActive());
        // An id stays in pendingDeleteIds after the request has gone out, until its answer is in,
        // so this has to be waited for.
        QTRY_VERIFY(h.sessions.pendingDeleteIds().isEmpty());
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{3}));
    }

    // Deleting the open chat also empties the conversation, so undo has two things to restore: the
    // row at its old place between 1 and 3, and the session id with its items.
    void undoRestoresTheRowAndTheOpenChat()
    {
        HistoryFixture h;
        h.loadRows({row(1), row(2), row(3)});
        const QList<ChatTimelineItem> items{{u"u_1"_qs, ChatTimelineItem::UserMessage{u"hi"_qs}}};
        h.conversation.loadSession(2, items);
        h.deletes.requestDelete(2, &h.sessions, &h.conversation);
        QCOMPARE(h.conversation.sessionId(), std::nullopt);
        QVERIFY(h.conversation.state().items.isEmpty());
        h.deletes.undo(&h.sessions, &h.conversation);
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{1, 2, 3}));
        QCOMPARE(h.conversation.sessionId(), std::optional<qint64>(2));
        QCOMPARE(h.conversation.state().items, items);
        // Goes past the five-second window to show that undo cancelled the deletion and did not
        // merely show the row again.
        h.clock.advance(6000ms);
        QTest::qWait(50);
        QCOMPARE(h.f.backend.requestCount("DELETE", deletePath(2)), 0);
        QVERIFY(h.sessions.pendingDeleteIds().isEmpty());
    }

    // Deleting the open chat stops its reply for good; Undo brings the chat back as that
    // stop leaves it, not as a reply still writing with a tool still at work.
    void undoMidReplyRestoresTheChatSettled()
    {
        HistoryFixture h;
        // The reply opens session 5, starts a tool and writes part of a message. The connection
        // then stays open, so the chat is still streaming when the delete comes.
        h.f.backend.on("POST", u"/api/chat/jobs/stream"_qs,
                       FakeChatStream::reply({FakeChatStream::meta(5), FakeChatStream::toolStart(u"t1"_qs, u"search_jobs"_qs),
                                              FakeChatStream::delta(u"Two jobs so"_qs)})
                           .keepingOpen());
        h.loadRows({row(5), row(6)});
        QVERIFY(h.conversation.send(u"Find jobs"_qs));
        // The user's message, the tool run and the partial answer, at indexes 0, 1 and 2.
        QTRY_COMPARE(h.conversation.state().items.size(), 3);
        QVERIFY(h.conversation.state().items.at(2).as<ChatTimelineItem::AssistantMessage>()->streaming);

        h.deletes.requestDelete(5, &h.sessions, &h.conversation);
        h.deletes.undo(&h.sessions, &h.conversation);
        const QList<ChatTimelineItem> &items = h.conversation.state().items;
        QCOMPARE(h.conversation.sessionId(), std::optional<qint64>(5));
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(1).as<ChatTimelineItem::ToolRun>()->running, false);
        QCOMPARE(items.at(2).as<ChatTimelineItem::AssistantMessage>()->text, u"Two jobs so"_qs);
        QCOMPARE(items.at(2).as<ChatTimelineItem::AssistantMessage>()->streaming, false);
        QVERIFY(!h.conversation.isStreaming());
    }

    // The user has moved on to chat 9 before undoing. The row for 1 must return, but putting its
    // messages back as well would wipe out the chat on screen.
    void undoLeavesANewChatAlone()
    {
        HistoryFixture h;
        h.loadRows({row(1)});
        h.conversation.loadSession(1, {{u"u_1"_qs, ChatTimelineItem::UserMessage{u"old"_qs}}});
        h.deletes.requestDelete(1, &h.sessions, &h.conversation);
        const QList<ChatTimelineItem> fresh{{u"u_9"_qs, ChatTimelineItem::UserMessage{u"new"_qs}}};
        h.conversation.loadSession(9, fresh);
        h.deletes.undo(&h.sessions, &h.conversation);
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{1}));
        QCOMPARE(h.conversation.state().items, fresh);
    }

    // The DELETE goes out when the window ends and gets a 500, so the row must return at its old
    // place, not at either end, with one toast.
    void aFailedDeleteBringsTheRowBackWithItsToast()
    {
        HistoryFixture h;
        QSignalSpy toasts(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        h.f.backend.on("DELETE", deletePath(2), FakeReply::json(500, QJsonObject{}));
        h.loadRows({row(1), row(2), row(3)});
        h.deletes.requestDelete(2, &h.sessions, &h.conversation);
        h.clock.advance(5000ms);
        QTRY_COMPARE(idsOf(h.sessions), (QList<qint64>{1, 2, 3}));
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().first().toMap().value(u"message"_qs).toString(),
                 u"Couldn't delete that chat. It's back in your history."_qs);
        QVERIFY(h.sessions.pendingDeleteIds().isEmpty());
    }

    // The server still lists both sessions while their deletions are unfinished: 1 is sent with
    // its answer held, 2 is inside its undo window. The reload has to filter out both.
    void aReloadDuringTwoDeletionsHidesBoth()
    {
        HistoryFixture h;
        h.f.backend.on("DELETE", deletePath(1), FakeReply::empty(204).heldUntil(u"one"_qs));
        h.loadRows({row(1), row(2), row(3)});
        h.deletes.requestDelete(1, &h.sessions, &h.conversation);
        h.deletes.requestDelete(2, &h.sessions, &h.conversation);
        QTRY_COMPARE(h.f.backend.heldReplyCount(u"one"_qs), 1);
        h.loadRows({row(1), row(2), row(3)});
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{3}));
        h.f.backend.releaseGate(u"one"_qs);
    }

    // Dismissing withdraws the offer to undo, so isActive turns false at once, but the deletion
    // itself stands and must have been sent when the five seconds are over.
    void dismissingTheToastStillDeletes()
    {
        HistoryFixture h;
        h.loadRows({row(1)});
        h.deletes.requestDelete(1, &h.sessions, &h.conversation);
        h.deletes.dismissToast();
        QVERIFY(!h.deletes.isActive());
        h.clock.advance(5000ms);
        QTRY_COMPARE(h.f.backend.requestCount("DELETE", deletePath(1)), 1);
    }

    // Session 1 is dismissed and session 2 still open to undo when the coordinator is destroyed.
    // The clock is never advanced here, so neither request can owe its sending to the window
    // running out.
    void closingWithinTheWindowDeletesAtOnce()
    {
        HistoryFixture h;
        h.loadRows({row(1), row(2)});
        auto deletes = std::make_unique<ChatSessionDeleteUndoCoordinator>(h.service, &h.clock);
        deletes->requestDelete(1, &h.sessions, &h.conversation);
        deletes->dismissToast();
        deletes->requestDelete(2, &h.sessions, &h.conversation);
        deletes.reset();
        QTRY_COMPARE(h.f.backend.requestCount("DELETE", deletePath(1)), 1);
        QTRY_COMPARE(h.f.backend.requestCount("DELETE", deletePath(2)), 1);
    }

    // The outbox keeps, for each account, the deletions the server has not yet settled. The id
    // must be stored as soon as the delete is requested and survive both the coordinator and the
    // client, so that a later start can send it again.
    void aDeletionCutOffByQuittingIsSentAtTheNextStart()
    {
        // Declared before the fixtures because it has to outlive them: it plays the part of the
        // settings that remain between two runs.
        std::unique_ptr<UserDefaults> store(UserDefaults::inMemory());
        auto h = std::make_unique<HistoryFixture>();
        h->f.backend.on("DELETE", deletePath(1), FakeReply::noResponse());
        h->loadRows({row(1), row(2)});
        {
            ChatSessionDeleteUndoCoordinator deletes(h->service, &h->clock);
            deletes.setOutbox(std::make_shared<ChatDeleteOutbox>(*store, u"user-a"_qs));
            deletes.requestDelete(1, &h->sessions, &h->conversation);
            // A new outbox over the same store and account reads the id back, so this checks what
            // was stored and not what the coordinator remembers.
            QCOMPARE(ChatDeleteOutbox(*store, u"user-a"_qs).ids(), (QList<qint64>{1}));
        } // the window closes; the request never gets its answer
        QTRY_COMPARE(h->f.backend.requestCount("DELETE", deletePath(1)), 1);
        QCOMPARE(ChatDeleteOutbox(*store, u"user-a"_qs).ids(), (QList<qint64>{1}));
        h.reset(); // quitting: the client aborts the request still in flight
        QCOMPARE(ChatDeleteOutbox(*store, u"user-a"_qs).ids(), (QList<qint64>{1}));

        // Another account starts: nothing of user-a's is sent.
        HistoryFixture next;
        ChatSessionDeleteUndoCoordinator other(next.service, &next.clock);
        other.setOutbox(std::make_shared<ChatDeleteOutbox>(*store, u"user-b"_qs));
        other.resumeOutbox(&next.sessions);
        // The same account starts again: the deletion goes out and leaves the outbox.
        ChatSessionDeleteUndoCoordinator again(next.service, &next.clock);
        again.setOutbox(std::make_shared<ChatDeleteOutbox>(*store, u"user-a"_qs));
        again.resumeOutbox(&next.sessions);
        // Both coordinators share this backend, so the count would be 2 if the one for user-b had
        // sent the id too.
        QTRY_COMPARE(next.f.backend.requestCount("DELETE", deletePath(1)), 1);
        QTRY_VERIFY(ChatDeleteOutbox(*store, u"user-a"_qs).ids().isEmpty());
        QCOMPARE(next.f.backend.requestCount("DELETE", deletePath(2)), 0);
    }

    // A deletion sent again at start-up that the server does not take leaves the outbox and
    // comes back with the failure toast, rather than showing again and being deleted unseen
    // at the following start.
    void aDeletionRefusedAtTheNextStartComesBack_data()
    {
        // 0 is no HTTP status here; the test turns it into a dropped connection.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("comesBack");
        QTest::newRow("unavailable") << 503 << true;
        QTest::newRow("offline") << 0 << true;
        QTest::newRow("refused") << 400 << true;
        // The earlier sending reached the server though its answer was cut off.
        QTest::newRow("already deleted") << 404 << false;
    }
    void aDeletionRefusedAtTheNextStartComesBack()
    {
        QFETCH(int, status);
        QFETCH(bool, comesBack);
        std::unique_ptr<UserDefaults> store(UserDefaults::inMemory());
        ChatDeleteOutbox(*store, u"user-a"_qs).add(1);
        HistoryFixture h;
        QSignalSpy toasts(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        const FakeReply answer = status ? FakeReply::json(status, QJsonObject{}) : FakeReply::dropConnection();
        // Holding the answer lets the list load finish first, so row 1 can be seen hidden while
        // its deletion is unsettled.
        h.f.backend.on("DELETE", deletePath(1), answer.heldUntil(u"delete"_qs));
        h.f.backend.on("GET", sessionsPath, listOf({row(1), row(2)}));
        h.deletes.setOutbox(std::make_shared<ChatDeleteOutbox>(*store, u"user-a"_qs));
        h.deletes.resumeOutbox(&h.sessions);
        await(h.sessions.load());
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{2}));

        h.f.backend.releaseGate(u"delete"_qs);
        QTRY_VERIFY(ChatDeleteOutbox(*store, u"user-a"_qs).ids().isEmpty());
        // After a failure the list is loaded again, so the rows are compared once that load is
        // over.
        QTRY_VERIFY(!h.sessions.isLoading());
        QVERIFY(h.sessions.pendingDeleteIds().isEmpty());
        if (comesBack) {
            // Shown again at once: the list is asked for again.
            QCOMPARE(idsOf(h.sessions), (QList<qint64>{1, 2}));
            QCOMPARE(toasts.size(), 1);
            QCOMPARE(toasts.first().first().toMap().value(u"message"_qs).toString(),
                     u"Couldn't delete that chat. It's back in your history."_qs);
        } else {
            QCOMPARE(toasts.size(), 0);
            // With the session already gone there is nothing to bring back, so the load made above
            // must remain the only list request.
            QCOMPARE(h.f.backend.requestCount("GET", sessionsPath), 1);
        }
    }

    // The first occurrence wins, with its place and its title, and the item model must agree with
    // the plain list.
    void aRepeatedSessionIdShowsOnce()
    {
        HistoryFixture h;
        h.loadRows({row(1, u"first"_qs), row(2), row(1, u"again"_qs)});
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{1, 2}));
        QCOMPARE(h.sessions.sessionsModel()->count(), 2);
        QCOMPARE(h.sessions.sessions().first().title, std::optional(u"first"_qs));
    }

    // An index outside the list is moved to the nearest end: -3 puts 7 in front, and 99 puts 8
    // behind the three rows then present.
    void insertClampsItsIndex()
    {
        HistoryFixture h;
        h.loadRows({row(1), row(2)});
        h.sessions.insertSession({7, {}, {}, {}}, -3);
        h.sessions.insertSession({8, {}, {}, {}}, 99);
        QCOMPARE(idsOf(h.sessions), (QList<qint64>{7, 1, 2, 8}));
    }
};

// The generated moc file is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
PELLORA_TEST_GUILESS_MAIN(TestChatHistory)
#include "tst_chathistory.moc"
