#include "harness/TestRegistry.h"
#include "core/Clock.h"
#include "core/ManualClock.h"
#include "core/SharedTask.h"
#include "core/TaskHandle.h"
#include "harness/Await.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>
#include <QTest>

using namespace std::chrono_literals;

namespace {

struct Owner : QObject
{
    int touched = 0;
};

// Waits on `clock`, then touches `owner` only if it still lives.
QCoro::Task<> touchAfterSleep(Clock &clock, QPointer<Owner> owner, bool *sawOwnerGone)
{
    auto sleep = clock.sleep(100ms);
    co_await sleep;
    if (!owner) {
        *sawOwnerGone = true;
        co_return;
    }
    owner->touched++;
}

// A list of companies a second after it was asked for.
QCoro::Task<QStringList> answerAfterASecond(Clock &clock)
{
    auto sleep = clock.sleep(1s);
    co_await sleep;
    co_return QStringList{QStringLiteral("Acme"), QStringLiteral("Globex")};
}

// Keeps the last wake a sleep schedules and starts its real timer, as the system clock does.
class RecordingClock final : public Clock
{
public:
    QDateTime now() const override { return {}; }
    double monotonicSeconds() const override { return 0; }
    QPointer<ClockWake> wake;

protected:
    void scheduleWake(std::chrono::milliseconds duration, ClockWake *scheduled) override
    {
        wake = scheduled;
        scheduled->fireAfter(duration);
    }
};

// Sleeps on `clock` and records how the sleep ended.
QCoro::Task<> recordSleep(Clock &clock, std::chrono::milliseconds duration, CancellationToken token,
                          std::optional<bool> *outcome)
{
    auto sleep = clock.sleep(duration, token);
    *outcome = co_await sleep;
}

} // namespace

class TestTasks : public QObject
{
    Q_OBJECT
private slots:
    void cancelledSleepWakesEarlyAndReportsCancellation()
    {
        SystemClock clock;
        CancellationToken token;
        std::optional<bool> outcome;
        auto sleeper = [&]() -> QCoro::Task<> {
            auto sleep = clock.sleep(60s, token);
            outcome = co_await sleep;
        };
        auto task = sleeper();
        QVERIFY(!outcome);
        QTimer::singleShot(0, [&] { token.cancel(); });
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 2000);
        QCOMPARE(*outcome, false);
    }

    void sleepWithCancelledTokenReturnsAtOnce()
    {
        ManualClock clock;
        CancellationToken token;
        token.cancel();
        std::optional<bool> outcome;
        auto sleeper = [&]() -> QCoro::Task<> {
            auto sleep = clock.sleep(1s, token);
            outcome = co_await sleep;
        };
        auto task = sleeper();
        QCOMPARE(outcome, std::optional<bool>(false));
        QCOMPARE(clock.pendingSleeps(), 0);
    }

    void manualClockFiresSleepsInDeadlineOrder()
    {
        ManualClock clock;
        QStringList order;
        auto sleeper = [&](std::chrono::milliseconds d, QString name) -> QCoro::Task<> {
            auto sleep = clock.sleep(d);
            if (co_await sleep)
                order << name;
        };
        auto late = sleeper(300ms, "late");
        auto early = sleeper(100ms, "early");
        clock.advance(99ms);
        QVERIFY(order.isEmpty());
        clock.advance(1ms);
        QCOMPARE(order, QStringList{"early"});
        clock.advance(500ms);
        QCOMPARE(order, (QStringList{"early", "late"}));
        QCOMPARE(clock.now(), QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC).addMSecs(600));
    }

    void replacedTaskIsCancelled()
    {
        ManualClock clock;
        TaskHandle handle;
        QStringList finished;
        auto debounce = [&](QString name) {
            handle.start([&, name](CancellationToken token) -> QCoro::Task<> {
                auto sleep = clock.sleep(300ms, token);
                if (!co_await sleep)
                    co_return;
                finished << name;
            });
        };
        debounce("first");
        const CancellationToken firstToken = handle.token();
        debounce("second");
        QVERIFY(firstToken.isCancelled());
        QVERIFY(handle.isActive());
        clock.advance(300ms);
        QCOMPARE(finished, QStringList{"second"});
    }

    void destroyedHandleCancelsItsTask()
    {
        ManualClock clock;
        bool finished = false;
        CancellationToken token;
        {
            TaskHandle handle;
            handle.start([&](CancellationToken t) -> QCoro::Task<> {
                auto sleep = clock.sleep(10ms, t);
                if (co_await sleep)
                    finished = true;
            });
            token = handle.token();
        }
        QVERIFY(token.isCancelled());
        clock.advance(10ms);
        QVERIFY(!finished);
    }

    // However a sleep ends, its wake and timer are gone before the call that ended it
    // returns: nothing is left for an event-loop turn that may never come (a test process
    // exits without one).
    void endedSleepLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("expected");
        QTest::newRow("its timer") << "timer" << true;
        QTest::newRow("woken directly") << "fire" << true;
        QTest::newRow("cancelled") << "cancel" << false;
    }

    void endedSleepLeavesNothingBehind()
    {
        QFETCH(QString, end);
        QFETCH(bool, expected);
        RecordingClock clock;
        CancellationToken token;
        std::optional<bool> outcome;
        auto task = recordSleep(clock, 60s, token, &outcome);
        QVERIFY(clock.wake);
        const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(clock.wake);
        QCOMPARE(timers.size(), 1);
        if (end == "timer") {
            QTimerEvent due(timers.first().timerId);
            QCoreApplication::sendEvent(clock.wake, &due);
        } else if (end == "fire") {
            clock.wake->fire(true);
        } else {
            token.cancel();
        }
        QCOMPARE(outcome, std::optional<bool>(expected));
        QVERIFY(task.isReady());
        QVERIFY(clock.wake.isNull());
    }

    // An owner going away takes its sleeping task with it: the frame and the wake end in the
    // owner's destructor, not at a later timer or event-loop turn.
    void sleepingTaskEndsWithItsOwner()
    {
        RecordingClock clock;
        struct FrameProbe
        {
            bool *gone;
            ~FrameProbe() { *gone = true; }
        };
        bool frameGone = false;
        bool ranOn = false;
        {
            TaskHandle owner;
            owner.start([&](CancellationToken token) -> QCoro::Task<> {
                FrameProbe probe{&frameGone};
                auto sleep = clock.sleep(60s, token);
                if (co_await sleep)
                    ranOn = true;
            });
            QVERIFY(clock.wake);
            QVERIFY(!frameGone);
        }
        QVERIFY(frameGone);
        QVERIFY(clock.wake.isNull());
        QVERIFY(!ranOn);
    }

    // Every waiter of one shared piece of work gets its whole result, the last as the first,
    // also one that comes after the work has ended.
    void everyWaiterOfASharedTaskGetsTheResult()
    {
        ManualClock clock;
        const SharedTask<QStringList> work = SharedTask<QStringList>::start([&clock]() -> QCoro::Task<QStringList> {
            return answerAfterASecond(clock);
        });
        Pending<QStringList> first(work.result());
        Pending<QStringList> second(work.result());
        clock.advance(1s);
        const QStringList expected{QStringLiteral("Acme"), QStringLiteral("Globex")};
        QCOMPARE(first.result(), expected);
        QCOMPARE(second.result(), expected);
        QCOMPARE(await(work.result()), expected);
    }

    void ownerDeletedDuringAwaitIsNotTouched()
    {
        ManualClock clock;
        auto *owner = new Owner;
        bool sawOwnerGone = false;
        auto task = touchAfterSleep(clock, owner, &sawOwnerGone);
        delete owner;
        clock.advance(100ms);
        QVERIFY(sawOwnerGone);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestTasks)
#include "tst_tasks.moc"
