#include "jobs/JobEndpoints.h"
#include "state/ApplyConfirmationCoordinator.h"

#include "jobs/JobPosting.h"
#include "net/APIClient.h"
#include "core/Clock.h"
#include "core/TaskHandle.h"

#include <chrono>

// The follow-up of one job: wait, read the job again, and queue a prompt while the job is
// still in check later and the nudge rule agrees.

namespace {

std::chrono::milliseconds sleepDuration(quint64 nanoseconds)
{
    // Rounded up, so a follow-up never looks before its time.
    return std::chrono::ceil<std::chrono::milliseconds>(std::chrono::nanoseconds(qint64(nanoseconds)));
}

} // namespace

void ApplyConfirmationCoordinator::scheduleFollowUp(qint64 jobId)
{
    scheduleFollowUp(jobId, m_dependencies.followUpDelayNanoseconds);
}

void ApplyConfirmationCoordinator::scheduleFollowUp(qint64 jobId, quint64 delayNanoseconds)
{
    cancelFollowUp(jobId);
    const quint64 serial = ++m_followUpSerial;
    auto task = std::make_shared<TaskHandle>();
    // Registered before it starts, so a task that ends at once still finds its entry.
    m_scheduledTasks[jobId] = FollowUp{serial, task};
    QPointer<ApplyConfirmationCoordinator> self(this);
    const quint64 generation = currentSessionGeneration();
    task->start([self, jobId, delayNanoseconds, serial, generation](CancellationToken token) {
        return runFollowUp(self, jobId, delayNanoseconds, serial, generation, token);
    });
}

void ApplyConfirmationCoordinator::cancelFollowUp(qint64 jobId)
{
    m_scheduledTasks.erase(jobId); // the handle cancels its task
    if (m_answersInFlight.contains(jobId))
        m_answersInFlight[jobId].cancelled = true;
    m_queuedPrompts.removeIf([jobId](const Prompt &p) { return p.jobId == jobId; });
    if (m_activePrompt && m_activePrompt->jobId == jobId)
        dismissActivePrompt();
}

QCoro::Task<> ApplyConfirmationCoordinator::runFollowUp(QPointer<ApplyConfirmationCoordinator> self, qint64 jobId,
                                                        quint64 delayNanoseconds, quint64 serial,
                                                        quint64 sessionGeneration, CancellationToken token)
{
    if (!self)
        co_return;
    auto sleep = self->clock().sleep(sleepDuration(delayNanoseconds), token);
    const bool elapsed = co_await sleep;
    if (!elapsed || token.isCancelled() || !self)
        co_return;
    if (self->currentSessionGeneration() != sessionGeneration) {
        self->finishFollowUp(jobId, serial);
        co_return;
    }

    auto fetch = JobEndpoints::getJob(self->api(), jobId, true);
    const auto reply = co_await fetch;
    if (token.isCancelled() || !self)
        co_return;
    self->finishFollowUp(jobId, serial);
    // A failed read, a job gone from the reply, a reply for another sign-in or a job no
    // longer in check later ("applying" included): no prompt.
    if (self->currentSessionGeneration() != sessionGeneration || !reply.ok() || !reply.value().job)
        co_return;
    const APIJobDetail &detail = *reply.value().job;
    if (detail.userStatus != QStringLiteral("check_later"))
        co_return;

    const QDateTime now = self->clock().now();
    const JobPosting job(detail, now);
    const QDateTime baseline = self->ensureNudgeBaseline(now);
    const NudgeDecision decision = nudgeDecision(job.statusUpdatedAt(), now, baseline,
                                                 self->followUpDelayNanoseconds(), self->alreadyNudgedAt(jobId));
    // A status changed less than the delay ago is asked about now too: this follow-up
    // already waited for it.
    if (decision.kind() != NudgeDecision::Kind::Skip)
        self->raisePrompt(job, detail);
}

void ApplyConfirmationCoordinator::finishFollowUp(qint64 jobId, quint64 serial)
{
    const auto it = m_scheduledTasks.find(jobId);
    // A newer follow-up of the same job keeps its entry.
    if (it != m_scheduledTasks.end() && it->second.serial == serial)
        m_scheduledTasks.erase(it);
}
