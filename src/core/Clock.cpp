#include "core/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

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

QCoro::Task<bool> Clock::sleep(std::chrono::milliseconds duration, CancellationToken token)
{
    if (token.isCancelled())
        co_return false;
    // The coroutine resumes inside fire(), so the wake is released with deleteLater rather
    // than deleted under its own call.
    struct DeleteLater
    {
        void operator()(QObject *o) const { o->deleteLater(); }
    };
    std::unique_ptr<ClockWake, DeleteLater> wake(new ClockWake);
    ClockWake *raw = wake.get();
    QObject::connect(token.notifier(), &CancellationNotifier::cancelled, raw,
                     [raw] { raw->fire(false); });
    scheduleWake(duration, raw);
    auto woken = raw->wait();
    const bool completed = co_await woken;
    co_return completed && !token.isCancelled();
}

Clock &Clock::shared()
{
    static SystemClock clock;
    return clock;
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
    QTimer::singleShot(duration, wake, [wake] { wake->fire(true); });
}
