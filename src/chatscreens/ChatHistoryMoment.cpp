/*
 * Holds one clock reading until the next refresh and signals only when the time differs; replacing
 * the clock refreshes at once.
 */
#include "chatscreens/ChatHistoryMoment.h"

#include "core/Clock.h"

ChatHistoryMoment::ChatHistoryMoment(QObject *parent)
    : QObject(parent)
    , m_clock(&Clock::shared())
    , m_now(m_clock->now())
{
}

void ChatHistoryMoment::setClock(Clock &clock)
{
    m_clock = &clock;
    refresh();
}

void ChatHistoryMoment::refresh()
{
    const QDateTime now = m_clock->now();
    if (now == m_now)
        return;
    m_now = now;
    emit nowChanged();
}
