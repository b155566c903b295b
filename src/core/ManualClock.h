#pragma once

#include "core/Clock.h"

#include <QList>
#include <QPointer>

// A clock that moves only when told to: `advance` fires every sleep whose deadline it
// passes, in deadline order. For tests of timers, debounces and polls.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));

    QDateTime now() const override;
    double monotonicSeconds() const override;

    void advance(std::chrono::milliseconds by);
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
    QList<Pending> m_pending;
};
