#pragma once

#include "core/Clock.h"

#include <QList>
#include <QPointer>

#include <chrono>

// The system clock, which also knows the sleeps still to wake: the state table waits, after
// each press, for the short ones (a save's debounce) to have woken, so that what a press
// sets off a moment later is judged as that press's and not as the next one's.
class SleepWatchClock final : public Clock
{
public:
    QDateTime now() const override { return m_system.now(); }
    double monotonicSeconds() const override { return m_system.monotonicSeconds(); }

    // Whether a sleep of at most `longest` is still to wake.
    bool hasSleepUpTo(std::chrono::milliseconds longest) const;

protected:
    void scheduleWake(std::chrono::milliseconds duration, ClockWake *wake) override;

private:
    struct Sleep
    {
        QPointer<ClockWake> wake;
        std::chrono::milliseconds duration;
    };

    SystemClock m_system;
    mutable QList<Sleep> m_sleeps;
};
