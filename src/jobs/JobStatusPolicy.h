#pragma once

#include "jobs/JobAction.h"
#include "jobs/JobUserStatus.h"

#include <optional>

// The legacy status "applying" folds into check later wherever a status is read; and the
// status each triage action leaves a job in.
namespace JobStatusPolicy {

std::optional<JobUserStatus> canonical(std::optional<JobUserStatus> status);
// Exact match of the server string (no trimming, no case folding), then folded.
std::optional<JobUserStatus> canonical(const std::optional<QString> &raw);

// Nothing for Undo: the job becomes open again.
std::optional<JobUserStatus> status(JobAction action);

} // namespace JobStatusPolicy
