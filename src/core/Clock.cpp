#include "core/Clock.h"

#include <QElapsedTimer>
#include <QTimerEvent>

#include <memory>

void ClockWake::fire(bool completed)
{
    if (m_fired)
        return;
    m_fired = true;
    m_completed = completed;
    if (auto waiter = std::exchange(m_waiter, {}))
        waiter.resume();
}

void ClockWake::fireAfter(std::chrono::milliseconds duration)
{
    // The same timer type QTimer::singleShot picks: precise for short waits.
    startTimer(duration, duration >= std::chrono::seconds(2) ? Qt::CoarseTimer : Qt::PreciseTimer);
}

void ClockWake::timerEvent(QTimerEvent *event)
{
    killTimer(event->timerId());
    fire(true); // may delete this wake
}

QCoro::Task<bool> Clock::sleep(std::chrono::milliseconds duration, CancellationToken token)
{
    if (token.isCancelled())
        co_return false;
    // Deleted with this frame, even when the frame ends inside the wake's own fire(): a
    // deferred delete would be left to an event-loop turn that may never come.
    auto wake = std::make_unique<ClockWake>();
    ClockWake *raw = wake.get();
    QObject::connect(token.notifier(), &CancellationNotifier::cancelled, raw,
                     [raw] { raw->fire(false); });
    scheduleWake(duration, raw);
    auto woken = raw->wait();
    const bool completed = co_await woken;
    co_return completed && !token.isCancelled();
}

namespace {

struct SharedClock
{
    Clock *injected = nullptr;
    bool asked = false;
};

SharedClock &sharedClock()
{
    static SharedClock shared;
    return shared;
}

} // namespace

Clock &Clock::shared()
{
    static SystemClock clock;
    SharedClock &shared = sharedClock();
    shared.asked = true;
    return shared.injected ? *shared.injected : clock;
}

bool Clock::setSharedForProcess(Clock *clock)
{
    SharedClock &shared = sharedClock();
    if (shared.asked)
        return false;
    shared.injected = clock;
    return true;
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

double SystemClock::monotonicSeconds() const
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return double(timer.nsecsElapsed()) / 1e9;
}

void SystemClock::scheduleWake(std::chrono::milliseconds duration, ClockWake *wake)
{
    wake->fireAfter(duration);
}
