#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// A triage action, sent as the "action" of a job-status update.
enum class JobAction {
    ApplyNow,
    ConfirmApplied,
    CheckLater,
    NotInterested,
    Undo,
};

namespace JobActions {

QString rawValue(JobAction action);
std::optional<JobAction> fromRawValue(QStringView raw);

} // namespace JobActions

inline size_t qHash(JobAction action, size_t seed = 0) { return qHash(int(action), seed); }
