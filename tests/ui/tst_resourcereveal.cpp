/*
 * Drives a gate that holds the first of two kinds of arrival for a request id until the other kind
 * comes, the window runs out, or the id is cancelled. Each test calls the fixture's arrive(),
 * which starts a coroutine writing into a shared record, then moves the manual clock and reads
 * that record. No event loop is run in between, so a waiter has to be resumed inside the very call
 * that releases it. The fixture is rebuilt for each test, with time counted from its start.
 */
#include "harness/TestRegistry.h"
#include "core/ManualClock.h"
#include "ui/ResourceRevealCoordination.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// One party's call of arrive(): whether it has returned, and when (on the manual clock).
struct Arrival
{
    bool returned = false;
    // Stays -1 until the call returns; 0 is a real result, as a cancel before the clock moves
    // gives it.
    qint64 atMs = -1;
};

// Everything is passed by value because the coroutine outlives the call that starts it. The record
// is shared, so a caller may drop its copy while the wait goes on; the clock is a plain pointer
// and has to outlive every waiter.
QCoro::Task<> arriveAndRecord(ResourceRevealCoordination *coordinator, ResourceRevealRequestID id,
                              ResourceRevealKind kind, std::shared_ptr<Arrival> arrival,
                              ManualClock *clock, QDateTime start)
{
    auto arrived = coordinator->arrive(id, kind);
    co_await arrived;
    arrival->returned = true;
    // Only the clock is used after resuming, not the coordinator, which may be in the middle of
    // its own destruction at this point.
    arrival->atMs = start.msecsTo(clock->now());
}

} // namespace

class TestResourceReveal : public QObject
{
    Q_OBJECT

private:
    // Runs the coroutine up to its first real wait before returning, so a record that already says
    // returned means the gate let the party straight through. Dropping the task does not stop the
    // coroutine.
    std::shared_ptr<Arrival> arrive(ResourceRevealRequestID id, ResourceRevealKind kind)
    {
        auto arrival = std::make_shared<Arrival>();
        arriveAndRecord(coordinator.get(), id, kind, arrival, clock.get(), start);
        return arrival;
    }

    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<ResourceRevealCoordination> coordinator;
    QDateTime start;

private slots:
    void init()
    {
        clock = std::make_unique<ManualClock>();
        // A window of 100 ms for a lone arrival, and 5 s during which a released id is remembered;
        // the times in the tests are worked out from these two.
        coordinator = std::make_unique<ResourceRevealCoordination>(100ms, 5s, *clock);
        start = clock->now();
    }
    void cleanup()
    {
        // The coordinator goes first: its end resumes whoever still waits, and they read the
        // clock.
        coordinator.reset();
        clock.reset();
    }

    void bothArrivalsReleaseTogether()
    {
        const auto id = ResourceRevealRequestID::create();
        const auto jobs = arrive(id, ResourceRevealKind::Jobs);
        clock->advance(30ms);
        QVERIFY(!jobs->returned);
        QCOMPARE(coordinator->pendingRequestCount(), 1);
        const auto count = arrive(id, ResourceRevealKind::Count);
        QVERIFY(jobs->returned && count->returned);
        QCOMPARE(jobs->atMs, 30);
        QCOMPARE(count->atMs, 30);
        QCOMPARE(coordinator->pendingRequestCount(), 0);
        QCOMPARE(coordinator->retainedReleaseCount(), 1);
        // The release came at 30 ms, so this lands on 5030 ms, exactly the end of the retention,
        // which already counts as over.
        clock->advance(5s);
        QCOMPARE(coordinator->retainedReleaseCount(), 0);
    }

    // The window rule, with the times of the late party after a lone first arrival.
    void windowReleasesALoneArrival_data()
    {
        QTest::addColumn<int>("lateArrivalMs");
        QTest::addColumn<bool>("lateWaits");

        // The lone arrival is released at 100 ms and remembered until 5100 ms: 2000 falls before
        // that, 6000 after it.
        QTest::newRow("late party within the retention") << 2000 << false;
        QTest::newRow("late party after the retention") << 6000 << true;
    }
    void windowReleasesALoneArrival()
    {
        QFETCH(int, lateArrivalMs);
        QFETCH(bool, lateWaits);
        const auto id = ResourceRevealRequestID::create();
        const auto jobs = arrive(id, ResourceRevealKind::Jobs);
        clock->advance(99ms);
        QVERIFY(!jobs->returned);
        clock->advance(1ms);
        QVERIFY(jobs->returned);
        QCOMPARE(jobs->atMs, 100);

        // 100 ms have already passed, so the late party arrives at lateArrivalMs on the test's
        // clock.
        clock->advance(std::chrono::milliseconds(lateArrivalMs - 100));
        const auto count = arrive(id, ResourceRevealKind::Count);
        QCOMPARE(count->returned, !lateWaits);
        if (lateWaits) {
            clock->advance(100ms);
            QVERIFY(count->returned);
            QCOMPARE(count->atMs, lateArrivalMs + 100);
        }
    }

    void sameKindTwiceWaitsForTheOther()
    {
        const auto id = ResourceRevealRequestID::create();
        const auto first = arrive(id, ResourceRevealKind::Jobs);
        clock->advance(40ms);
        const auto second = arrive(id, ResourceRevealKind::Jobs);
        QVERIFY(!first->returned && !second->returned);
        // The window runs from the first arrival and is not restarted by the second.
        clock->advance(60ms);
        QVERIFY(first->returned && second->returned);
        // Measured from the start of the test, not from the second arrival, which itself waited
        // only 60 ms.
        QCOMPARE(second->atMs, 100);
    }

    void cancelLetsWaitersGoAndForgetsTheId()
    {
        const auto id = ResourceRevealRequestID::create();
        const auto jobs = arrive(id, ResourceRevealKind::Jobs);
        coordinator->cancel(id);
        QVERIFY(jobs->returned);
        QCOMPARE(jobs->atMs, 0);
        QCOMPARE(coordinator->pendingRequestCount(), 0);
        // Unlike an ordinary release, a cancel leaves nothing remembered.
        QCOMPARE(coordinator->retainedReleaseCount(), 0);

        // Untracked again: a later arrival opens a fresh gate with a full window of its own.
        const auto again = arrive(id, ResourceRevealKind::Count);
        QVERIFY(!again->returned);
        clock->advance(99ms);
        QVERIFY(!again->returned);
        clock->advance(1ms);
        QVERIFY(again->returned);
    }

    void cancelOfAReleasedIdForgetsIt()
    {
        const auto id = ResourceRevealRequestID::create();
        arrive(id, ResourceRevealKind::Jobs);
        arrive(id, ResourceRevealKind::Count);
        QCOMPARE(coordinator->retainedReleaseCount(), 1);
        coordinator->cancel(id);
        QCOMPARE(coordinator->retainedReleaseCount(), 0);
        // A remembered release would let this party through at once; that it waits shows the id
        // was forgotten. It is still waiting when the test ends, and cleanup() lets it go.
        QVERIFY(!arrive(id, ResourceRevealKind::Jobs)->returned);
    }

    void newFolderCancelsTheOldOne()
    {
        const auto oldId = ResourceRevealRequestID::create();
        const auto oldJobs = arrive(oldId, ResourceRevealKind::Jobs);
        const auto newId = ResourceRevealRequestID::create();
        coordinator->cancel(oldId);
        QVERIFY(oldJobs->returned);
        const auto newJobs = arrive(newId, ResourceRevealKind::Jobs);
        const auto newCount = arrive(newId, ResourceRevealKind::Count);
        QVERIFY(newJobs->returned && newCount->returned);
        QCOMPARE(coordinator->pendingRequestCount(), 0);
    }

    void destroyedCoordinatorLeavesNobodyWaiting()
    {
        const auto jobs = arrive(ResourceRevealRequestID::create(), ResourceRevealKind::Jobs);
        coordinator.reset();
        QVERIFY(jobs->returned);
        clock->advance(10s); // its timers wake without a coordinator
    }
};

PELLORA_TEST_GUILESS_MAIN(TestResourceReveal)
#include "tst_resourcereveal.moc"
