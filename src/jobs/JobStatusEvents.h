#pragma once

#include "jobs/JobAction.h"
#include "jobs/JobUserStatus.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The payloads of the job-status family (a status changed, the server confirmed it, or
// the change was rolled back). Every sender builds them here and every receiver reads
// them here, so the readers' defaults are part of the contract. An optimistic change is
// paired with its confirmation or revert by the operation id.
//
// The post operations emit on AppEvents::shared(); call them on the main thread.
namespace JobStatusEvents {

inline QString jobIdKey() { return QStringLiteral("jobId"); }
inline QString actionKey() { return QStringLiteral("action"); }
inline QString statusKey() { return QStringLiteral("status"); }
inline QString optimisticKey() { return QStringLiteral("isOptimistic"); }
inline QString operationIDKey() { return QStringLiteral("statusOperationID"); }
inline QString lifecycleAlreadyRefreshedKey() { return QStringLiteral("lifecycleAlreadyRefreshed"); }
inline QString previousStatusKey() { return QStringLiteral("jobPreviousStatus"); }
inline QString previousStatusKnownKey() { return QStringLiteral("jobPreviousStatusKnown"); }
inline QString revertedPreviousStatusKey() { return QStringLiteral("previousStatus"); }

// A fresh random UUID in its 36-character upper-case form.
QString makeOperationID();

// Statuses are written in canonical form (applying as "check_later"); without a status
// the key is left out. The previous status is written only when it is known, and a known
// absent status is told by "jobPreviousStatusKnown" alone.
QVariantMap statusChangePayload(qint64 jobId, JobAction action, std::optional<JobUserStatus> status,
                                bool isOptimistic, std::optional<JobUserStatus> previousStatus,
                                bool previousStatusKnown, const QString &operationID);
QVariantMap confirmedPayload(qint64 jobId, JobAction action, std::optional<JobUserStatus> status,
                             bool lifecycleAlreadyRefreshed, const std::optional<QString> &operationID);
// "previousStatus" is always present: the plain server string (applying stays
// "applying"), or empty text when there is no status to restore.
QVariantMap revertedPayload(qint64 jobId, std::optional<JobUserStatus> previousStatus,
                            const std::optional<QString> &operationID);

// Posts pelloraJobStatusDidChange and returns the operation id used (a fresh one when
// none is given), which the caller keeps for the confirmation or revert.
QString post(qint64 jobId, JobAction action, std::optional<JobUserStatus> status, bool isOptimistic = false,
             std::optional<JobUserStatus> previousStatus = std::nullopt, bool previousStatusKnown = false,
             const std::optional<QString> &operationID = std::nullopt);
void postConfirmed(qint64 jobId, JobAction action, std::optional<JobUserStatus> status,
                   bool lifecycleAlreadyRefreshed = false, const std::optional<QString> &operationID = std::nullopt);
void postReverted(qint64 jobId, std::optional<JobUserStatus> previousStatus,
                  const std::optional<QString> &operationID = std::nullopt);

// Readers: a missing payload or key, a value of another type or an unknown server string
// gives none (false for the flags). Statuses come back folded: never Applying.
std::optional<qint64> jobId(const QVariantMap &userInfo);
std::optional<JobAction> action(const QVariantMap &userInfo);
std::optional<JobUserStatus> status(const QVariantMap &userInfo);
bool isOptimistic(const QVariantMap &userInfo);
std::optional<QString> operationID(const QVariantMap &userInfo);
std::optional<JobUserStatus> previousStatus(const QVariantMap &userInfo);
bool previousStatusKnown(const QVariantMap &userInfo);
std::optional<JobUserStatus> revertedStatus(const QVariantMap &userInfo);
bool lifecycleAlreadyRefreshed(const QVariantMap &userInfo);

} // namespace JobStatusEvents
