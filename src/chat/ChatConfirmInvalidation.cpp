/*
 * Brings the rest of the application up to date after a chat action is confirmed. The tool name
 * selects one of two paths, application status or company favorite, and any other name does
 * nothing. Both paths drop the caches first and then announce the change through AppEvents; they
 * also feed onboarding and, for a status, the follow-up nudges. The long overload takes these
 * collaborators as parameters, and the short one supplies the shared instances.
 */
#include "chat/ChatConfirmInvalidation.h"

#include "core/AppEvents.h"
#include "net/APIClient.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"

#include <QUuid>

namespace {

void applicationStatusChanged(const std::optional<ConfirmationPreview> &preview,
                              const std::function<void()> &invalidateCaches, ChatNudgeScheduling &nudges,
                              ChatOnboardingRecording &onboarding)
{
    using namespace ChatConfirmInvalidation;
    // Comes before the preview is examined, so the step counts even when the job or status cannot
    // be determined.
    onboarding.recordFirstJobActionTaken();
    const std::optional<JobStatus> status =
        preview && preview->action ? statusForAction(*preview->action) : std::nullopt;
    // Must precede the signals: a directly connected slot runs inside the emit, and one that
    // reloads there would otherwise be served the old data.
    invalidateCaches();
    // A status exists only if there was a preview, so `preview->jobId` is read only when the
    // preview is present.
    if (!status || !preview->jobId) {
        // Statuses changed in a way this client cannot pin to one job.
        emit AppEvents::shared().pelloraJobStatusDidChange({});
        return;
    }
    const qint64 jobId = *preview->jobId;
    if (*status == JobStatus::CheckLater)
        nudges.scheduleFollowUp(jobId);
    else
        nudges.cancelFollowUp(jobId);
    // The action is derived from the status, not copied from the preview: "applied" becomes status
    // "applied_confirmed" with action "confirm_applied", and "applying" becomes "check_later" for
    // both.
    const QVariantMap confirmed{{u"jobId"_qs, jobId},
                                {u"action"_qs, actionForStatus(*status)},
                                {u"status"_qs, rawStatus(*status)}};
    QVariantMap changed = confirmed;
    // A fresh id for each change, carried only by the first signal; `confirmed` stays without it.
    changed.insert(u"statusOperationID"_qs, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    emit AppEvents::shared().pelloraJobStatusDidChange(changed);
    emit AppEvents::shared().pelloraActionConfirmed(confirmed);
}

void companyFavoriteChanged(const std::optional<ConfirmationPreview> &preview,
                            const std::function<void()> &invalidateCaches, ChatOnboardingRecording &onboarding)
{
    invalidateCaches();
    if (!preview || !preview->companyId)
        return;
    // A missing flag counts as starring. Only an explicit false unstars, and that records no
    // onboarding step.
    const bool starred = preview->isFavorite.value_or(true);
    if (starred)
        onboarding.recordCompanyStarred();
    emit AppEvents::shared().pelloraCompanyFavoriteDidChange(
        {{u"companyId"_qs, *preview->companyId}, {u"isFavorite"_qs, starred}});
}

} // namespace

namespace ChatConfirmInvalidation {

std::optional<JobStatus> statusForAction(const QString &action)
{
    if (action == u"applied" || action == u"applied_confirmed")
        return JobStatus::AppliedConfirmed;
    if (action == u"check_later" || action == u"applying")
        return JobStatus::CheckLater;
    if (action == u"not_interested")
        return JobStatus::NotInterested;
    return std::nullopt;
}

QString rawStatus(JobStatus status)
{
    switch (status) {
    case JobStatus::AppliedConfirmed: return u"applied_confirmed"_qs;
    case JobStatus::NotInterested: return u"not_interested"_qs;
    // Applying has no word of its own here, so it does not survive a round trip: it is written
    // "check_later", which statusForAction reads as CheckLater.
    case JobStatus::Applying:
    case JobStatus::CheckLater: break;
    }
    return u"check_later"_qs;
}

QString actionForStatus(JobStatus status)
{
    // Every other action word is the status word it produces.
    return status == JobStatus::AppliedConfirmed ? u"confirm_applied"_qs : rawStatus(status);
}

void invalidateAfterConfirm(const std::optional<QString> &toolName, const std::optional<ConfirmationPreview> &preview,
                            const std::function<void()> &invalidateCaches, ChatNudgeScheduling &nudges,
                            ChatOnboardingRecording &onboarding)
{
    // An empty optional equals neither word, so a missing tool name falls through both tests.
    if (toolName == u"update_application_status")
        applicationStatusChanged(preview, invalidateCaches, nudges, onboarding);
    else if (toolName == u"favorite_company")
        companyFavoriteChanged(preview, invalidateCaches, onboarding);
}

void invalidateAfterConfirm(const std::optional<QString> &toolName, const std::optional<ConfirmationPreview> &preview)
{
    invalidateAfterConfirm(
        toolName, preview, [] { APIClient::shared().invalidateAllCaches(); }, ApplyConfirmationCoordinator::shared(),
        AppState::shared());
}

} // namespace ChatConfirmInvalidation
