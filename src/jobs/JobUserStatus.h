#pragma once

#include "core/Json.h"
#include "core/Result.h"

#include <QJsonValue>
#include <QHashFunctions>
#include <QString>

#include <optional>

// The user's status of one job; an open job has none. `Applying` is the legacy status
// the server may still send: it is read as check later everywhere and never written.
enum class JobUserStatus {
    Applying,
    AppliedConfirmed,
    CheckLater,
    NotInterested,
};

namespace JobUserStatuses {

// The case's own server string ("applying" for Applying).
QString rawValue(JobUserStatus status);
// Exact match of a server string; "applying" gives Applying (fold it with JobStatusPolicy).
std::optional<JobUserStatus> fromRawValue(QStringView raw);
QString displayName(JobUserStatus status);

// JSON string to status, "applying" already folded into CheckLater; any other string
// fails with "Unknown job user status: <string>".
Result<JobUserStatus, Json::DecodeError> decode(const QJsonValue &value);
// The canonical server string: Applying is written "check_later".
QJsonValue encode(JobUserStatus status);

} // namespace JobUserStatuses

inline size_t qHash(JobUserStatus status, size_t seed = 0) { return qHash(int(status), seed); }

template<>
std::optional<JobUserStatus> Json::fromValue<JobUserStatus>(const QJsonValue &value);
