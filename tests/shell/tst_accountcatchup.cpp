// The single-flight catch-up runner and the account catch-up: its 5-second sync retries, the
// 20-second failure window and its deadline, the pending-completion deferral, and every
// place that changes the recovery window. Time comes from a manual clock.

#include "harness/TestRegistry.h"
#include "shell/CatchUpWorld.h"

#include "shell/AccountCatchUp.h"
#include "shell/AccountCatchUpTaskCoordinator.h"
#include "core/ManualClock.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// A QCoro task starts at once and runs on after its handle is dropped. When this returns, the
// coroutine has got as far as its first real wait, or to its end if it had none, so a test may
// check results on the next line.
void start(QCoro::Task<> task) { Q_UNUSED(task); }

// Awaited signals resume on a later turn of the event loop: let those turns run.
void settle()
{
    // Several turns, because one coroutine ending can resume another, such as a queued run whose
    // predecessor has just returned. Only posted events are delivered here; the catch-up's time
    // moves through ManualClock::advance.
    for (int turn = 0; turn < 8; ++turn)
        QCoreApplication::sendPostedEvents();
}

// An operation that records its start and token, then waits for its gate whatever the token says.
struct GatedOperation
{
    // Open it to let the operation end. Cancelling the token does not end the wait, which is how a
    // test holds a cancelled run in flight.
    Gate gate;
    // Set before the first wait, so it is true as soon as the coordinator has called the
    // operation.
    bool started = false;
    bool finished = false;
    // A copy of the token the run was given. It still follows that run, so a later cancel shows in
    // isCancelled() here.
    CancellationToken token = CancellationToken::none();

    AccountCatchUpTaskCoordinator::Operation operation()
    {
        // Captures this, so the GatedOperation has to stay in place and outlive the run it was
        // handed to.
        return [this](CancellationToken t) { return run(this, t); };
    }

    // A static function taking self, not a coroutine lambda: parameters are kept in the
    // coroutine's frame, while a lambda's captures live in the lambda object, which may be gone
    // when the wait resumes.
    static QCoro::Task<> run(GatedOperation *self, CancellationToken token)
    {
        self->started = true;
        self->token = token;
        auto wait = self->gate.wait();
        const bool opened = co_await wait;
        // A wait that ends without the gate being opened gives false and leaves finished unset.
        if (opened)
            self->finished = true;
    }
};

} // namespace

// The coordinator tests use GatedOperations alone. The catch-up tests set fields of m_world, build
// the object with make(), start a run, then advance m_clock and read the world's counters and the
// catch-up's state. A run that meets no gate ends inside start() or advance(); only gated ones
// need settle().
class TestAccountCatchUp : public QObject
{
    Q_OBJECT

private slots:
    void init();

    // Coordinator.
    void newerRunCancelsAndWaitsForTheRunningOne();
    void runOvertakenWhileWaitingNeverStarts();
    void cancelLeavesTheTaskForTheNextRunToAwait();
    void cancelledCallerDoesNotStartItsOperation();

    // Unresolved account rule.
    void unresolvedRule_data();
    void unresolvedRule();

    // Catch-up.
    void failedSyncRetriesEveryFiveSecondsAndSurfacesAfterTheWindow();
    void deadlineSurfacesWhileARequestHangs();
    void runningCountsOnlyRunsNotCancelled();
    void successClearsFailureRetriesAndDeadline();
    void failedSyncWithResolvedAccountCountsAsSuccess();
    void resolvedAccountArmsNothing();
    void completionNotDueDefersAndRetriesAtItsTime();
    void forcedRetryAttemptsTheCompletionAtOnce();
    void failedCompletionDefersWithoutSync();
    void deferredCatchUpAnnouncesTheAccountTheCheckSettled();
    void unitTestHostChangesNothing();
    void sessionOrMaintenanceEndingStopsWithoutBookkeeping_data();
    void sessionOrMaintenanceEndingStopsWithoutBookkeeping();
    void maintenanceRefreshComesFirstAndMaintenanceStops();
    void recoveryChanges_data();
    void recoveryChanges();
    void deadlineSleepsAWholeWindowFromArming();
    void armedDeadlineIsNeverMoved();
    void resolvingScreenRetryStartsAFreshWindow();

private:
    // A catch-up over the current world and clock. The sync function is looked up when it is
    // called, so a test may replace m_world->sync after this and the next attempt uses the new
    // one.
    std::unique_ptr<AccountCatchUp> make();

    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<CatchUpWorld> m_world;
};

// Qt Test calls this before each test function and each data row, so counters, flags and the
// clock's time never carry over.
void TestAccountCatchUp::init()
{
    m_clock = std::make_unique<ManualClock>();
    m_world = std::make_unique<CatchUpWorld>();
}

std::unique_ptr<AccountCatchUp> TestAccountCatchUp::make()
{
    return std::make_unique<AccountCatchUp>(m_world->dependencies(), *m_clock);
}

// MARK: coordinator

void TestAccountCatchUp::newerRunCancelsAndWaitsForTheRunningOne()
{
    AccountCatchUpTaskCoordinator coordinator;
    GatedOperation first;
    GatedOperation second;
    start(coordinator.run(first.operation()));
    QVERIFY(first.started);

    // Cancels the first run's token before returning, but the first operation ignores it, so the
    // second has to wait for its real end. Starting at once would let two operations overlap.
    start(coordinator.run(second.operation()));
    QVERIFY(first.token.isCancelled());
    QVERIFY(!second.started); // waits until the first has ended

    first.gate.open();
    settle();
    QVERIFY(first.finished);
    QVERIFY(second.started);
    QVERIFY(!second.token.isCancelled());
    second.gate.open();
    settle();
    QVERIFY(!coordinator.hasTask());
    QVERIFY(!coordinator.operationID());
}

// Three runs, where the second is still waiting for the first when the third arrives. Once the
// first ends, the second finds it is no longer the newest and gives up its turn. Its gate is never
// opened, so had it started, the coordinator could not become empty at the end.
void TestAccountCatchUp::runOvertakenWhileWaitingNeverStarts()
{
    AccountCatchUpTaskCoordinator coordinator;
    GatedOperation first;
    GatedOperation second;
    GatedOperation third;
    start(coordinator.run(first.operation()));
    start(coordinator.run(second.operation()));
    start(coordinator.run(third.operation()));

    first.gate.open();
    settle();
    QVERIFY(!second.started);
    QVERIFY(third.started);
    third.gate.open();
    settle();
    QVERIFY(!coordinator.hasTask());
}

void TestAccountCatchUp::cancelLeavesTheTaskForTheNextRunToAwait()
{
    AccountCatchUpTaskCoordinator coordinator;
    GatedOperation first;
    GatedOperation second;
    start(coordinator.run(first.operation()));
    coordinator.cancel();
    QVERIFY(first.token.isCancelled());
    // The operation ID goes at once, while the task stays until the operation really returns. If
    // cancel() dropped the task too, the next run would have nothing to await and would start
    // beside the old one.
    QVERIFY(!coordinator.operationID());
    QVERIFY(coordinator.hasTask());

    start(coordinator.run(second.operation()));
    QVERIFY(!second.started);
    first.gate.open();
    settle();
    QVERIFY(second.started);
    second.gate.open();
    settle();
    QVERIFY(!coordinator.hasTask());
}

void TestAccountCatchUp::cancelledCallerDoesNotStartItsOperation()
{
    AccountCatchUpTaskCoordinator coordinator;
    GatedOperation first;
    GatedOperation second;
    start(coordinator.run(first.operation()));
    CancellationToken caller;
    // The second argument is the caller's own token. It is cancelled while the run is still
    // queued, so the coordinator has to look at it after the wait, not just on entry.
    start(coordinator.run(second.operation(), caller));
    caller.cancel();
    first.gate.open();
    settle();
    QVERIFY(first.finished);
    QVERIFY(!second.started);
}

// MARK: rule

void TestAccountCatchUp::unresolvedRule_data()
{
    // An empty QVariant stands for a value not yet known; unresolvedRule() turns it into an empty
    // optional.
    QTest::addColumn<QVariant>("onboarded");
    QTest::addColumn<QVariant>("accountId");
    QTest::addColumn<bool>("requiresIdentity");
    QTest::addColumn<bool>("unverifiedOwner");
    QTest::addColumn<bool>("boundDraft");
    QTest::addColumn<bool>("unresolved");

    // Together the rows say that an account is unresolved when onboarding is unknown, when the
    // owner is unverified, or when the account id is missing and either identity is required or a
    // draft is bound. With an id present, a bound draft alone does not matter.
    QTest::newRow("onboarding unknown") << QVariant() << QVariant(7) << true << false << false << true;
    QTest::newRow("known, account, verified") << QVariant(true) << QVariant(7) << true << false << false << false;
    QTest::newRow("known, account, bound draft") << QVariant(false) << QVariant(7) << true << false << true << false;
    QTest::newRow("unverified owner") << QVariant(true) << QVariant(7) << true << true << false << true;
    QTest::newRow("no account, identity required") << QVariant(true) << QVariant() << true << false << false << true;
    QTest::newRow("no account, test host") << QVariant(true) << QVariant() << false << false << false << false;
    QTest::newRow("no account, test host, bound draft") << QVariant(true) << QVariant() << false << false << true
                                                         << true;
}

void TestAccountCatchUp::unresolvedRule()
{
    QFETCH(QVariant, onboarded);
    QFETCH(QVariant, accountId);
    QFETCH(bool, requiresIdentity);
    QFETCH(bool, unverifiedOwner);
    QFETCH(bool, boundDraft);
    QFETCH(bool, unresolved);
    // Keeps unknown apart from false: QVariant(false) becomes optional(false), a known answer,
    // while QVariant() becomes nullopt. Calling toBool() alone would make both false.
    const std::optional<bool> isOnboarded = onboarded.isValid() ? std::optional(onboarded.toBool()) : std::nullopt;
    const std::optional<qint64> id = accountId.isValid() ? std::optional(accountId.toLongLong()) : std::nullopt;
    QCOMPARE(accountLoadIsUnresolved(isOnboarded, id, requiresIdentity, unverifiedOwner, boundDraft), unresolved);
}

// MARK: catch-up

void TestAccountCatchUp::failedSyncRetriesEveryFiveSecondsAndSurfacesAfterTheWindow()
{
    // The world's sync fails unless a test replaces it, so this run fails at 0 s and leaves both a
    // retry and a deadline armed.
    auto catchUp = make();
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    QCOMPARE(m_world->syncs, 1);
    QVERIFY(catchUp->hasAccountSyncRetry());
    QVERIFY(catchUp->hasAccountLoadDeadline());

    // Each step stops 1 ms short and then crosses the mark, which pins the retry to exactly five
    // seconds after the last failure. Attempts fall at 0, 5, 10 and 15 s, giving four syncs and
    // four failures.
    for (int expected = 2; expected <= 4; ++expected) {
        m_clock->advance(4999ms);
        QCOMPARE(m_world->syncs, expected - 1);
        m_clock->advance(1ms);
        QCOMPARE(m_world->syncs, expected); // 5, 10 and 15 seconds
        QVERIFY(!catchUp->showAccountLoadFailure());
    }
    QCOMPARE(catchUp->accountLoadRecovery().consecutiveFailures(), 4);

    m_clock->advance(4999ms);
    QVERIFY(!catchUp->showAccountLoadFailure());
    m_clock->advance(1ms); // 20 seconds after the window opened
    QVERIFY(catchUp->showAccountLoadFailure());
    // A fifth attempt would also fall at 20 s, but the window closes at that moment and the count
    // stays at 4.
    QCOMPARE(m_world->syncs, 4);
    QVERIFY(!catchUp->hasAccountSyncRetry());

    m_clock->advance(60s);
    QCOMPARE(m_world->syncs, 4); // no more quiet retries
    // Neither a retry nor the deadline is left asleep on the clock.
    QCOMPARE(m_clock->pendingSleeps(), 0);
    QCOMPARE(m_world->pushReadies, 0);
}

void TestAccountCatchUp::deadlineSurfacesWhileARequestHangs()
{
    Gate gate;
    // Makes the sync wait on this gate. The gate is declared before catchUp, so it is destroyed
    // after it.
    m_world->syncGate = &gate;
    auto catchUp = make();
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    QCOMPARE(m_world->syncs, 1);

    // No attempt has failed yet, so the failure shown here comes from the deadline alone, which
    // does not depend on the request returning.
    m_clock->advance(20s);
    QVERIFY(catchUp->showAccountLoadFailure());
    QVERIFY(!catchUp->hasAccountLoadDeadline());

    // The hanging attempt fails after the window: nothing more is scheduled.
    gate.open();
    settle();
    QVERIFY(catchUp->showAccountLoadFailure());
    QVERIFY(!catchUp->hasAccountSyncRetry());
    // The late failure is still counted, though it no longer arms a retry.
    QCOMPARE(catchUp->accountLoadRecovery().consecutiveFailures(), 1);
}

void TestAccountCatchUp::runningCountsOnlyRunsNotCancelled()
{
    Gate gate;
    m_world->syncGate = &gate;
    m_world->sync = [] { return true; };
    auto catchUp = make();
    QSignalSpy changes(catchUp.get(), &AccountCatchUp::runningChanged);
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    QVERIFY(catchUp->isRunning());

    // Cancelled while its request hangs: no longer under way, though it has not returned.
    catchUp->cancelActiveAccountCatchUp();
    QVERIFY(!catchUp->isRunning());
    // One change for the start and one for the cancel.
    QCOMPARE(changes.size(), 2);

    // A new run counts; the cancelled one returning later does not end it.
    m_world->syncGate = nullptr;
    Gate second;
    // The new run needs its own gate: sharing the first one would end both runs together, and the
    // test could not tell whose return cleared isRunning().
    m_world->syncGate = &second;
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    QVERIFY(catchUp->isRunning());
    gate.open();
    settle();
    QVERIFY(catchUp->isRunning());
    second.open();
    settle();
    QVERIFY(!catchUp->isRunning());
    // On, off, on, off. The cancelled run's late return adds no change.
    QCOMPARE(changes.size(), 4);
}

void TestAccountCatchUp::successClearsFailureRetriesAndDeadline()
{
    auto catchUp = make();
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    QVERIFY(catchUp->hasAccountSyncRetry());

    m_world->sync = [] { return true; };
    m_clock->advance(5s);
    QCOMPARE(m_world->syncs, 2);
    // A successful sync that leaves onboarding unknown settles it as false, and this is what makes
    // the account resolved.
    QVERIFY(m_world->onboarded == std::optional<bool>(false)); // unknown became "not onboarded"
    QVERIFY(!catchUp->isAccountLoadUnresolved());
    QVERIFY(!catchUp->showAccountLoadFailure());
    QVERIFY(!catchUp->hasAccountLoadDeadline());
    QVERIFY(!catchUp->accountLoadRecovery().recoveryWindowStartedAt());
    QCOMPARE(catchUp->accountLoadRecovery().consecutiveFailures(), 0);
    QCOMPARE(m_world->pushReadies, 1);

    m_clock->advance(60s); // the cancelled deadline does nothing
    QVERIFY(!catchUp->showAccountLoadFailure());
    QCOMPARE(m_world->syncs, 2);
}

void TestAccountCatchUp::failedSyncWithResolvedAccountCountsAsSuccess()
{
    // The lambda is stored in the world it changes, so it holds a plain pointer and owns nothing.
    CatchUpWorld *world = m_world.get();
    m_world->sync = [world] {
        world->onboarded = true;
        return false;
    };
    auto catchUp = make();
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    // The sync reported failure, yet the account became known during it. The run is judged by
    // whether the account is still unresolved, so no retry is armed and push is announced as after
    // a success.
    QVERIFY(!catchUp->hasAccountSyncRetry());
    QVERIFY(!catchUp->hasAccountLoadDeadline());
    QCOMPARE(m_world->pushReadies, 1);
}

void TestAccountCatchUp::resolvedAccountArmsNothing()
{
    m_world->onboarded = true;
    auto catchUp = make();
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    // A sync is still made for a resolved account. It fails here, and even so opens no window and
    // arms no retry or deadline.
    QCOMPARE(m_world->syncs, 1);
    QVERIFY(!catchUp->hasAccountLoadDeadline());
    QVERIFY(!catchUp->accountLoadRecovery().recoveryWindowStartedAt());
    QCOMPARE(m_clock->pendingSleeps(), 0);
}

void TestAccountCatchUp::completionNotDueDefersAndRetriesAtItsTime()
{
    m_world->pendingCompletion = true;
    m_world->completionDue = false;
    m_world->secondsUntilCompletion = 30;
    auto catchUp = make();
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    QCOMPARE(m_world->syncs, 0);
    QCOMPARE(m_world->completionRetries, 0);
    QCOMPARE(m_world->pushReadies, 1); // notifications work before the completion lands
    QVERIFY(catchUp->hasPendingCompletionRetry());
    QVERIFY(!catchUp->hasAccountSyncRetry());
    QVERIFY(catchUp->hasAccountLoadDeadline());
    // Deferring while the account is unresolved counts as a failed attempt, although no request
    // was sent.
    QCOMPARE(catchUp->accountLoadRecovery().consecutiveFailures(), 1);

    m_clock->advance(19s);
    QCOMPARE(m_world->checks, 1);
    // Changed at 19 s, before either sleep ends. The next advance crosses both: the deadline at 20
    // s shows the failure, then the retry at 30 s makes the second check, lands the completion,
    // syncs and clears the failure.
    m_world->completionDue = true;
    m_world->completionSucceeds = true;
    m_world->sync = [] { return true; };
    m_clock->advance(11s); // the deadline surfaced at 20 s; the completion retry still fires at 30 s
    QCOMPARE(m_world->checks, 2);
    QCOMPARE(m_world->completionRetries, 1);
    QCOMPARE(m_world->syncs, 1);
    QVERIFY(!catchUp->showAccountLoadFailure()); // cleared again by the success
}

void TestAccountCatchUp::forcedRetryAttemptsTheCompletionAtOnce()
{
    m_world->pendingCompletion = true;
    m_world->completionDue = false;
    m_world->completionSucceeds = true;
    m_world->sync = [] { return true; };
    auto catchUp = make();
    // True forces the attempt: the completion is sent although it is not due, and the sync follows
    // because it succeeded.
    start(catchUp->runTrackedAuthenticatedCatchUp(true));
    QCOMPARE(m_world->completionRetries, 1);
    QCOMPARE(m_world->syncs, 1);
    QVERIFY(!catchUp->hasPendingCompletionRetry());
}

void TestAccountCatchUp::failedCompletionDefersWithoutSync()
{
    m_world->pendingCompletion = true;
    m_world->secondsUntilCompletion = 10;
    auto catchUp = make();
    // Here the completion is due and is tried, but fails. The sync depends on it, so none is made,
    // and the next try waits the 10 seconds the world gives.
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    QCOMPARE(m_world->completionRetries, 1);
    QCOMPARE(m_world->syncs, 0);
    QCOMPARE(m_world->pushReadies, 1);
    QVERIFY(catchUp->hasPendingCompletionRetry());
    QVERIFY(!catchUp->hasAccountSyncRetry());

    m_clock->advance(10s);
    QCOMPARE(m_world->completionRetries, 2);
}

// After a relaunch with a completion owed but not yet due, the session check alone makes the
// account known (the store announces nothing): the route, which follows the notified
// property, leaves the resolving screen as the catch-up defers.
void TestAccountCatchUp::deferredCatchUpAnnouncesTheAccountTheCheckSettled()
{
    m_world->onboarded = true;
    // Onboarding is known but the account id is not, which is enough to be unresolved while
    // identity is required.
    m_world->accountId.reset();
    m_world->pendingCompletion = true;
    m_world->completionDue = false;
    CatchUpWorld *world = m_world.get();
    m_world->duringCheck = [world] { world->accountId = 7; };
    auto catchUp = make();
    QVERIFY(catchUp->property("accountLoadUnresolved").toBool());
    QSignalSpy unresolvedChanges(catchUp.get(), &AccountCatchUp::accountLoadUnresolvedChanged);

    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    QCOMPARE(m_world->syncs, 0);
    QVERIFY(catchUp->hasPendingCompletionRetry());
    // Exactly one signal. Without it the property would already read false, but anything bound to
    // it would keep the old value.
    QCOMPARE(unresolvedChanges.size(), 1);
    QVERIFY(!catchUp->property("accountLoadUnresolved").toBool());
    QVERIFY(!catchUp->hasAccountLoadDeadline());
}

void TestAccountCatchUp::unitTestHostChangesNothing()
{
    m_world->testHost = true;
    m_world->onboarded = true;
    m_world->accountId.reset();
    auto catchUp = make();
    QVERIFY(!catchUp->isAccountLoadUnresolved()); // a missing account id alone is not enough here
    start(catchUp->runTrackedMaintenanceRefreshAndCatchUp());
    start(catchUp->refreshMaintenanceStatusIfAllowed());
    QCOMPARE(m_world->maintenanceRefreshes, 0);
    QCOMPARE(m_world->checks, 0);
    QCOMPARE(m_clock->pendingSleeps(), 0);

    m_world->draftBound = true;
    // The catch-up is told to read the draft state again after the world changes. With a draft
    // bound, the missing id now counts, as in the last row of unresolvedRule_data().
    catchUp->refreshAccountBoundDraft();
    QVERIFY(catchUp->isAccountLoadUnresolved()); // a bound draft is
}

void TestAccountCatchUp::sessionOrMaintenanceEndingStopsWithoutBookkeeping_data()
{
    QTest::addColumn<bool>("signsOut");
    QTest::newRow("signed out by the check") << true;
    QTest::newRow("maintenance found by the check") << false;
}

void TestAccountCatchUp::sessionOrMaintenanceEndingStopsWithoutBookkeeping()
{
    QFETCH(bool, signsOut);
    CatchUpWorld *world = m_world.get();
    // The change happens while the session check is under way, so the run has to look at the
    // session and maintenance again after awaiting it. Looking only at the start would let it go
    // on to sync.
    m_world->duringCheck = [world, signsOut] {
        if (signsOut)
            world->authenticated = false;
        else
            world->maintenance = true;
    };
    auto catchUp = make();
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    QCOMPARE(m_world->syncs, 0);
    QCOMPARE(catchUp->accountLoadRecovery().consecutiveFailures(), 0);
    QVERIFY(!catchUp->hasAccountSyncRetry());
    QVERIFY(!catchUp->showAccountLoadFailure());
}

void TestAccountCatchUp::maintenanceRefreshComesFirstAndMaintenanceStops()
{
    auto catchUp = make();
    start(catchUp->runTrackedMaintenanceRefreshAndCatchUp());
    QCOMPARE(m_world->maintenanceRefreshes, 1);
    QCOMPARE(m_world->checks, 1);

    m_world->maintenance = true;
    start(catchUp->runTrackedMaintenanceRefreshAndCatchUp());
    // The refresh is made even with maintenance already on; only the session check after it is
    // skipped.
    QCOMPARE(m_world->maintenanceRefreshes, 2);
    QCOMPARE(m_world->checks, 1);
}

// Each way a catch-up ends, and what it leaves of the window, the deadline, the retries and
// the failure state.
void TestAccountCatchUp::recoveryChanges_data()
{
    // The scenario names select the set-up in recoveryChanges(), so the two must be kept in step.
    // A name not handled there runs with the world's defaults, which is how "failed" works.
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("windowOpen");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("deadline");
    QTest::addColumn<bool>("syncRetry");
    QTest::addColumn<bool>("completionRetry");

    // The window and deadline are in place before the request returns, while failures stay at 0
    // because no attempt has ended.
    QTest::newRow("start (request in flight)") << "hanging" << true << 0 << true << false << false;
    QTest::newRow("deferred, unresolved") << "deferred-unresolved" << true << 1 << true << false << true;
    // The completion retry does not depend on the recovery window: it is armed even though a
    // resolved account opens none.
    QTest::newRow("deferred, resolved") << "deferred-resolved" << false << 0 << false << false << true;
    QTest::newRow("succeeded") << "succeeded" << false << 0 << false << false << false;
    QTest::newRow("failed") << "failed" << true << 1 << true << true << false;
}

void TestAccountCatchUp::recoveryChanges()
{
    QFETCH(QString, scenario);
    QFETCH(bool, windowOpen);
    QFETCH(int, failures);
    QFETCH(bool, deadline);
    QFETCH(bool, syncRetry);
    QFETCH(bool, completionRetry);

    Gate gate;
    if (scenario == u"hanging") {
        m_world->syncGate = &gate;
    } else if (scenario.startsWith(u"deferred")) {
        m_world->pendingCompletion = true;
        m_world->completionDue = false;
        // "deferred-unresolved" also ends with "resolved", so the second condition is needed to
        // keep that scenario's onboarding unknown.
        if (scenario.endsWith(u"resolved") && !scenario.endsWith(u"unresolved"))
            m_world->onboarded = true;
    } else if (scenario == u"succeeded") {
        m_world->sync = [] { return true; };
    }

    auto catchUp = make();
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    QCOMPARE(catchUp->accountLoadRecovery().recoveryWindowStartedAt().has_value(), windowOpen);
    // The clock has not moved since the run began, so the window must start at the present time.
    if (windowOpen)
        QCOMPARE(catchUp->accountLoadRecovery().recoveryWindowStartedAt().value_or(QDateTime()), m_clock->now());
    QCOMPARE(catchUp->accountLoadRecovery().consecutiveFailures(), failures);
    QCOMPARE(catchUp->hasAccountLoadDeadline(), deadline);
    QCOMPARE(catchUp->hasAccountSyncRetry(), syncRetry);
    QCOMPARE(catchUp->hasPendingCompletionRetry(), completionRetry);
    QVERIFY(!catchUp->showAccountLoadFailure());
    gate.open();
}

void TestAccountCatchUp::deadlineSleepsAWholeWindowFromArming()
{
    auto catchUp = make();
    catchUp->markAccountLoadStarted(); // the window opens at 0 s
    m_clock->advance(15s);
    // Armed 15 s into the window, the deadline still sleeps its full 20 s, so the failure shows at
    // 35 s and not at 20 s.
    catchUp->scheduleAccountLoadDeadline();
    m_clock->advance(19999ms);
    QVERIFY(!catchUp->showAccountLoadFailure());
    m_clock->advance(1ms); // 35 s
    QVERIFY(catchUp->showAccountLoadFailure());
}

void TestAccountCatchUp::armedDeadlineIsNeverMoved()
{
    auto catchUp = make();
    catchUp->markAccountLoadStarted();
    catchUp->scheduleAccountLoadDeadline();
    m_clock->advance(10s);
    // This second call is ignored while a deadline is armed. If it restarted the sleep, the
    // failure would show at 30 s and the check at 20 s would fail.
    catchUp->scheduleAccountLoadDeadline();
    m_clock->advance(10s);
    QVERIFY(catchUp->showAccountLoadFailure());
    QVERIFY(!catchUp->hasAccountLoadDeadline());
}

void TestAccountCatchUp::resolvingScreenRetryStartsAFreshWindow()
{
    auto catchUp = make();
    start(catchUp->runTrackedAuthenticatedCatchUp(false));
    m_clock->advance(20s);
    QVERIFY(catchUp->showAccountLoadFailure());

    // Retry on the resolving screen: new window and deadline from now, forced catch-up.
    m_clock->advance(7s);
    // The order matters. An armed deadline is never moved, so any old one is cancelled before a
    // new one is scheduled, and the old window and its failures are cleared before the new window
    // opens.
    catchUp->cancelAccountLoadDeadline();
    catchUp->resetAccountLoadRecovery();
    catchUp->markAccountLoadStarted();
    catchUp->scheduleAccountLoadDeadline();
    catchUp->setShowAccountLoadFailure(false);
    start(catchUp->runTrackedAuthenticatedCatchUp(true));
    QCOMPARE(catchUp->accountLoadRecovery().recoveryWindowStartedAt().value_or(QDateTime()), m_clock->now());
    // Only the forced run's own failure. Without the reset, the four from the first window would
    // still be counted.
    QCOMPARE(catchUp->accountLoadRecovery().consecutiveFailures(), 1);
    QVERIFY(catchUp->hasAccountSyncRetry()); // quiet retries again

    m_clock->advance(19999ms);
    QVERIFY(!catchUp->showAccountLoadFailure());
    // The clock now reads 47 s: the retry at 27 s plus a full 20-second window.
    m_clock->advance(1ms);
    QVERIFY(catchUp->showAccountLoadFailure());
}

// The test class is declared in this .cpp file, so its moc output has to be included after it: Qt
// Test finds the slots to run through the meta-object defined there.
PELLORA_TEST_GUILESS_MAIN(TestAccountCatchUp)
#include "tst_accountcatchup.moc"
