#include "SleepWatchClock.h"

bool SleepWatchClock::hasSleepUpTo(std::chrono::milliseconds longest) const
{
    // A sleep's wake goes as the sleep ends, woken or cancelled.
    m_sleeps.removeIf([](const Sleep &sleep) { return !sleep.wake; });
    return std::any_of(m_sleeps.cbegin(), m_sleeps.cend(), [&](const Sleep &sleep) { return sleep.duration <= longest; });
}

void SleepWatchClock::scheduleWake(std::chrono::milliseconds duration, ClockWake *wake)
{
    m_sleeps.append({wake, duration});
    wake->fireAfter(duration);
}
