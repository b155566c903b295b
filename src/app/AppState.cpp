/*
 * Keeps the current maintenance notice and the time of its last clear, signalling observers on
 * each change.
 */
#include "app/AppState.h"

#include "utilities/Clock.h"

AppState &AppState::shared()
{
    static AppState *state = new AppState; // lives as long as the process
    return *state;
}

void AppState::enterMaintenance(const MaintenanceNotice &notice, const QDateTime &observedAt)
{
    // Before the first clear the time is invalid, so any notice passes; equal times pass too.
    if (m_lastMaintenanceClearAt.isValid() && observedAt < m_lastMaintenanceClearAt)
        return;
    m_maintenanceNotice = notice;
    emit maintenanceNoticeChanged();
}

void AppState::clearMaintenanceNotice()
{
    m_lastMaintenanceClearAt = Clock::shared().now();
    m_maintenanceNotice.reset();
    emit maintenanceNoticeChanged();
}
