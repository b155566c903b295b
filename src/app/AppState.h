#pragma once

#include "services/MaintenanceNotice.h"

#include <QDateTime>
#include <QObject>

#include <optional>

// The application store: one shared instance on the main thread. This part holds the
// maintenance state that the REST client reports into.
class AppState : public QObject
{
    Q_OBJECT
public:
    static AppState &shared();

    // Ignored when observed before the last clear, so a late report cannot bring the
    // maintenance screen back after the user's retry cleared it.
    void enterMaintenance(const MaintenanceNotice &notice, const QDateTime &observedAt);
    void clearMaintenanceNotice();

    const std::optional<MaintenanceNotice> &maintenanceNotice() const { return m_maintenanceNotice; }
    QDateTime lastMaintenanceClearAt() const { return m_lastMaintenanceClearAt; }

signals:
    void maintenanceNoticeChanged();

private:
    AppState() = default;

    std::optional<MaintenanceNotice> m_maintenanceNotice;
    QDateTime m_lastMaintenanceClearAt;
};
