#pragma once

#include <QString>

#include <optional>

// What the maintenance screen shows while the service is being upgraded. Built from failed
// replies and the status endpoint; owned by the application store.
struct MaintenanceNotice
{
    QString code;  // never empty; "maintenance_mode" when the server named none
    QString title;
    QString message;
    std::optional<qint64> retryAfterSeconds;

    bool operator==(const MaintenanceNotice &) const = default;

    static QString defaultTitle();
    static QString defaultMessage();
    static QString migrationPreviewMessage();
};
