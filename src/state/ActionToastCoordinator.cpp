#include "state/ActionToastCoordinator.h"

#include "core/AppEvents.h"
#include "jobs/JobEndpoints.h"

#include "state/ApplyConfirmationCoordinator.h"
#include "jobs/JobStatusEvents.h"
#include "jobs/JobStatusPolicy.h"
#include "net/APIClient.h"
#include "core/Clock.h"

#include <QPointer>
#include <QQmlEngine>

ActionToastCoordinator::ActionToastCoordinator(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_dependencies(std::move(dependencies))
{
}

ActionToastCoordinator &ActionToastCoordinator::shared()
{
    static auto *coordinator = new ActionToastCoordinator([] {
        Dependencies dependencies;
        // A job an undo put back in check later is asked about again later; any other
        // restored status withdraws the question.
        dependencies.scheduleFollowUp = [](qint64 jobId) {
            ApplyConfirmationCoordinator::shared().scheduleFollowUp(jobId);
        };
        dependencies.cancelFollowUp = [](qint64 jobId) { ApplyConfirmationCoordinator::shared().cancelFollowUp(jobId); };
        return dependencies;
    }()); // lives as long as the process
    return *coordinator;
}

ActionToastCoordinator *ActionToastCoordinator::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void ActionToastCoordinator::setActive(const std::optional<ActiveToast> &toast)
{
    if (m_active == toast)
        return;
    m_active = toast;
    emit activeChanged();
}

quint64 ActionToastCoordinator::currentSessionGeneration() const
{
    if (m_dependencies.sessionGeneration)
        return m_dependencies.sessionGeneration();
    return APIClient::shared().currentGeneration().value;
}

void ActionToastCoordinator::present(qint64 jobId, JobAction action, const QString &title,
                                     std::optional<JobUserStatus> previousStatus)
{
    if (action == JobAction::Undo)
        return;
    const qint64 serial = ++m_serialCounter;
    m_activeSessionGeneration = currentSessionGeneration();
    setActive(ActiveToast{jobId, action, title, previousStatus, serial});

    Clock *clock = m_dependencies.clock ? m_dependencies.clock : &Clock::shared();
    QPointer<ActionToastCoordinator> self(this);
    m_dismissTask.start([self, clock, serial](CancellationToken token) -> QCoro::Task<> {
        auto sleep = clock->sleep(displayDuration, token);
        const bool elapsed = co_await sleep;
        if (!elapsed || token.isCancelled() || !self)
            co_return;
        // A timer that woke just as a newer toast replaced its own never hides the newer one.
        if (!self->m_active || self->m_active->serial != serial)
            co_return;
        self->dismiss();
    });
}

void ActionToastCoordinator::dismiss()
{
    m_dismissTask.cancel();
    setActive(std::nullopt);
}

void ActionToastCoordinator::undo()
{
    if (!m_active)
        return;
    const ActiveToast toast = *m_active;
    const quint64 generation = m_activeSessionGeneration;
    dismiss();

    // The undo belongs to the sign-in the action was taken under; never send it under
    // another one.
    if (generation != currentSessionGeneration())
        return;

    const QString operationID = JobStatusEvents::makeOperationID();
    JobStatusEvents::post(toast.jobId, JobAction::Undo, toast.previousStatus, true,
                          JobStatusPolicy::status(toast.action), true, operationID);
    emit undoStarted(toast.title);
    // Runs to the end on its own (values only); a later toast or sign-out does not stop it.
    runUndo(toast.jobId, toast.action, toast.previousStatus, operationID, generation, toast.title);
}

QCoro::Task<> ActionToastCoordinator::runUndo(qint64 jobId, JobAction action,
                                              std::optional<JobUserStatus> previousStatus, QString operationID,
                                              quint64 sessionGeneration, QString title)
{
    UndoRequest request = m_dependencies.undoRequest;
    if (!request) {
        request = [](qint64 id, JobAction a) { return JobEndpoints::updateJobStatus(APIClient::shared(), id, a); };
    }
    // Copied now: the coordinator may be gone when the answer arrives.
    const auto scheduleFollowUp = m_dependencies.scheduleFollowUp;
    const auto cancelFollowUp = m_dependencies.cancelFollowUp;
    std::function<quint64()> currentGeneration = m_dependencies.sessionGeneration;
    if (!currentGeneration)
        currentGeneration = [] { return APIClient::shared().currentGeneration().value; };

    auto call = request(jobId, JobAction::Undo);
    const Result<JobStatusResponse, APIError> reply = co_await call;
    if (!reply.ok() || !reply.value().success) {
        revertFailedUndo(jobId, action, operationID);
        // Said where the user is looking: the job went back to where the action put it.
        if (reply.ok() || !reply.error().isStale())
            emit AppEvents::shared().pelloraInfoToast(
                {{QStringLiteral("message"), tr("Couldn’t undo the change to “%1”").arg(title)}});
        co_return;
    }
    JobStatusEvents::postConfirmed(jobId, JobAction::Undo, previousStatus, false, operationID);
    if (previousStatus == JobUserStatus::CheckLater) {
        // A follow-up belongs to the session that made it: none for a sign-in that
        // replaced it while the request was out.
        if (scheduleFollowUp && currentGeneration() == sessionGeneration)
            scheduleFollowUp(jobId);
    } else if (cancelFollowUp) {
        cancelFollowUp(jobId);
    }
}

void ActionToastCoordinator::revertFailedUndo(qint64 jobId, JobAction previousAction, const QString &operationID)
{
    const auto restored = JobStatusPolicy::canonical(JobStatusPolicy::status(previousAction));
    JobStatusEvents::post(jobId, previousAction, restored);
    JobStatusEvents::postReverted(jobId, restored, operationID);
}

QString ActionToastCoordinator::activeActionValue() const
{
    return m_active ? JobActions::rawValue(m_active->action) : QString();
}

QString ActionToastCoordinator::activeTitle() const
{
    return m_active ? m_active->title : QString();
}

qint64 ActionToastCoordinator::activeSerial() const
{
    return m_active ? m_active->serial : 0;
}
