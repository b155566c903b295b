#include "chatscreens/ChatDeletePressGuard.h"

#include "core/Clock.h"

#include <QGuiApplication>
#include <QStyleHints>

ChatDeletePressGuard::ChatDeletePressGuard(QObject *parent)
    : QObject(parent)
    , m_clock(&Clock::shared())
{
}

bool ChatDeletePressGuard::admit()
{
    const double now = m_clock->monotonicSeconds();
    // Read at each press: the user may change the setting while the app runs.
    const double interval = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 1000.0;
    const bool repeated = m_lastPressSeconds && now - *m_lastPressSeconds < interval;
    m_lastPressSeconds = now;
    return !repeated;
}
