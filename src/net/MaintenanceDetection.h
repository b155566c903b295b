#pragma once

#include "net/MaintenanceNotice.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

// Recognises maintenance in a failed reply. The backend announces it three independent
// ways: flags in the error body, a maintenance code, or the maintenance headers.
namespace MaintenanceDetection {

// "maintenance_mode", "planned_maintenance" or "service_maintenance", after trimming and
// lower-casing.
bool isMaintenanceCode(const std::optional<QString> &code);

// A positive whole number of seconds, or an HTTP date in the future (seconds until it,
// rounded up). Anything else gives nothing.
std::optional<qint64> parseRetryAfterSeconds(const std::optional<QString> &header,
                                             const QDateTime &now = QDateTime::currentDateTimeUtc());

// The notice a reply announces, if any. `requiresActiveFlag` accepts only a body with
// "active": true (the status endpoint's 2xx rule); otherwise the body flags, a maintenance
// code or the headers suffice. "active": false always means no maintenance.
std::optional<MaintenanceNotice> normalize(const QByteArray &body,
                                           const std::optional<QString> &retryAfterHeader,
                                           const std::optional<QString> &maintenanceHeader,
                                           const std::optional<QString> &maintenanceModeHeader,
                                           bool requiresActiveFlag = false,
                                           const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace MaintenanceDetection
