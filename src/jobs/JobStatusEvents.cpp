/*
 * Builds, sends and reads the maps that announce job status changes. Each post function passes a
 * builder's result to a signal on the shared events object, and receivers take the fields out
 * again with readers that use the same key functions. No record of pending operations is kept
 * here, so whoever starts a change must hold on to its id and pass it to the later confirmation or
 * revert.
 */
#include "jobs/JobStatusEvents.h"

#include "core/PayloadValues.h"
#include "jobs/JobStatusPolicy.h"
#include "core/AppEvents.h"

#include <QUuid>

namespace JobStatusEvents {

namespace {

// The dereference relies on canonical() returning nothing only when it is given nothing.
QString canonicalRaw(JobUserStatus status)
{
    return JobUserStatuses::rawValue(*JobStatusPolicy::canonical(std::optional<JobUserStatus>(status)));
}

// Missing text and unknown text look the same to the caller.
std::optional<JobUserStatus> readStatus(const QVariantMap &userInfo, const QString &key)
{
    const auto raw = PayloadValues::text(userInfo, key);
    if (!raw)
        return std::nullopt;
    return JobStatusPolicy::canonical(raw);
}

} // namespace

QString makeOperationID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QVariantMap statusChangePayload(qint64 jobId, JobAction action, std::optional<JobUserStatus> status,
                                bool isOptimistic, std::optional<JobUserStatus> previousStatus,
                                bool previousStatusKnown, const QString &operationID)
{
    QVariantMap payload{
        {jobIdKey(), jobId},
        {actionKey(), JobActions::rawValue(action)},
        {operationIDKey(), operationID},
    };
    if (status)
        payload.insert(statusKey(), canonicalRaw(*status));
    // Flags are written only when true; the reader turns a missing key into false.
    if (isOptimistic)
        payload.insert(optimisticKey(), true);
    // A previous status passed while the known flag is false is dropped, so callers must supply
    // both. With the flag true, Applying is written as "check_later" beside it.
    if (previousStatusKnown) {
        payload.insert(previousStatusKnownKey(), true);
        if (previousStatus)
            payload.insert(previousStatusKey(), canonicalRaw(*previousStatus));
    }
    return payload;
}

QVariantMap confirmedPayload(qint64 jobId, JobAction action, std::optional<JobUserStatus> status,
                             bool lifecycleAlreadyRefreshed, const std::optional<QString> &operationID)
{
    QVariantMap payload{
        {jobIdKey(), jobId},
        {actionKey(), JobActions::rawValue(action)},
    };
    if (status)
        payload.insert(statusKey(), canonicalRaw(*status));
    if (lifecycleAlreadyRefreshed)
        payload.insert(lifecycleAlreadyRefreshedKey(), true);
    if (operationID)
        payload.insert(operationIDKey(), *operationID);
    return payload;
}

QVariantMap revertedPayload(qint64 jobId, std::optional<JobUserStatus> previousStatus,
                            const std::optional<QString> &operationID)
{
    // This key differs from the one in the change payload ("previousStatus" here,
    // "jobPreviousStatus" there), so previousStatus() finds nothing in a revert; use
    // revertedStatus(). The text is not folded when written, but that reader folds it, so
    // "applying" comes back as CheckLater.
    QVariantMap payload{
        {jobIdKey(), jobId},
        {revertedPreviousStatusKey(), previousStatus ? JobUserStatuses::rawValue(*previousStatus) : QString()},
    };
    if (operationID)
        payload.insert(operationIDKey(), *operationID);
    return payload;
}

QString post(qint64 jobId, JobAction action, std::optional<JobUserStatus> status, bool isOptimistic,
             std::optional<JobUserStatus> previousStatus, bool previousStatusKnown,
             const std::optional<QString> &operationID)
{
    // The id is settled before the emit because the payload and the return value must carry the
    // same one. Directly connected slots run inside the emit, so they see the id before the caller
    // does.
    const QString id = operationID ? *operationID : makeOperationID();
    emit AppEvents::shared().pelloraJobStatusDidChange(
        statusChangePayload(jobId, action, status, isOptimistic, previousStatus, previousStatusKnown, id));
    return id;
}

// Without an id the confirmation goes out with none; a fresh one would match no earlier change.
void postConfirmed(qint64 jobId, JobAction action, std::optional<JobUserStatus> status,
                   bool lifecycleAlreadyRefreshed, const std::optional<QString> &operationID)
{
    emit AppEvents::shared().pelloraActionConfirmed(
        confirmedPayload(jobId, action, status, lifecycleAlreadyRefreshed, operationID));
}

void postReverted(qint64 jobId, std::optional<JobUserStatus> previousStatus,
                  const std::optional<QString> &operationID)
{
    emit AppEvents::shared().pelloraActionReverted(revertedPayload(jobId, previousStatus, operationID));
}

std::optional<qint64> jobId(const QVariantMap &userInfo)
{
    return PayloadValues::integer(userInfo, jobIdKey());
}

std::optional<JobAction> action(const QVariantMap &userInfo)
{
    const auto raw = PayloadValues::text(userInfo, actionKey());
    return raw ? JobActions::fromRawValue(*raw) : std::nullopt;
}

std::optional<JobUserStatus> status(const QVariantMap &userInfo)
{
    return readStatus(userInfo, statusKey());
}

bool isOptimistic(const QVariantMap &userInfo)
{
    return PayloadValues::boolean(userInfo, optimisticKey()).value_or(false);
}

std::optional<QString> operationID(const QVariantMap &userInfo)
{
    return PayloadValues::text(userInfo, operationIDKey());
}

std::optional<JobUserStatus> previousStatus(const QVariantMap &userInfo)
{
    return readStatus(userInfo, previousStatusKey());
}

// Needed to interpret an empty previousStatus(): true means the job had no status before, provided
// the text was readable, and false means the sender did not say.
bool previousStatusKnown(const QVariantMap &userInfo)
{
    return PayloadValues::boolean(userInfo, previousStatusKnownKey()).value_or(false);
}

std::optional<JobUserStatus> revertedStatus(const QVariantMap &userInfo)
{
    return readStatus(userInfo, revertedPreviousStatusKey());
}

bool lifecycleAlreadyRefreshed(const QVariantMap &userInfo)
{
    return PayloadValues::boolean(userInfo, lifecycleAlreadyRefreshedKey()).value_or(false);
}

} // namespace JobStatusEvents
