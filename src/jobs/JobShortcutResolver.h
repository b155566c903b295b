#pragma once

#include "jobs/JobAction.h"
#include "jobs/JobUserStatus.h"

#include <QString>

#include <optional>

// Turns a single-key triage shortcut and the job's current status into the action to
// perform, or nothing when the key does not apply to a job in that state.
namespace JobShortcutResolver {

std::optional<JobAction> action(const QString &key, std::optional<JobUserStatus> currentStatus);

} // namespace JobShortcutResolver
