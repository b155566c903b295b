/*
 * Checks how SidebarViewModel loads, throttles, recounts and shows the folder counts, against a
 * test backend and a clock that the tests move by hand. A test sets the server's counts, starts a
 * load, then reads the shown states and the number of requests. Where two events must overlap, a
 * reply is held while the test triages, invalidates or reloads, and is then let go.
 * setServerCounts and states() both use the order New Jobs, Check Later, Applied, Not Interested.
 */
#include "harness/TestRegistry.h"
#include "sidebar/SidebarFixture.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using S = SidebarSection;

// QtTest runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name. A Q_OBJECT class in a .cpp also needs the .moc include at the end.
class TestSidebarCounts : public QObject
{
    Q_OBJECT
private slots:
    void fullLoadShowsServerCounts();
    void fullLoadThrottle_data();
    void fullLoadThrottle();
    void reloadDuringLoadFetchesOnceMore();
    void triageDuringLoadDropsAnswer();
    void recomputingServerIsPolled();
    void failingFolderTriesThreeTimes();
    void countAppearsWithItsJobs();
    void knownCountAnnouncedAtOnce();
    void overtakenRevealIsDropped();
    void invalidateFolds();
    void recountAfterPreferenceSave_data();
    void recountAfterPreferenceSave();
    void retryDelays_data();
    void retryDelays();
};

void TestSidebarCounts::fullLoadShowsServerCounts()
{
    SidebarFixture f;
    f.setServerCounts(12, 3, 5, 0);
    QSignalSpy refreshing(f.model.get(), &SidebarViewModel::refreshingJobCountsChanged);
    await(f.model->loadCounts());
    QCOMPARE(f.states(), QStringLiteral("12 3 5 0"));
    QVERIFY(f.model->refreshingJobCounts().isEmpty());
    QVERIFY(refreshing.size() >= 2); // shown while loading, cleared after
    QVERIFY(f.model->folderCounts().invalidatedSections().isEmpty());
    QVERIFY(f.model->lastCountsLoadedAt());
    QCOMPARE(f.model->lastJobCountLoadSucceeded(S::Applied), std::optional<bool>(true));
    // Not Interested holds an exact 0, and count() gives no number for zero.
    QCOMPARE(f.model->count(S::NotInterested), std::nullopt);
    // The badge map the view binds to.
    const QVariantMap badges = f.model->badgeStateValues();
    QCOMPARE(badges.value("newJobs").toMap().value("count").toInt(), 12);
    // No best-match count is set up: the 6 is derived from the 12 in New Jobs.
    QCOMPARE(badges.value("bestMatch").toMap().value("count").toInt(), 6);
    QVERIFY(!badges.contains("companyAll"));
    QVERIFY(!badges.contains("settings"));
}

void TestSidebarCounts::fullLoadThrottle_data()
{
    QTest::addColumn<QString>("between"); // what happens between the two loads
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("expectedRequests");
    // A full load sends one request for each of the four folders, so 4 means the second load was
    // skipped and 8 that it ran. At exactly 20 s the window is open again.
    QTest::newRow("within 20 s") << "advance 19" << false << 4;
    QTest::newRow("after 20 s") << "advance 20" << false << 8;
    QTest::newRow("forced") << "advance 1" << true << 8;
    QTest::newRow("invalidation resets the throttle") << "invalidate" << false << 8;
    QTest::newRow("triage resets the throttle") << "triage" << false << 8;
    // The throttle measures elapsed time: a changed wall clock neither opens nor shuts it.
    QTest::newRow("wall clock forward an hour") << "wall 3600" << false << 4;
    QTest::newRow("wall clock back an hour, 20 s on") << "wall -3600 advance 20" << false << 8;
}

void TestSidebarCounts::fullLoadThrottle()
{
    QFETCH(QString, between);
    QFETCH(bool, force);
    SidebarFixture f;
    f.setServerCounts(1, 2, 3, 4);
    await(f.model->loadCounts());
    QCOMPARE(f.totalCountRequests(), 4);
    if (between.startsWith(u"wall")) {
        // Word 1 is the wall clock jump and word 3, if present, the elapsed seconds: "wall -3600
        // advance 20" goes back an hour and then lets 20 s pass.
        const QStringList words = between.split(u' ');
        f.clock.jumpWallClock(std::chrono::seconds(words.at(1).toInt()));
        if (words.size() > 3)
            f.clock.advance(std::chrono::seconds(words.at(3).toInt()));
    } else if (between.startsWith(u"advance"))
        f.clock.advance(std::chrono::seconds(between.mid(8).toInt()));
    else if (between == u"invalidate")
        f.model->invalidateJobCounts({S::Applied});
    else
        f.model->registerTriage(QStringLiteral("op"), 1, std::nullopt, true, JobUserStatus::CheckLater, true);
    await(f.model->loadCounts(force));
    QTEST(f.totalCountRequests(), "expectedRequests");
}

void TestSidebarCounts::reloadDuringLoadFetchesOnceMore()
{
    SidebarFixture f;
    f.setServerCounts(10, 0, 0, 0);
    f.heldStatuses = {"new"};
    f.model->invalidateJobCounts({S::NewJobs});
    Pending<void> first(f.model->reloadInvalidatedJobCounts());
    // The first request must have reached the backend before the second reload is asked for, or
    // the two would not overlap.
    spinUntil([&] { return f.client.backend.heldReplyCount("new") == 1; });
    Pending<void> second(f.model->reloadInvalidatedJobCounts()); // joins the running load
    f.serverCounts["new"] = 11;
    // Cleared before the gate opens, so that the follow-up request is not held as well.
    f.heldStatuses.clear();
    f.client.backend.releaseGate("new");
    first.result();
    second.result();
    // The second reload sends nothing itself, but it may not settle for a request older than
    // itself, so the running load asks again.
    QCOMPARE(f.countRequests.value("new"), 2);
    QCOMPARE(f.states(), QStringLiteral("11 loading loading loading")); // the first answer was never shown
}

void TestSidebarCounts::triageDuringLoadDropsAnswer()
{
    SidebarFixture f;
    f.setServerCounts(10, 3, 0, 0);
    await(f.model->loadCounts());
    // Set only after the full load, which would otherwise wait at the gate too.
    f.heldStatuses = {"check_later"};
    f.model->invalidateJobCounts({S::CheckLater});
    Pending<void> load(f.model->reloadInvalidatedJobCounts());
    spinUntil([&] { return f.client.backend.heldReplyCount("check_later") == 1; });
    QVERIFY(f.model->refreshingJobCounts().contains(S::CheckLater));
    // Job 42 has no status yet, so it leaves New Jobs for Check Later: 10 - 1 = 9 and 3 + 1 = 4.
    // The held reply was requested before this move and would put Check Later back to 3.
    f.model->registerTriage(QStringLiteral("op"), 42, std::nullopt, true, JobUserStatus::CheckLater, true);
    f.client.backend.releaseGate("check_later");
    load.result();
    QCOMPARE(f.states(), QStringLiteral("9 4 0 0")); // the optimistic move, not the stale answer
    QVERIFY(!f.model->refreshingJobCounts().contains(S::CheckLater));
    // The folder stays marked, so a later reload can still fetch the server's own count.
    QVERIFY(f.model->folderCounts().invalidatedSections().contains(S::CheckLater));
}

void TestSidebarCounts::recomputingServerIsPolled()
{
    SidebarFixture f;
    f.setServerCounts(0, 0, 7, 0);
    f.refreshingStatuses = {"applied_confirmed"};
    f.model->invalidateJobCounts({S::Applied});
    Pending<void> load(f.model->reloadInvalidatedJobCounts());
    // An answer marked as refreshing is shown, but the load stays open and polls until one comes
    // without the mark.
    spinUntil([&] { return f.model->countState(S::Applied)->isExact(); });
    QCOMPARE(f.model->countState(S::Applied)->value, 7); // shown while the server recomputes
    QVERIFY(f.model->serverRefreshPendingSections().contains(S::Applied));
    // Polls after 2, 4, 6, 8, then every 10 seconds (each plus up to 0.5 s).
    const int gaps[] = {2, 4, 6, 8, 10, 10};
    int expected = 1;
    for (int gap : gaps) {
        // One millisecond before the shortest delay no poll may have gone out; 501 ms later the
        // longest delay has passed. For the first gap that is 1999 ms with one request and 2500 ms
        // with two.
        f.clock.advance(std::chrono::milliseconds(gap * 1000 - 1));
        QCoreApplication::processEvents();
        QCOMPARE(f.countRequests.value("applied_confirmed"), expected);
        f.clock.advance(501ms);
        spinUntil([&] { return f.countRequests.value("applied_confirmed") == expected + 1; });
        ++expected;
        // The next poll must be asleep before the clock moves again; a sleep begun after the
        // advance would miss it.
        spinUntil([&] { return f.clock.pendingSleeps() == 1; });
    }
    f.refreshingStatuses.clear();
    f.serverCounts["applied_confirmed"] = 8;
    // Passes 10 s and the full jitter, so the seventh poll goes out whatever delay was drawn.
    f.clock.advance(10501ms);
    load.result();
    QCOMPARE(f.model->countState(S::Applied), SidebarCountState::exact(8));
    QVERIFY(f.model->serverRefreshPendingSections().isEmpty());
    QCOMPARE(f.clock.pendingSleeps(), 0);
}

void TestSidebarCounts::failingFolderTriesThreeTimes()
{
    SidebarFixture f;
    f.failingStatuses = {"not_interested"};
    f.model->invalidateJobCounts({S::NotInterested});
    Pending<void> load(f.model->reloadInvalidatedJobCounts());
    spinUntil([&] { return f.model->countState(S::NotInterested)->kind == SidebarCountState::Kind::Unavailable; });
    QCOMPARE(f.countRequests.value("not_interested"), 1); // unavailable after the first failure
    spinUntil([&] { return f.clock.pendingSleeps() == 1; });
    // The two waits are 2 s and 4 s plus up to 500 ms: 1999 ms is too early and 2500 ms enough,
    // then 3999 ms and 4500 ms.
    f.clock.advance(1999ms);
    QCOMPARE(f.countRequests.value("not_interested"), 1);
    f.clock.advance(501ms);
    spinUntil([&] { return f.countRequests.value("not_interested") == 2; });
    spinUntil([&] { return f.clock.pendingSleeps() == 1; });
    f.clock.advance(3999ms);
    QCOMPARE(f.countRequests.value("not_interested"), 2);
    f.clock.advance(501ms);
    load.result();
    QCOMPARE(f.countRequests.value("not_interested"), 3);
    QCOMPARE(f.model->lastJobCountLoadSucceeded(S::NotInterested), std::optional<bool>(false));
    QVERIFY(f.model->refreshingJobCounts().isEmpty());
    QCOMPARE(f.clock.pendingSleeps(), 0); // no background retry in this host
}

void TestSidebarCounts::countAppearsWithItsJobs()
{
    SidebarFixture f;
    f.setServerCounts(12, 0, 0, 0);
    // The ID pairs a count with its job list: the side that arrives first waits for the other, for
    // at most 100 ms on the manual clock.
    const auto request = ResourceRevealRequestID::create();
    f.model->configureCountReveal(request, S::BestMatch); // tied to New Jobs
    f.model->invalidateJobCounts({S::NewJobs});
    Pending<void> load(f.model->reloadInvalidatedJobCounts());
    spinUntil([&] { return f.reveal.pendingRequestCount() == 1; });
    QCoreApplication::processEvents();
    QCOMPARE(f.model->countState(S::NewJobs), SidebarCountState::loading()); // held for the jobs
    Pending<void> jobs(f.reveal.arrive(request, ResourceRevealKind::Jobs));
    load.result();
    QVERIFY(jobs.done());
    QCOMPARE(f.model->countState(S::NewJobs), SidebarCountState::exact(12));
}

void TestSidebarCounts::knownCountAnnouncedAtOnce()
{
    SidebarFixture f;
    // No load runs here, so configureCountReveal itself has to announce the count that is already
    // known.
    f.model->setCountState(SidebarCountState::exact(4), S::Applied);
    const auto request = ResourceRevealRequestID::create();
    f.model->configureCountReveal(request, S::Applied);
    spinUntil([&] { return f.reveal.pendingRequestCount() == 1; }); // the count is there, waiting for the jobs
    Pending<void> jobs(f.reveal.arrive(request, ResourceRevealKind::Jobs));
    QVERIFY(jobs.done());
    // A request replaced before the announcement is never announced.
    const auto older = ResourceRevealRequestID::create();
    f.model->configureCountReveal(older, S::Applied);
    // Follows without a return to the event loop, so the older announcement is still outstanding
    // when it is replaced.
    f.model->configureCountReveal(ResourceRevealRequestID::create(), S::Applied);
    QCoreApplication::processEvents();
    Pending<void> late(f.reveal.arrive(older, ResourceRevealKind::Jobs));
    QVERIFY(!late.done()); // nobody arrived with its count
    f.clock.advance(100ms);
    QVERIFY(late.done());
}

void TestSidebarCounts::overtakenRevealIsDropped()
{
    SidebarFixture f;
    f.setServerCounts(12, 0, 0, 0);
    const auto request = ResourceRevealRequestID::create();
    f.model->configureCountReveal(request, S::NewJobs);
    f.model->invalidateJobCounts({S::NewJobs});
    Pending<void> load(f.model->reloadInvalidatedJobCounts());
    spinUntil([&] { return f.reveal.pendingRequestCount() == 1; });
    // The 12 already waits at the reveal and is now out of date. When the wait ends, it must be
    // dropped and the folder left marked for a recount.
    f.model->invalidateJobCounts({S::NewJobs}); // a change while the count waits for its jobs
    f.clock.advance(100ms); // the reveal window passes
    load.result();
    QCOMPARE(f.model->countState(S::NewJobs), SidebarCountState::loading());
    QVERIFY(f.model->folderCounts().invalidatedSections().contains(S::NewJobs));
}

void TestSidebarCounts::invalidateFolds()
{
    SidebarFixture f;
    // Best Match folds into New Jobs, whose generation goes from 0 to 1; Profile has no count and
    // adds nothing.
    f.model->invalidateJobCounts({S::BestMatch, S::Profile});
    QCOMPARE(f.model->countGenerations().value(S::NewJobs), quint64(1));
    QCOMPARE(f.model->countGenerations().value(S::CheckLater), quint64(0));
    QCOMPARE(f.model->folderCounts().invalidatedSections(), QSet<S>{S::NewJobs});
}

void TestSidebarCounts::recountAfterPreferenceSave_data()
{
    QTest::addColumn<bool>("inactive");
    QTest::newRow("active window") << false;
    QTest::newRow("inactive window") << true;
}

void TestSidebarCounts::recountAfterPreferenceSave()
{
    QFETCH(bool, inactive);
    SidebarFixture f;
    f.setServerCounts(1, 2, 3, 4);
    await(f.model->loadCounts());
    if (inactive)
        f.model->stopJobCountRefreshes();
    f.serverCounts["new"] = 30;
    await(f.model->recountNewJobsAfterPreferenceSave());
    // With refreshes running, 4 requests plus 1 for New Jobs make 5, and 30 replaces 1. After a
    // stop nothing is sent: the old 1 stays and the folder is only marked as invalidated.
    QCOMPARE(f.countRequests.value("new"), inactive ? 1 : 2);
    QCOMPARE(f.totalCountRequests(), inactive ? 4 : 5);
    QCOMPARE(f.model->countState(S::NewJobs), SidebarCountState::exact(inactive ? 1 : 30));
    QCOMPARE(f.model->folderCounts().invalidatedSections().contains(S::NewJobs), inactive);
    QVERIFY(!f.model->lastCountsLoadedAt()); // the next full load runs at once
}

void TestSidebarCounts::retryDelays_data()
{
    QTest::addColumn<int>("attempt");
    QTest::addColumn<int>("jitter");
    QTest::addColumn<int>("expectedMs");
    QTest::newRow("first") << 1 << 0 << 2000;
    QTest::newRow("second, most jitter") << 2 << 500 << 4500;
    QTest::newRow("fifth is capped") << 5 << 0 << 10000;
    // Jitter is added after the cap: 10000 + 250 = 10250.
    QTest::newRow("ninth is capped") << 9 << 250 << 10250;
}

void TestSidebarCounts::retryDelays()
{
    QFETCH(int, attempt);
    QFETCH(int, jitter);
    QTEST(int(SidebarViewModel::inTaskCountRetryDelay(attempt, jitter).count()), "expectedMs");
    // Without a second argument the jitter is drawn at random, so repeated draws are checked
    // against the delays for 0 and 500: 2000 to 2500 ms for the first attempt.
    for (int i = 0; i < 50; ++i) {
        const auto drawn = SidebarViewModel::inTaskCountRetryDelay(attempt);
        QVERIFY(drawn >= SidebarViewModel::inTaskCountRetryDelay(attempt, 0));
        QVERIFY(drawn <= SidebarViewModel::inTaskCountRetryDelay(attempt, 500));
    }
}

PELLORA_TEST_MAIN(TestSidebarCounts)
#include "tst_sidebarcounts.moc"
