/*
 * Runs the sidebar model through count loads that fail, get interrupted or lose their model, and
 * checks when it asks the server again. A case sets the fixture's failing, held or refreshing
 * statuses, starts a load and keeps it in a Pending, then moves the manual clock by hand and
 * compares request totals, folder states and armed retries. Two layers of retry take part: three
 * requests within one load, and a background retry for a folder left without a number. A step has
 * to wait for the sleep it means to end before it advances the clock.
 */
#include "harness/TestRegistry.h"
#include "sidebar/SidebarFixture.h"

#include <QTest>

using namespace std::chrono_literals;
using S = SidebarSection;

namespace {

// Lets a failing load of `status` run through its three requests (at 0, 2 and 6 seconds).
void failThroughInTaskRetries(SidebarFixture &f, const QString &status, int requestsBefore)
{
    // The load must already be asleep when the clock moves, because a sleep begun after the
    // advance would count from the later time and stay pending. With requestsBefore at 3, the
    // three waits look for totals of 4, 5 and 6.
    spinUntil([&] { return f.countRequests.value(status) == requestsBefore + 1 && f.clock.pendingSleeps() >= 1; });
    // Passes the 2 second wait with 500 ms to spare, as the 4500 ms below do for the 4 second wait
    // that follows it.
    f.clock.advance(2500ms);
    spinUntil([&] { return f.countRequests.value(status) == requestsBefore + 2 && f.clock.pendingSleeps() >= 1; });
    f.clock.advance(4500ms);
    spinUntil([&] { return f.countRequests.value(status) == requestsBefore + 3; });
    // The third failure ends the load without another sleep inside it, so its end is read from the
    // set of refreshing folders instead of the clock.
    spinUntil([&] { return f.model->refreshingJobCounts().isEmpty(); });
}

} // namespace

class TestSidebarRetries : public QObject
{
    Q_OBJECT
private slots:
    void unavailableFolderRetriesInBackground();
    void knownCountGetsNoBackgroundRetry();
    void noBackgroundRetriesWhenSwitchedOff();
    void inactiveWindowDropsAnswerAndReloadsOnReturn();
    void reloadWithoutExactValue_data();
    void reloadWithoutExactValue();
    void stopCancelsBackgroundRetries();
    void manualRetryReportsOutcome_data();
    void manualRetryReportsOutcome();
    void modelGoneMidLoad_data();
    void modelGoneMidLoad();
    void deferredDelays_data();
    void deferredDelays();
};

void TestSidebarRetries::unavailableFolderRetriesInBackground()
{
    // The argument switches background retries on; noBackgroundRetriesWhenSwitchedOff passes false
    // for the opposite case.
    SidebarFixture f(true);
    f.failingStatuses = {"applied_confirmed"};
    f.model->invalidateJobCounts({S::Applied});
    Pending<void> load(f.model->reloadInvalidatedJobCounts());
    failThroughInTaskRetries(f, "applied_confirmed", 0);
    load.result();
    QCOMPARE(f.model->countState(S::Applied), SidebarCountState::unavailable());
    QCOMPARE(f.model->deferredCountRetrySections(), QSet<S>{S::Applied});
    // The first background retry comes 15 to 18 seconds later.
    f.clock.advance(14999ms);
    // Still the three requests of the first load one millisecond before the earliest moment. The
    // next advance brings the wait to 14999 + 3001 = 18000 ms, the latest moment, so the retry has
    // started whatever jitter was drawn.
    QCOMPARE(f.countRequests.value("applied_confirmed"), 3);
    f.clock.advance(3001ms);
    failThroughInTaskRetries(f, "applied_confirmed", 3);
    // Every later one 30 to 33 seconds after the load gave up.
    spinUntil([&] { return !f.model->deferredCountRetrySections().isEmpty(); });
    f.clock.advance(29999ms);
    // Two rounds of three requests. The server recovers only after this check, so the second
    // background retry is the one that brings the number.
    QCOMPARE(f.countRequests.value("applied_confirmed"), 6);
    f.failingStatuses.clear();
    f.serverCounts["applied_confirmed"] = 4;
    f.clock.advance(3001ms);
    spinUntil([&] { return f.model->countState(S::Applied)->isExact(); });
    QCOMPARE(f.model->countState(S::Applied), SidebarCountState::exact(4));
    spinUntil([&] { return f.model->refreshingJobCounts().isEmpty(); });
    QVERIFY(f.model->deferredCountRetrySections().isEmpty());
    // A success must also end the retry cycle: a sleep left on the clock would ask for a folder
    // that already has its number.
    QCOMPARE(f.clock.pendingSleeps(), 0);
}

// A failed load keeps the number it already had. The folder stays at exact(5) instead of turning
// unavailable, and since there is still something to show, no background retry is armed.
void TestSidebarRetries::knownCountGetsNoBackgroundRetry()
{
    SidebarFixture f(true);
    f.model->setCountState(SidebarCountState::exact(5), S::CheckLater);
    f.failingStatuses = {"check_later"};
    f.model->invalidateJobCounts({S::CheckLater});
    Pending<void> load(f.model->reloadInvalidatedJobCounts());
    failThroughInTaskRetries(f, "check_later", 0);
    load.result();
    QCOMPARE(f.model->countState(S::CheckLater), SidebarCountState::exact(5));
    // The failure is recorded apart from the shown state. The result must hold a value of false,
    // which an empty optional would not equal.
    QCOMPARE(f.model->lastJobCountLoadSucceeded(S::CheckLater), std::optional<bool>(false));
    QVERIFY(f.model->deferredCountRetrySections().isEmpty());
}

void TestSidebarRetries::noBackgroundRetriesWhenSwitchedOff()
{
    SidebarFixture f(false);
    f.failingStatuses = {"new"};
    f.model->invalidateJobCounts({S::NewJobs});
    Pending<void> load(f.model->reloadInvalidatedJobCounts());
    failThroughInTaskRetries(f, "new", 0);
    load.result();
    QCOMPARE(f.model->countState(S::NewJobs), SidebarCountState::unavailable());
    QVERIFY(f.model->deferredCountRetrySections().isEmpty());
    // With retries switched on, this call arms one for an unavailable folder, as the "unavailable"
    // row of reloadWithoutExactValue_data shows. With the switch off it must leave the folder
    // alone too.
    await(f.model->reloadJobCountsWithoutExactValue());
    QVERIFY(f.model->deferredCountRetrySections().isEmpty());
}

void TestSidebarRetries::inactiveWindowDropsAnswerAndReloadsOnReturn()
{
    SidebarFixture f(true);
    f.setServerCounts(1, 2, 3, 4);
    await(f.model->loadCounts());
    f.heldStatuses = {"not_interested"};
    f.model->invalidateJobCounts({S::NotInterested});
    Pending<void> load(f.model->reloadInvalidatedJobCounts());
    // The request has to reach the server before the stop below, otherwise there would be no
    // answer on its way to drop.
    spinUntil([&] { return f.client.backend.heldReplyCount("not_interested") == 1; });
    f.model->stopJobCountRefreshes();
    QVERIFY(f.model->refreshingJobCounts().isEmpty());
    f.serverCounts["not_interested"] = 9;
    // Cleared before the gate opens, so that the reload after the resume gets its answer at once
    // instead of waiting at the same gate.
    f.heldStatuses.clear();
    f.client.backend.releaseGate("not_interested");
    load.result();
    QCOMPARE(f.model->countState(S::NotInterested), SidebarCountState::exact(4)); // dropped on arrival
    // The dropped folder is remembered as interrupted. That mark is what lets the later reload
    // pick it although it still shows an exact number.
    QVERIFY(f.model->interruptedCountSections().contains(S::NotInterested));
    // Inactive: the activation reload does nothing yet.
    await(f.model->reloadJobCountsWithoutExactValue());
    // One request came from loadCounts and one from the dropped load, so the call made while
    // stopped has added none.
    QCOMPARE(f.countRequests.value("not_interested"), 2);
    f.model->resumeJobCountRefreshes();
    await(f.model->reloadJobCountsWithoutExactValue());
    QCOMPARE(f.countRequests.value("not_interested"), 3);
    QCOMPARE(f.countRequests.value("new"), 1); // trustworthy counts are left alone
    QCOMPARE(f.model->countState(S::NotInterested), SidebarCountState::exact(9));
    QVERIFY(f.model->interruptedCountSections().isEmpty());
}

void TestSidebarRetries::reloadWithoutExactValue_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("mark"); // "", "invalidated", "recomputing"
    QTest::addColumn<bool>("fetches");
    QTest::addColumn<bool>("armsRetry");
    // No branch of the test sets a state for this row, so Applied stays as the fixture creates it.
    QTest::newRow("loading") << "loading" << "" << true << false;
    // An unavailable folder is not fetched at once; it gets a background retry instead. The other
    // rows that need a number are fetched directly and arm nothing.
    QTest::newRow("unavailable") << "unavailable" << "" << false << true;
    QTest::newRow("exact") << "exact" << "" << false << false;
    QTest::newRow("exact but invalidated") << "exact" << "invalidated" << true << false;
    QTest::newRow("exact but recomputing") << "exact" << "recomputing" << true << false;
}

void TestSidebarRetries::reloadWithoutExactValue()
{
    QFETCH(QString, state);
    QFETCH(QString, mark);
    SidebarFixture f(true);
    f.setServerCounts(1, 2, 3, 4);
    // The other three folders get trustworthy numbers so that the reload has no reason to ask for
    // them; the last check relies on this.
    for (S folder : {S::NewJobs, S::CheckLater, S::NotInterested})
        f.model->setCountState(SidebarCountState::exact(1), folder);
    if (mark == u"recomputing") {
        f.refreshingStatuses = {"applied_confirmed"};
        f.model->invalidateJobCounts({S::Applied});
        Pending<void> load(f.model->reloadInvalidatedJobCounts());
        // The server answers that it is still recomputing, which leaves the load polling. Stopping
        // it in that state leaves the folder marked, and the advance wakes the sleeping poll so
        // that it can notice the stop and end.
        spinUntil([&] { return f.model->serverRefreshPendingSections().contains(S::Applied); });
        f.model->stopJobCountRefreshes(); // the poll stops at its next check
        f.clock.advance(2500ms);
        load.result();
        f.model->resumeJobCountRefreshes();
        // Without this the reload under test would be told again that the server is recomputing
        // and would go on polling.
        f.refreshingStatuses.clear();
    } else if (state == u"exact") {
        f.model->setCountState(SidebarCountState::exact(1), S::Applied);
    } else if (state == u"unavailable") {
        f.model->setCountState(SidebarCountState::unavailable(), S::Applied);
    }
    if (mark == u"invalidated")
        f.model->invalidateJobCounts({S::Applied});
    // Taken after the setup, because the recomputing case has already sent requests of its own for
    // this folder.
    const int before = f.countRequests.value("applied_confirmed");
    await(f.model->reloadJobCountsWithoutExactValue());
    QFETCH(bool, fetches);
    QCOMPARE(f.countRequests.value("applied_confirmed") - before, fetches ? 1 : 0);
    QTEST(f.model->deferredCountRetrySections().contains(S::Applied), "armsRetry");
    QCOMPARE(f.totalCountRequests() - f.countRequests.value("applied_confirmed"), 0);
}

void TestSidebarRetries::stopCancelsBackgroundRetries()
{
    SidebarFixture f(true);
    for (S folder : {S::NewJobs, S::CheckLater, S::NotInterested})
        f.model->setCountState(SidebarCountState::exact(1), folder);
    f.model->setCountState(SidebarCountState::unavailable(), S::Applied);
    // Applied is unavailable and the others are exact, so this arms a retry without sending a
    // request. The total at the end can therefore be compared with zero.
    await(f.model->reloadJobCountsWithoutExactValue());
    QCOMPARE(f.model->deferredCountRetrySections(), QSet<S>{S::Applied});
    f.model->stopJobCountRefreshes();
    QVERIFY(f.model->deferredCountRetrySections().isEmpty());
    // Well past the 18 seconds a first background retry can take, so one that survived the stop
    // would have come due. Processing events then gives it the chance to send its request before
    // the total is read.
    f.clock.advance(60s);
    QCoreApplication::processEvents();
    QCOMPARE(f.totalCountRequests(), 0);
}

void TestSidebarRetries::manualRetryReportsOutcome_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("overtaken");
    QTest::addColumn<QString>("outcome");
    // Uses "applying", which shares the count of Check Later, so this row also shows that a retry
    // is folded onto the folder that owns the number.
    QTest::newRow("succeeded") << "applying" << false << false << "succeeded";
    QTest::newRow("failed") << "checkLater" << true << false << "failed";
    QTest::newRow("stale") << "checkLater" << false << true << "stale_dropped";
}

void TestSidebarRetries::manualRetryReportsOutcome()
{
    QFETCH(QString, section);
    QFETCH(bool, fails);
    QFETCH(bool, overtaken);
    SidebarFixture f;
    f.setServerCounts(0, 6, 0, 0);
    if (fails)
        f.failingStatuses = {"check_later"};
    if (overtaken)
        f.heldStatuses = {"check_later"};
    Pending<void> retry(f.model->retryJobCount(*SidebarSections::fromRawValue(section)));
    if (fails) {
        failThroughInTaskRetries(f, "check_later", 0);
    } else if (overtaken) {
        spinUntil([&] { return f.client.backend.heldReplyCount("check_later") == 1; });
        // Invalidating the folder while its answer is held makes that answer out of date, so the
        // retry must report it as dropped and not as a success.
        f.model->invalidateJobCounts({S::CheckLater});
        f.client.backend.releaseGate("check_later");
    }
    retry.result();
    QCOMPARE(f.countRequests.value("new"), 0); // only Check Later was retried
    const auto events = f.client.eventsNamed("inbox_reliability_outcome");
    // One event per manual retry, not per request: the failing row sends three requests and still
    // reports once.
    QCOMPARE(events.size(), 1);
    QTEST(events.first().properties.value("outcome").toString(), "outcome");
    QCOMPARE(events.first().properties.value("surface").toString(), QStringLiteral("sidebar_count_retry"));
}

void TestSidebarRetries::modelGoneMidLoad_data()
{
    QTest::addColumn<QString>("stage");
    QTest::newRow("request in flight") << "request";
    QTest::newRow("in-load retry sleeping") << "retry";
    QTest::newRow("background retry armed") << "deferred";
}

// Loads and retries hold the model weakly: once it is gone they end without a request.
void TestSidebarRetries::modelGoneMidLoad()
{
    QFETCH(QString, stage);
    SidebarFixture f(true);
    f.setServerCounts(1, 2, 3, 4);
    if (stage == u"request")
        f.heldStatuses = {"applied_confirmed"};
    else
        f.failingStatuses = {"applied_confirmed"};
    f.model->invalidateJobCounts({S::Applied});
    Pending<void> load(f.model->reloadInvalidatedJobCounts());
    if (stage == u"request") {
        spinUntil([&] { return f.client.backend.heldReplyCount("applied_confirmed") == 1; });
    } else if (stage == u"retry") {
        // The first request has failed and the load sleeps before its second, so the model
        // disappears between two requests.
        spinUntil([&] { return f.countRequests.value("applied_confirmed") == 1 && f.clock.pendingSleeps() == 1; });
    } else {
        failThroughInTaskRetries(f, "applied_confirmed", 0);
        load.result();
        QCOMPARE(f.model->deferredCountRetrySections(), QSet<S>{S::Applied});
    }
    // Read before the model goes; whatever is sent afterwards would show as a difference.
    const int requests = f.totalCountRequests();
    f.model.reset();
    f.client.backend.releaseGate("applied_confirmed");
    // Longer than the waits inside a load and than the 18 seconds of a first background retry, so
    // a sleeper in either stage is woken and has to find the model gone.
    f.clock.advance(60s);
    // The load has to finish by itself even though its model no longer exists; a coroutine stuck
    // on the dead model would never deliver a result.
    load.result();
    QCoreApplication::processEvents();
    QCOMPARE(f.totalCountRequests(), requests);
    QCOMPARE(f.clock.pendingSleeps(), 0);
}

void TestSidebarRetries::deferredDelays_data()
{
    QTest::addColumn<int>("attempt");
    QTest::addColumn<double>("jitter");
    QTest::addColumn<int>("expectedMs");
    // Attempt 0 waits 15 seconds and the later attempts listed here 30, with the jitter added in
    // seconds: attempt 7 with 1.5 gives 30000 + 1500 = 31500 ms.
    QTest::newRow("first") << 0 << 0.0 << 15000;
    QTest::newRow("first, most jitter") << 0 << 3.0 << 18000;
    QTest::newRow("second") << 1 << 0.0 << 30000;
    QTest::newRow("later") << 7 << 1.5 << 31500;
}

void TestSidebarRetries::deferredDelays()
{
    QFETCH(int, attempt);
    QFETCH(double, jitter);
    QTEST(int(SidebarViewModel::deferredCountRetryDelay(attempt, jitter).count()), "expectedMs");
    for (int i = 0; i < 50; ++i) {
        // Without a jitter argument the delay is drawn at random, so it is sampled 50 times and
        // held between the delays for 0 and 3 seconds of jitter, both ends included.
        const auto drawn = SidebarViewModel::deferredCountRetryDelay(attempt);
        QVERIFY(drawn >= SidebarViewModel::deferredCountRetryDelay(attempt, 0.0));
        QVERIFY(drawn <= SidebarViewModel::deferredCountRetryDelay(attempt, 3.0));
    }
}

PELLORA_TEST_MAIN(TestSidebarRetries)
#include "tst_sidebarretries.moc"
