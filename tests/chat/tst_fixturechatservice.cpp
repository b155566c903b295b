/*
 * Checks the chat service that plays back a recorded script, first how JSON becomes a script,
 * sessions and details, then how stream delivers the items. Broken events or details reject the
 * whole fixture, while other parts fall back to empty. The timing tests give the service a
 * ManualClock, start streams without waiting for them and move time by hand, so the pauses take no
 * real time. A started stream's holder stays empty until the stream has ended.
 */
#include "ChatTestSupport.h"
#include "chat/ChatServiceFactory.h"
#include "chat/FixtureChatService.h"
#include "core/ManualClock.h"
#include "harness/TestRegistry.h"

#include <QTest>

// The recorded chat: parsing the fixture file, replaying its script at its pace, and the
// sessions it serves.

using namespace ChatTestSupport;

namespace {

std::optional<FixtureChatService::Parsed> parse(const char *json) { return FixtureChatService::parse(QByteArray(json)); }

} // namespace

class TestFixtureChatService : public QObject
{
    Q_OBJECT
private slots:
    void scriptStartsWithMeta()
    {
        // The JSON has no meta event: the leading Meta item is made from session_id 12, with false
        // for the absent is_new_session. The second event gives its name under "event" instead of
        // "type", and both spellings are read.
        const auto parsed = parse(R"({"session_id":12,"events":[{"type":"delta","text":"a"},{"event":"done"}]})");
        QVERIFY(parsed);
        QCOMPARE(parsed->script, (QList<ChatStreamItem>{ChatStreamItem{ChatStreamItem::Meta{12, false}},
                                                       ChatStreamItem::event(AgentEvent{AgentEvent::Delta{"a"}}),
                                                       ChatStreamItem::event(AgentEvent{DoneEvent{}})}));
    }

    void invalidFixtures_data()
    {
        QTest::addColumn<QByteArray>("json");
        // One bad entry makes parse return nullopt for the whole fixture, with no partial result.
        // A detail id must be a JSON number, so the text "1" is refused rather than converted.
        QTest::newRow("not JSON") << QByteArray("{");
        QTest::newRow("not an object") << QByteArray("[]");
        QTest::newRow("undecodable event") << QByteArray(R"({"events":[{"type":"wave"}]})");
        QTest::newRow("event without a name") << QByteArray(R"({"events":[{"text":"a"}]})");
        QTest::newRow("textual detail id") << QByteArray(R"({"session_detail":[{"id":"1","messages":[]}]})");
        QTest::newRow("detail without messages") << QByteArray(R"({"session_detail":[{"id":1}]})");
        QTest::newRow("bad message") << QByteArray(R"({"session_detail":[{"id":1,"messages":[{"id":1}]}]})");
    }
    void invalidFixtures()
    {
        QFETCH(QByteArray, json);
        QCOMPARE(FixtureChatService::parse(json).has_value(), false);
    }

    void looseParts()
    {
        // Here parsing is lenient. Events given as a string become an empty script, and
        // is_new_session without a session_id adds no Meta item. A single session without an id
        // empties the whole list, including the good entry with id 1.
        const auto parsed = parse(R"({"is_new_session":true,"events":"x","sessions":[{"id":1},{"title":"no id"}]})");
        QVERIFY(parsed);
        QVERIFY(parsed->script.isEmpty());
        QVERIFY(parsed->sessions.isEmpty());
    }

    void sessionsAndDetails()
    {
        // Two details share id 1, and the later one replaces the earlier, so message 6 is served
        // and message 5 is gone.
        const auto parsed = parse(R"({"sessions":[{"id":1,"title":"One"},{"id":2}],
            "session_detail":[{"id":1,"messages":[{"id":5,"role":"user","content":"old"}]},
                              {"id":1,"messages":[{"id":6,"role":"user","content":"new"}]}]})");
        QVERIFY(parsed);
        FixtureChatService service({}, parsed->sessions, parsed->detailsById);
        // The detail for session 1 carries no title, so "One" is taken from the session list.
        const auto one = await(service.sessionDetail(1));
        QCOMPARE(one.value().session.title, std::optional<QString>("One"));
        QCOMPARE(one.value().messages.first().id, 6);
        // Session 2 is listed without a title and has no detail, so it gets the stock title and no
        // messages. The unlisted id 99 is answered with the same title instead of an error.
        const auto two = await(service.sessionDetail(2));
        QCOMPARE(two.value().session.title, std::optional<QString>("Fixture session"));
        QVERIFY(two.value().messages.isEmpty());
        QCOMPARE(await(service.sessionDetail(99)).value().session.title, std::optional<QString>("Fixture session"));
        // Deleting reports success but removes nothing: the list still holds both sessions
        // afterwards.
        QVERIFY(await(service.deleteSession(1)).ok());
        QCOMPARE(await(service.listSessions()).value().size(), 2);
        QCOMPARE(await(service.confirm("anything")).value(), ChatConfirmOutcome::Success);
    }

    void shippedFixtureLoads()
    {
        auto service = FixtureChatService::named(ChatServiceFactory::chatFixtureName());
        QVERIFY(service);
        // The count is tied to the contents of the shipped fixture, so adding or removing an event
        // there means changing it here.
        QCOMPARE(service->script().size(), 17);
        QVERIFY(!FixtureChatService::named("missing"));
    }

    void replayPausesBeforeEveryItem()
    {
        ManualClock clock;
        const QList<ChatStreamItem> script{ChatStreamItem{ChatStreamItem::Meta{1, false}},
                                           ChatStreamItem::event(AgentEvent{DoneEvent{}})};
        FixtureChatService service(script, {}, {}, std::chrono::milliseconds(35), &clock);
        // Two streams run at once on one clock, and each keeps its own pauses, hence two pending
        // sleeps.
        const auto first = started(collectSteps(service.stream("a", {}, {}, "t", CancellationToken())));
        const auto second = started(collectSteps(service.stream("b", {}, {}, "t", CancellationToken())));
        // At 34 ms neither 35 ms pause is over. At 35 ms each stream gives its first item and
        // sleeps again, so neither has finished. At 70 ms the second pause ends and both complete
        // with two items.
        clock.advance(std::chrono::milliseconds(34));
        QCOMPARE(clock.pendingSleeps(), 2);
        // The first item comes after one pause, the second after another.
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(!first->has_value());
        QCOMPARE(clock.pendingSleeps(), 2);
        clock.advance(std::chrono::milliseconds(35));
        QVERIFY(first->has_value() && second->has_value());
        QCOMPARE((*first)->size(), size_t(2));
        QCOMPARE((*second)->size(), size_t(2));
    }

    void cancelDuringAPause()
    {
        ManualClock clock;
        FixtureChatService service({ChatStreamItem::event(AgentEvent{DoneEvent{}})}, {}, {},
                                   std::chrono::milliseconds(35), &clock);
        CancellationToken cancel;
        const auto steps = started(collectSteps(service.stream("a", {}, {}, "t", cancel)));
        // The clock is never advanced. Cancelling alone must wake the paused stream and end it,
        // with no item and no error step.
        cancel.cancel();
        QVERIFY(steps->has_value());
        QVERIFY((*steps)->empty());
    }

    void noDelayYieldsAtOnce()
    {
        // Without a delay or a clock the stream runs to its end inside started, so the result is
        // there with no event loop turn in between.
        FixtureChatService service({ChatStreamItem::event(AgentEvent{DoneEvent{}})});
        const auto steps = started(collectSteps(service.stream("a", {}, {}, "t", CancellationToken())));
        QVERIFY(steps->has_value());
        QCOMPARE((*steps)->size(), size_t(1));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestFixtureChatService)
#include "tst_fixturechatservice.moc"
