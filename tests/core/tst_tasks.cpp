#include "harness/TestRegistry.h"
#include "core/Clock.h"
#include "core/ManualClock.h"
#include "core/TaskHandle.h"

#include <QPointer>
#include <QTimer>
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
