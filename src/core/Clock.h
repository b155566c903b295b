#pragma once

#include "core/Cancellation.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

#include <chrono>
#include <coroutine>

// Wall time, monotonic time and sleeps, behind one interface so that timers can be
// tested without waiting: tests hand a ManualClock to the code under test and advance it.
class Clock
{
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    // Seconds since an arbitrary start, never going backwards (system uptime).
    virtual double monotonicSeconds() const = 0;

    // Sleeps for `duration` unless `token` is cancelled first. Returns true when the full
    // duration elapsed, false when the sleep was cancelled (at once if already cancelled).
    // A debounce is a sleep followed by this check.
    QCoro::Task<bool> sleep(std::chrono::milliseconds duration,
                            CancellationToken token = CancellationToken::none());

    // The process-wide clock (the system clock unless replaced for a test host).
    static Clock &shared();
    // For tests that run the whole application in process on a manual clock: the clock
    // shared() returns from now on, which must outlive every user of it. Only by injection
    // from the test's own code; must come before the first shared(), false (and no effect)
    // once shared() was asked for.
    static bool setSharedForProcess(Clock *clock);

protected:
    // Calls `wake->fire(true)` once `duration` has passed, unless the wake is gone by then.
    virtual void scheduleWake(std::chrono::milliseconds duration, class ClockWake *wake) = 0;
};

// One pending wake-up of a sleep, awaited directly: `fire` resumes the sleeping coroutine
// at once (from the timer, from `cancel()` or from ManualClock::advance), so manual clocks
// are deterministic without spinning an event loop. The sleep owns its wake and deletes it
// as it ends, often inside `fire`: nothing here touches the wake after resuming, and
// nothing of a sleep (no timer, no deferred delete) outlives it.
class ClockWake : public QObject
{
    Q_OBJECT
public:
    void fire(bool completed);
    // Fires with true after `duration` on a timer of the wake's own, which goes with it.
    void fireAfter(std::chrono::milliseconds duration);

    struct Awaiter
    {
        ClockWake *wake;
        bool await_ready() const noexcept { return wake->m_fired; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { wake->m_waiter = waiter; }
        bool await_resume() const noexcept { return wake->m_completed; }
    };
    Awaiter wait() { return Awaiter{this}; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    bool m_fired = false;
    bool m_completed = false;
    std::coroutine_handle<> m_waiter;
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    double monotonicSeconds() const override;

protected:
    void scheduleWake(std::chrono::milliseconds duration, ClockWake *wake) override;
};
