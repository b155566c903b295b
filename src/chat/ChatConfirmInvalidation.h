#pragma once

#include "chat/AgentEventRecords.h"
#include "onboarding/ChatOnboardingRecording.h"
#include "state/ChatNudgeScheduling.h"

#include <QString>

#include <functional>
#include <optional>

// What the rest of the application must learn once the user confirms an action the agent
// proposed and the server carried it out: cached answers are stale, lists move the job to
// its new folder, the apply follow-up is scheduled or cancelled, first-run progress is
// recorded, company screens show the new favourite. Called only after a confirmation
// succeeded, with the tool name and preview read before confirming. Main thread.
namespace ChatConfirmInvalidation {

// A job's status word after a confirmed change, and the action word that produces it.
enum class JobStatus { Applying, AppliedConfirmed, CheckLater, NotInterested };

std::optional<JobStatus> statusForAction(const QString &action);
// "check_later", "confirm_applied" or "not_interested".
QString actionForStatus(JobStatus status);
// "applied_confirmed", "check_later" or "not_interested" (applying is sent as check_later).
QString rawStatus(JobStatus status);

void invalidateAfterConfirm(const std::optional<QString> &toolName, const std::optional<ConfirmationPreview> &preview,
                            const std::function<void()> &invalidateCaches, ChatNudgeScheduling &nudges,
                            ChatOnboardingRecording &onboarding);

// With the application's receivers: the shared client's caches, the apply-confirmation
// coordinator and the application store.
void invalidateAfterConfirm(const std::optional<QString> &toolName, const std::optional<ConfirmationPreview> &preview);

} // namespace ChatConfirmInvalidation
