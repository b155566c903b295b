/*
 * Works out the share of the window left from the time since start(), reading the clock afresh on
 * each timer step, so a late or skipped step never stretches the window.
 */
#include "chatscreens/UndoCountdownRing.h"

#include "core/Clock.h"

#include <algorithm>

UndoCountdownRing::UndoCountdownRing(QObject *parent)
    : QObject(parent)
    , m_clock(&Clock::shared())
{
    // About one step per frame: the ring is 18 points across, so finer steps show nothing.
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &UndoCountdownRing::tick);
}

void UndoCountdownRing::setWindowSeconds(double seconds)
{
    // Refusing zero and below keeps the division in tick() defined.
    if (seconds <= 0 || seconds == m_windowSeconds)
        return;
    m_windowSeconds = seconds;
    tick();
}

void UndoCountdownRing::start()
{
    m_startedAt = m_clock->now();
    m_progress = 1.0;
    emit progressChanged();
    if (!m_timer.isActive()) {
        m_timer.start();
        emit runningChanged();
    }
}

void UndoCountdownRing::stop()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    emit runningChanged();
}

void UndoCountdownRing::tick()
{
    if (!m_startedAt.isValid())
        return;
    const double elapsed = double(m_startedAt.msecsTo(m_clock->now())) / 1000.0;
    // With a 5 second window, 2 seconds elapsed gives 1 - 2/5 = 0.6. The clamp holds 1 if the
    // clock goes back and 0 after a late step.
    const double progress = std::clamp(1.0 - elapsed / m_windowSeconds, 0.0, 1.0);
    if (progress != m_progress) {
        m_progress = progress;
        emit progressChanged();
    }
    if (m_progress <= 0)
        stop();
}
