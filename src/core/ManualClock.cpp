/*
 * Derives both time readings from one elapsed count, which only `advance` moves; the wall reading
 * adds an offset of its own. Sleeps wait in a list with deadlines on that same count, so a wall
 * clock jump cannot wake them.
 */
#include "core/ManualClock.h"

#include <algorithm>

ManualClock::ManualClock(QDateTime start) : m_start(std::move(start)) {}

QDateTime ManualClock::now() const { return m_start.addMSecs(m_elapsedMs + m_wallOffsetMs); }

double ManualClock::monotonicSeconds() const { return double(m_elapsedMs) / 1000.0; }

void ManualClock::advance(std::chrono::milliseconds by)
{
    m_elapsedMs += by.count();
    // A stable sort keeps sleeps with equal deadlines in the order they were scheduled.
    std::stable_sort(m_pending.begin(), m_pending.end(),
                     [](const Pending &a, const Pending &b) { return a.deadlineMs < b.deadlineMs; });
    // Due wakes leave the list before the first one fires, so a sleep scheduled while firing waits
    // for the next advance, and a wake destroyed meanwhile reads as null.
    QList<QPointer<ClockWake>> due;
    auto it = m_pending.begin();
    while (it != m_pending.end() && it->deadlineMs <= m_elapsedMs) {
        due.append(it->wake);
        it = m_pending.erase(it);
    }
    for (const auto &wake : due) {
        if (wake)
            wake->fire(true);
    }
}

void ManualClock::jumpWallClock(std::chrono::seconds by)
{
    m_wallOffsetMs += std::chrono::milliseconds(by).count();
}

int ManualClock::pendingSleeps() const
{
    return int(std::count_if(m_pending.begin(), m_pending.end(),
                             [](const Pending &p) { return !p.wake.isNull(); }));
}

void ManualClock::scheduleWake(std::chrono::milliseconds duration, ClockWake *wake)
{
    m_pending.append({m_elapsedMs + duration.count(), wake});
}
