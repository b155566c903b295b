/*
 * Checks the tracker calls against a fake backend: which method, path, query and body they send,
 * how replies are decoded, and which cached answers survive a change. Tests that go through the
 * client build their own fixture, set tokens, register replies, await the call, then inspect the
 * result and the requests the backend recorded. Cache behaviour is observed from outside, by
 * counting how often a path was requested. The query string test needs no client, since it
 * compares the built text directly.
 */
#include "harness/TestRegistry.h"
#include "core/ManualClock.h"
#include "jobs/JobEndpoints.h"
#include "net/ClientFixture.h"
#include "tracker/TrackerEndpoints.h"

#include <QJsonDocument>

#include <QJsonArray>
#include <QTest>

// Qt Test runs the private slots as tests and feeds a slot from the one with the same name plus
// "_data", so the two must be renamed together. Because the class has Q_OBJECT and lives in a
// .cpp, the moc include at the end has to stay.
class TestTrackerEndpoints : public QObject
{
    Q_OBJECT

private slots:
    void timelineReadsThePathOfTheJob()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("access", "refresh", false));
        // The timeline entry carries only a kind and no label, so the "Posted" checked below must
        // be derived from "posted" by the client.
        const QJsonObject reply{{"success", true},
                                {"job_id", 42},
                                {"availability", QJsonObject{{"state", "no_longer_available"}}},
                                {"display_timeline", QJsonArray{QJsonObject{{"kind", "posted"}}}},
                                {"events", QJsonArray{QJsonObject{{"id", "e1"}, {"event_kind", "note_created"}}}}};
        f.backend.on("GET", "/api/roleseek/tracker/jobs/42/timeline", FakeReply::json(200, reply));
        const auto timeline = await(TrackerEndpoints::getTrackerTimeline(*f.client, 42));
        QVERIFY(timeline.ok());
        QCOMPARE(timeline.value().jobId, std::optional<qint64>(42));
        QCOMPARE(timeline.value().displayTimeline->first().label, QStringLiteral("Posted"));
        QCOMPARE(timeline.value().events->first().eventKind, QStringLiteral("note_created"));
        const RecordedRequest sent = f.backend.lastRequest();
        QCOMPARE(sent.method, QStringLiteral("GET"));
        // The access token set above must arrive as a bearer header, which is why the tokens are
        // set before the call.
        QCOMPARE(sent.header("authorization"), QByteArray("Bearer access"));
    }

    void timelineFailuresReachTheCaller_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<APIError::Kind>("kind");
        // Status 200 and "success": true are not enough: the event id is the number 7 where a
        // string such as "e1" is expected. One malformed event turns the whole reply into an error
        // instead of being dropped from the list.
        QTest::newRow("bad event fails the reply")
            << 200 << QJsonObject{{"success", true}, {"events", QJsonArray{QJsonObject{{"id", 7}, {"event_kind", "k"}}}}}
            << APIError::Kind::DecodingError;
        QTest::newRow("server error") << 500 << QJsonObject{} << APIError::Kind::ServerErrorDetailed;
    }
    void timelineFailuresReachTheCaller()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(APIError::Kind, kind);
        ClientFixture f;
        QVERIFY(f.client->setTokens("access", "refresh", false));
        f.backend.on("GET", "/api/roleseek/tracker/jobs/5/timeline", FakeReply::json(status, body));
        const auto timeline = await(TrackerEndpoints::getTrackerTimeline(*f.client, 5));
        QVERIFY(!timeline.ok());
        QCOMPARE(timeline.error().kind(), kind);
    }
    void jobsQuery_data()
    {
        QTest::addColumn<TrackerEndpoints::JobsQuery>("query");
        QTest::addColumn<QString>("expected");
        using Q = TrackerEndpoints::JobsQuery;
        // With no search set, the key is left out altogether rather than sent empty.
        QTest::newRow("defaults") << Q{} << "stage=all&dueOnly=false&staleOnly=false&sort=updated_desc&limit=50&offset=0";
        // Q is filled by position: stage, due only, stale only, search, sort, limit, offset.
        // Reordering the struct's fields would silently shift these values. InProgress goes out
        // under the word "backlog".
        QTest::newRow("in progress sends backlog")
            << Q{TrackerStageFilter::InProgress, true, true, std::nullopt, QStringLiteral("due_asc"), 10, 20}
            << "stage=backlog&dueOnly=true&staleOnly=true&sort=due_asc&limit=10&offset=20";
        QTest::newRow("blank search left out")
            << Q{TrackerStageFilter::Applied, false, false, QStringLiteral("  \n "), QStringLiteral("updated_desc"), 50, 0}
            << "stage=applied&dueOnly=false&staleOnly=false&sort=updated_desc&limit=50&offset=0";
        // The outer spaces go first, then the rest is percent-encoded: " R&D lead " becomes "R&D
        // lead", then "R%26D%20lead". Without the encoding, the ampersand would end the search
        // value after "R". The search sits between sort and limit.
        QTest::newRow("search trimmed and encoded")
            << Q{TrackerStageFilter::All, false, false, QStringLiteral(" R&D lead "), QStringLiteral("updated_desc"), 50, 0}
            << "stage=all&dueOnly=false&staleOnly=false&sort=updated_desc&search=R%26D%20lead&limit=50&offset=0";
        // A sort word cannot split the query.
        QTest::newRow("sort encoded") << Q{TrackerStageFilter::All, false, false, std::nullopt, QStringLiteral("a&b=c"), 50, 0}
                                      << "stage=all&dueOnly=false&staleOnly=false&sort=a%26b%3Dc&limit=50&offset=0";
    }
    void jobsQuery()
    {
        QFETCH(TrackerEndpoints::JobsQuery, query);
        QFETCH(QString, expected);
        // The text is compared as a whole, so the order of the keys is fixed by this test as well
        // as their values.
        QCOMPARE(TrackerEndpoints::jobsQueryString(query), expected);
    }

    // Every mutation: its method, path and body, and the caches it empties.
    void mutations_data()
    {
        // Selects the call in the if chain of the test below. A name not listed there falls
        // through to the reminder update, so a new row needs its own branch.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        // True only for the stage moves: these must empty the cached job detail, while note and
        // reminder changes must leave it in place.
        QTest::addColumn<bool>("dropsDetail");
        const QDateTime due(QDate(2025, 3, 1), QTime(14, 5, 9, 750), QTimeZone::utc());
        Q_UNUSED(due);
        // A reason of only whitespace is omitted from the body, not sent as an empty string.
        QTest::newRow("move with blank reason") << "move-blank" << "POST" << "/api/roleseek/tracker/jobs/5/stage"
                                                << QJsonObject{{"stage", "backlog"}} << true;
        QTest::newRow("move with reason") << "move-reason" << "POST" << "/api/roleseek/tracker/jobs/5/stage"
                                          << QJsonObject{{"stage", "discarded"}, {"discardReason", "Too far"}} << true;
        // Note text keeps its outer spaces, unlike the discard reason, which is trimmed.
        QTest::newRow("note create") << "note-create" << "POST" << "/api/roleseek/tracker/jobs/5/note"
                                     << QJsonObject{{"noteText", "  keep  "}} << false;
        // The test passes a null QString; the key must still be present with an empty string, so
        // that a note can be cleared.
        QTest::newRow("note update empty") << "note-update" << "PATCH" << "/api/roleseek/tracker/notes/9"
                                           << QJsonObject{{"noteText", ""}} << false;
        QTest::newRow("note delete") << "note-delete" << "DELETE" << "/api/roleseek/tracker/notes/9" << QJsonObject{} << false;
        // The due time passed is 14:05:09.750 UTC. The milliseconds are cut, not rounded, giving
        // 14:05:09Z rather than 14:05:10Z, and the blank title is left out.
        QTest::newRow("reminder blank title") << "reminder-create" << "POST" << "/api/roleseek/tracker/jobs/5/reminders"
                                              << QJsonObject{{"dueAt", "2025-03-01T14:05:09Z"}} << false;
        // The snooze time is sent whenever it is given, even with an action other than snoozing.
        QTest::newRow("reminder done still snoozes") << "reminder-update" << "PATCH" << "/api/roleseek/tracker/reminders/4"
                                                     << QJsonObject{{"action", "done"}, {"snoozedUntil", "2025-03-01T14:05:09Z"}}
                                                     << false;
    }
    void mutations()
    {
        QFETCH(QString, name);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(bool, dropsDetail);
        // Declared before the fixture, which receives its address: locals are destroyed in reverse
        // order, so the clock outlives it.
        ManualClock clock;
        ClientFixture f(false, {}, &clock);
        QVERIFY(f.client->setTokens("access", "refresh", false));
        // Answered "success": false, which still counts as a change on the server.
        f.backend.on(method, path, FakeReply::json(200, QJsonObject{{"success", false}, {"error", "no"}}));
        f.backend.on("GET", "/api/roleseek/tracker/summary", FakeReply::json(200, QJsonObject{{"success", true}}));
        f.backend.on("GET", "/api/roleseek/jobs/5", FakeReply::json(200, QJsonObject{{"success", true}, {"job", QJsonObject{{"id", 5}, {"title", "t"}, {"company_name", "c"}, {"company_id", 1}, {"job_url", "https://a.example"}}}}));
        // Both caches are filled before the mutation. Otherwise an empty cache afterwards would
        // prove nothing about what the mutation dropped.
        QVERIFY(await(TrackerEndpoints::getCachedTrackerSummary(*f.client)).ok());
        QVERIFY(await(JobEndpoints::getJob(*f.client, 5)).ok());
        QVERIFY(JobEndpoints::cachedJobDetail(*f.client, 5));

        const QDateTime due(QDate(2025, 3, 1), QTime(14, 5, 9, 750), QTimeZone::utc());
        bool decoded = false;
        if (name == u"move-blank")
            decoded = await(TrackerEndpoints::moveTrackerStage(*f.client, 5, TrackerStageFilter::InProgress, QStringLiteral(" \n"))).ok();
        else if (name == u"move-reason")
            decoded = await(TrackerEndpoints::moveTrackerStage(*f.client, 5, TrackerStageFilter::Discarded, QStringLiteral(" Too far "))).ok();
        else if (name == u"note-create")
            decoded = await(TrackerEndpoints::createTrackerNote(*f.client, 5, QStringLiteral("  keep  "))).ok();
        else if (name == u"note-update")
            decoded = await(TrackerEndpoints::updateTrackerNote(*f.client, 9, QString())).ok();
        else if (name == u"note-delete")
            decoded = await(TrackerEndpoints::deleteTrackerNote(*f.client, 9)).ok();
        else if (name == u"reminder-create")
            decoded = await(TrackerEndpoints::createTrackerReminder(*f.client, 5, due, QStringLiteral("   "))).ok();
        else
            decoded = await(TrackerEndpoints::updateTrackerReminder(*f.client, 4, TrackerReminderAction::Done, due)).ok();
        // The result is ok although the reply says "success": false, because ok reports that a
        // reply was received and decoded, not what its flag says.
        QVERIFY(decoded);
        // Taken before the summary is read again, since that read sends a request of its own and
        // would become the last one.
        const RecordedRequest sent = f.backend.lastRequest();
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.path, path);
        QCOMPARE(sent.jsonObject(), body);
        QCOMPARE(!JobEndpoints::cachedJobDetail(*f.client, 5).has_value(), dropsDetail);
        // The summary is fetched again at once: the mutation emptied it.
        QVERIFY(await(TrackerEndpoints::getCachedTrackerSummary(*f.client)).ok());
        // One request filled the cache and one followed the mutation. The clock is never advanced
        // here, so expiry cannot explain the second.
        QCOMPARE(f.backend.requestCount("GET", "/api/roleseek/tracker/summary"), 2);
    }

    void failedMutationKeepsCaches()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("access", "refresh", false));
        f.backend.on("GET", "/api/roleseek/tracker/focus", FakeReply::json(200, QJsonObject{{"success", true}, {"items", QJsonArray{}}}));
        f.backend.on("POST", "/api/roleseek/tracker/jobs/5/note", FakeReply::json(500, QJsonObject{}));
        QVERIFY(await(TrackerEndpoints::getCachedTrackerFocus(*f.client)).ok());
        // No limit was passed, so 40 is the default the cached focus call sends.
        QCOMPARE(f.backend.lastRequest().queryValue("limit"), QStringLiteral("40"));
        QVERIFY(!await(TrackerEndpoints::createTrackerNote(*f.client, 5, QStringLiteral("x"))).ok());
        QVERIFY(await(TrackerEndpoints::getCachedTrackerFocus(*f.client)).ok());
        // Still one request: the 500 reply to the note left the focus cache filled, and the second
        // read was answered from it.
        QCOMPARE(f.backend.requestCount("GET", "/api/roleseek/tracker/focus"), 1);
    }

    void summaryFreshForTwoMinutes_data()
    {
        QTest::addColumn<int>("ageSeconds");
        QTest::addColumn<int>("requests");
        // The two rows pin the boundary: at 119 seconds the cached summary is still used, at
        // exactly 120 it is already stale and a second request goes out.
        QTest::newRow("119 s") << 119 << 1;
        QTest::newRow("120 s") << 120 << 2;
    }
    void summaryFreshForTwoMinutes()
    {
        QFETCH(int, ageSeconds);
        QFETCH(int, requests);
        ManualClock clock;
        ClientFixture f(false, {}, &clock);
        QVERIFY(f.client->setTokens("access", "refresh", false));
        // A declared failure is cached like any answer.
        f.backend.on("GET", "/api/roleseek/tracker/summary", FakeReply::json(200, QJsonObject{{"success", false}}));
        QVERIFY(await(TrackerEndpoints::getCachedTrackerSummary(*f.client)).ok());
        clock.advance(std::chrono::seconds(ageSeconds));
        const auto again = await(TrackerEndpoints::getCachedTrackerSummary(*f.client));
        QVERIFY(again.ok());
        // Holds in both rows, whether the answer came from the cache or from a new request.
        QVERIFY(!again.value().success);
        QCOMPARE(f.backend.requestCount("GET", "/api/roleseek/tracker/summary"), requests);
    }

    void failedSummaryIsNotCached()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("access", "refresh", false));
        // The queued reply serves the first request only, and the standing reply registered next
        // answers those after it. This one has no "success" field, and the call must fail on it.
        f.backend.enqueue("GET", "/api/roleseek/tracker/summary", FakeReply::json(200, QJsonObject{{"summary", QJsonObject{}}}));
        f.backend.on("GET", "/api/roleseek/tracker/summary", FakeReply::json(200, QJsonObject{{"success", true}}));
        QVERIFY(!await(TrackerEndpoints::getCachedTrackerSummary(*f.client)).ok());
        QVERIFY(await(TrackerEndpoints::getCachedTrackerSummary(*f.client)).ok());
        QVERIFY(await(TrackerEndpoints::getCachedTrackerSummary(*f.client)).ok());
        // Three reads make two requests: the failed one, the one that succeeds and is stored, and
        // a third read served from the cache. A count of 1 would mean the failure had been cached,
        // 3 that the success had not.
        QCOMPARE(f.backend.requestCount("GET", "/api/roleseek/tracker/summary"), 2);
    }

    void readsUseTheirPaths()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("access", "refresh", false));
        f.backend.on("GET", "/api/roleseek/tracker/jobs/8/detail",
                     FakeReply::json(200, QJsonObject{{"success", true}, {"notes", QJsonArray{}}}));
        f.backend.on("GET", "/api/roleseek/tracker/jobs", FakeReply::json(200, QJsonObject{{"success", true}}));
        const auto detail = await(TrackerEndpoints::getTrackerJobDetail(*f.client, 8));
        QVERIFY(detail.ok());
        // An empty array decodes to a list that is present with size 0, distinct from a missing
        // one.
        QCOMPARE(detail.value().notes->size(), 0);
        TrackerEndpoints::JobsQuery query;
        query.search = QStringLiteral("ops");
        QVERIFY(await(TrackerEndpoints::getTrackerJobs(*f.client, query)).ok());
        // The reply is registered under the bare path and still matches a request that carries a
        // query, so the query values are checked separately here.
        QCOMPARE(f.backend.lastRequest().queryValue("search"), QStringLiteral("ops"));
        QCOMPARE(f.backend.lastRequest().queryValue("stage"), QStringLiteral("all"));
    }

};

PELLORA_TEST_GUILESS_MAIN(TestTrackerEndpoints)
#include "tst_trackerendpoints.moc"
