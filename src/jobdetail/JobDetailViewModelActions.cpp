// The status actions of the shown job: optimistic change, announcement, server answer,
// confirmation or revert; and the status changes announced by the rest of the application.
#include "jobdetail/JobDetailViewModel.h"

#include "analytics/AnalyticsService.h"
#include "core/AppEvents.h"
#include "core/DateParsing.h"
#include "core/LinkGate.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobStatusEvents.h"
#include "jobs/JobStatusPolicy.h"
#include "state/AppState.h"
#include "tracker/JobLifecyclePolicy.h"
#include "state/ApplyConfirmationCoordinator.h"

#include <QUrl>

namespace {

std::optional<QDateTime> parsedStatusDate(const std::optional<QString> &text)
{
    // Absent text gives no date, which applyStatusResponse takes to mean that the server said
    // nothing about it.
    return text ? DateParsing::parse(*text) : std::nullopt;
}

QVariantMap actionToastPayload(qint64 jobId, JobAction action, const QString &title,
                               std::optional<JobUserStatus> previous)
{
    QVariantMap payload{{QStringLiteral("jobId"), jobId},
                        {QStringLiteral("action"), JobActions::rawValue(action)},
                        {QStringLiteral("title"), title}};
    // The key is left out when the job had no status, so a receiver must read its absence as none.
    if (previous)
        payload.insert(QStringLiteral("previousStatus"), JobUserStatuses::rawValue(*previous));
    return payload;
}

} // namespace

// What an answered action does beyond the pane: the toast, the check-later follow-up, the
// first-action flag, analytics and the announcement lists and counts wait for. Taken when
// the action starts, so that it still happens when the pane has gone meanwhile (its company
// was left, another opened): an Undo left on screen after a refusal would undo a change
// that never happened.
struct JobDetailViewModel::ActionSettlement
{
    // None of these objects is owned. Each pointer turns null when its object is destroyed, hence
    // the checks before use.
    QPointer<AppState> state;
    QPointer<ApplyConfirmationCoordinator> prompts;
    QPointer<AnalyticsService> analytics;

    void confirmed(qint64 jobId, JobAction action, std::optional<JobUserStatus> resolved,
                   const QString &operationID) const
    {
        if (action != JobAction::Undo && state)
            state->recordFirstJobActionTaken();
        if (analytics) {
            analytics->track(QStringLiteral("job_status_updated"),
                             {{QStringLiteral("job_id"), jobId},
                              {QStringLiteral("action"), JobActions::rawValue(action)},
                              {QStringLiteral("status"),
                               resolved ? JobUserStatuses::rawValue(*resolved) : QStringLiteral("new")},
                              {QStringLiteral("source"), QStringLiteral("job_detail")}});
        }
        // The resolved status decides here, not the action: if the server settles on something
        // other than CheckLater, no follow-up is scheduled.
        if (resolved == JobUserStatus::CheckLater && prompts)
            prompts->scheduleFollowUp(jobId, prompts->followUpDelayNanoseconds());
        JobStatusEvents::postConfirmed(jobId, action, resolved, true, operationID);
    }

    void refused(qint64 jobId, const QString &title, std::optional<JobUserStatus> previous,
                 const QString &operationID) const
    {
        emit AppEvents::shared().pelloraInfoToast(
            {{QStringLiteral("message"), tr("Failed to update job status for “%1”").arg(title)}});
        // The job is back to CheckLater, so the follow-up cancelled at the start of the action is
        // scheduled again.
        if (previous == JobUserStatus::CheckLater && prompts)
            prompts->scheduleFollowUp(jobId, prompts->followUpDelayNanoseconds());
        emit AppEvents::shared().pelloraToastDismiss();
        JobStatusEvents::postReverted(jobId, previous, operationID);
    }
};

void JobDetailViewModel::setShownStatus(std::optional<JobUserStatus> status)
{
    if (!m_job)
        return;
    // Changed on a copy, because setJob compares with m_job. Editing m_job in place would make the
    // two equal, and jobChanged would not be emitted.
    JobPosting job = *m_job;
    job.setUserStatus(status);
    setJob(job);
}

QCoro::Task<> JobDetailViewModel::performAction(JobAction action)
{
    if (!m_job)
        co_return;
    // The acted-on job, whatever the pane shows by the time the server answers.
    const qint64 jobId = m_job->id();
    const QString title = m_job->title();
    const std::optional<JobUserStatus> previous = m_job->userStatus();
    const std::optional<JobUserStatus> optimistic = JobStatusPolicy::status(action);

    // Raised so that a load already waiting for its answer keeps this status instead of an older
    // one from the server.
    ++m_statusMutationGeneration;
    setStatusActionError({});
    setShownStatus(optimistic);
    storeCurrentDetailIfAvailable(jobId);
    // One id ties the announcement below to the confirmation or reversal that ends the action.
    const QString operationID = JobStatusEvents::makeOperationID();
    JobStatusEvents::post(jobId, action, optimistic, true, previous, true, operationID);
    if (action != JobAction::Undo)
        emit AppEvents::shared().pelloraActionToast(actionToastPayload(jobId, action, title, previous));
    // Cancelled whatever the action is; the settlement schedules it again if the job ends up as
    // CheckLater.
    prompts().cancelFollowUp(jobId);

    // Built before the await because the accessors need the model, which may no longer exist
    // afterwards.
    const ActionSettlement settlement{&appState(), &prompts(), &analytics()};
    QPointer<JobDetailViewModel> self(this);
    auto request = m_dependencies.statusUpdater ? m_dependencies.statusUpdater(jobId, action)
                                                : JobEndpoints::updateJobStatus(api(), jobId, action);
    const Result<JobStatusResponse, APIError> result = co_await request;
    // A reply that arrives with success false is a refusal, just like a network error. The ok()
    // test comes first, as there is a response to read only then.
    const bool succeeded = result.ok() && result.value().success;
    if (succeeded) {
        // The server's status has priority, and a reply without a usable one leaves the optimistic
        // status standing. If that was CheckLater, it is still confirmed as CheckLater and gets
        // its follow-up.
        std::optional<JobUserStatus> resolved = JobStatusPolicy::canonical(result.value().status);
        if (!resolved)
            resolved = optimistic;
        if (self)
            settleSucceededAction(jobId, result.value(), optimistic, previous);
        // Runs with or without the model. When the model is there its own state is settled first,
        // so listeners to the confirmation find it up to date.
        settlement.confirmed(jobId, action, resolved, operationID);
    } else {
        if (self)
            settleFailedAction(jobId, previous);
        settlement.refused(jobId, title, previous, operationID);
    }
}

void JobDetailViewModel::settleSucceededAction(qint64 jobId, const JobStatusResponse &response,
                                               std::optional<JobUserStatus> optimistic,
                                               std::optional<JobUserStatus> previous)
{
    if (m_job && m_job->id() == jobId) {
        applyStatusResponse(response, optimistic, previous, jobId);
        // Forced, so that the lifecycle is read after the server has recorded the action rather
        // than taken from the cache.
        prepareLifecycle(*m_job, true);
    } else {
        // Another job is shown by now, or none, so there is no state to update; dropping the
        // cached lifecycle makes the next visit fetch it.
        m_lifecycleCache.remove(jobId);
    }
}

void JobDetailViewModel::settleFailedAction(qint64 jobId, std::optional<JobUserStatus> previous)
{
    restoreStatusAfterFailedAction(jobId, previous);
    // Told on the acted-on job only: a banner while it is still shown, and a toast that
    // names it (by the settlement), so a refusal never lands on a job opened meanwhile.
    if (m_job && m_job->id() == jobId)
        setStatusActionError(statusFailureText());
}

void JobDetailViewModel::applyStatusResponse(const JobStatusResponse &response,
                                             std::optional<JobUserStatus> fallbackStatus,
                                             std::optional<JobUserStatus> previousStatus, qint64 jobId)
{
    if (!m_job || m_job->id() != jobId)
        return;
    // Covers a load begun after the action. The action raises the counter from 0 to 1, the load
    // remembers 1, and this raises it to 2, so the load's answer finds a difference and keeps the
    // status set here.
    ++m_statusMutationGeneration;
    std::optional<JobUserStatus> resolved = JobStatusPolicy::canonical(response.status);
    if (!resolved)
        resolved = JobStatusPolicy::canonical(fallbackStatus);
    const std::optional<QDateTime> serverApplyStarted = parsedStatusDate(response.applyStartedAt);
    const std::optional<QDateTime> serverApplied = parsedStatusDate(response.appliedConfirmedAt);
    const std::optional<QDateTime> serverUpdated = parsedStatusDate(response.statusUpdatedAt);
    const bool unchanged = resolved == previousStatus;

    JobPosting job = *m_job;
    job.setUserStatus(resolved);
    // Without a date from the server, the old one is kept only if the status is the same as before
    // the action. From CheckLater to CheckLater it stays; from no status to CheckLater it is
    // cleared, as it would date a status that is gone.
    const std::optional<QDateTime> updated = serverUpdated ? serverUpdated
        : unchanged                                        ? job.statusUpdatedAt()
                                                           : std::nullopt;
    // A job without a status keeps none of the three dates, even if the server sent some.
    if (!resolved) {
        job.setApplyStartedAt(std::nullopt);
        job.setAppliedConfirmedAt(std::nullopt);
        job.setStatusUpdatedAt(std::nullopt);
    } else if (*resolved == JobUserStatus::AppliedConfirmed) {
        // The server's dates win, but one it leaves out does not erase what the job already has.
        job.setApplyStartedAt(serverApplyStarted ? serverApplyStarted : job.applyStartedAt());
        job.setAppliedConfirmedAt(serverApplied ? serverApplied : job.appliedConfirmedAt());
        job.setStatusUpdatedAt(updated);
    } else {
        // Any other status carries no apply dates, so those from an earlier application do not
        // linger.
        job.setApplyStartedAt(std::nullopt);
        job.setAppliedConfirmedAt(std::nullopt);
        job.setStatusUpdatedAt(updated);
    }
    setJob(job);
    storeCurrentDetailIfAvailable(jobId);
}

void JobDetailViewModel::restoreStatusAfterFailedAction(qint64 jobId, std::optional<JobUserStatus> previousStatus)
{
    if (m_job && m_job->id() == jobId) {
        // A load begun since the action now keeps the restored status over whatever its answer
        // carries.
        ++m_statusMutationGeneration;
        // Puts back the status alone, as the optimistic change set no dates either.
        setShownStatus(previousStatus);
        storeCurrentDetailIfAvailable(jobId);
        prepareLifecycle(*m_job, true); // clears it for a status without one
        return;
    }
    // The cached detail may still carry the optimistic status stored when the action began. Once
    // dropped, it cannot show a refused status on the next visit.
    forgetJob(jobId);
    m_lifecycleCache.remove(jobId);
}

void JobDetailViewModel::handleLocalStatusChange(qint64 jobId, std::optional<JobUserStatus> status)
{
    // The change is not confirmed yet, so the caches of jobs not on screen stay as they are until
    // handleConfirmedStatusChange.
    if (!m_job || m_job->id() != jobId)
        return;
    ++m_statusMutationGeneration;
    setShownStatus(status);
    storeCurrentDetailIfAvailable(jobId);
}

void JobDetailViewModel::handleConfirmedStatusChange(qint64 jobId, std::optional<JobUserStatus> status)
{
    if (!m_job || m_job->id() != jobId) {
        // A cached copy would go on showing the old status, so the detail and the lifecycle are
        // dropped together.
        forgetJob(jobId);
        m_lifecycleCache.remove(jobId);
        return;
    }
    ++m_statusMutationGeneration;
    setShownStatus(status);
    storeCurrentDetailIfAvailable(jobId);
    prepareLifecycle(*m_job, true); // clears it for a status without one
}

bool JobDetailViewModel::openInBrowser()
{
    if (!m_job || m_job->jobUrl().isEmpty())
        return false;
    // StrictMode makes a malformed address an invalid QUrl instead of repairing it, and the gate
    // judges the result.
    if (!LinkGate::open(QUrl(m_job->jobUrl(), QUrl::StrictMode)))
        return false;
    // Tracked after the gate has accepted the link, so a refused address is not counted as opened.
    analytics().track(QStringLiteral("job_link_opened"),
                      {{QStringLiteral("job_id"), m_job->id()}, {QStringLiteral("source"), QStringLiteral("job_detail")}});
    return true;
}
