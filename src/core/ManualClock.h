#pragma once

#include "core/Clock.h"

#include <QList>
#include <QPointer>

// A clock that moves only when told to: `advance` moves wall and monotonic time together
// and fires every sleep whose deadline it passes, in deadline order; `jumpWallClock` moves
// wall time alone, as a changed system clock does. For tests of timers, debounces and polls.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));

    QDateTime now() const override;
    double monotonicSeconds() const override;

    void advance(std::chrono::milliseconds by);
    // Sets the wall clock forwards (or backwards, when negative); sleeps and monotonic time
    // are unaffected.
    void jumpWallClock(std::chrono::seconds by);
    int pendingSleeps() const;

protected:
    void scheduleWake(std::chrono::milliseconds duration, ClockWake *wake) override;

private:
    struct Pending
    {
        qint64 deadlineMs;
        QPointer<ClockWake> wake;
    };
    QDateTime m_start;
    qint64 m_elapsedMs = 0;
    qint64 m_wallOffsetMs = 0;
    QList<Pending> m_pending;
};
