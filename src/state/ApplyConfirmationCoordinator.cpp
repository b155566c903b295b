/*
 * Holds the questions waiting for the user, shows one at a time and sends the chosen answer to the
 * server. A prompt enters through enqueuePrompt, moves to the active slot in
 * presentNextPromptIfNeeded, and leaves it by dismissal, by a successful answer or by sign-out.
 * runAnswer sends the answer and hands the outcome to finishAnswer, which either clears the card
 * or puts the question back. Because the user can dismiss, sign out or answer another card while a
 * reply is out, the outcome is matched to its prompt by job id and checked against the session it
 * was sent in.
 */
#include "state/ApplyConfirmationCoordinator.h"

#include "jobs/JobEndpoints.h"

#include "state/AppState.h"
#include "jobs/JobStatusEvents.h"
#include "jobs/JobStatusPolicy.h"
#include "net/APIClient.h"
#include "core/AppEvents.h"
#include "core/Clock.h"
#include "core/TaskHandle.h"
#include "core/UserDefaults.h"

#include <QCoreApplication>
#include <QQmlEngine>

#include <algorithm>

// The prompt queue, the answers and sign-out. Follow-ups, prompt building and the
// check-later nudges are in the files beside this one.

ApplyConfirmationCoordinator::ApplyConfirmationCoordinator(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_dependencies(std::move(dependencies))
{
}

ApplyConfirmationCoordinator::~ApplyConfirmationCoordinator() = default;

// Empty dependencies make each accessor below fall back to its process-wide service.
ApplyConfirmationCoordinator &ApplyConfirmationCoordinator::shared()
{
    static auto *coordinator = new ApplyConfirmationCoordinator(Dependencies{}); // lives as long as the process
    return *coordinator;
}

ApplyConfirmationCoordinator *ApplyConfirmationCoordinator::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine takes ownership of an object returned by a singleton's create(). Without this
    // call it would delete the coordinator on shutdown and leave the static pointer in shared()
    // dangling.
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

QString ApplyConfirmationCoordinator::answerFailedMessage()
{
    return QCoreApplication::translate("ApplyConfirmation", "Couldn't save your answer. Try again.");
}

APIClient &ApplyConfirmationCoordinator::api() const
{
    return m_dependencies.apiClient ? *m_dependencies.apiClient : APIClient::shared();
}

UserDefaults &ApplyConfirmationCoordinator::defaults() const
{
    return m_dependencies.userDefaults ? *m_dependencies.userDefaults : UserDefaults::standard();
}

Clock &ApplyConfirmationCoordinator::clock() const
{
    return m_dependencies.clock ? *m_dependencies.clock : Clock::shared();
}

AppState &ApplyConfirmationCoordinator::appState() const
{
    return m_dependencies.appState ? *m_dependencies.appState : AppState::shared();
}

// Callers only test this value for equality: a different number after a wait means the sign-in has
// changed.
quint64 ApplyConfirmationCoordinator::currentSessionGeneration() const
{
    return api().currentGeneration().value;
}

// MARK: queue

void ApplyConfirmationCoordinator::setActivePrompt(const std::optional<Prompt> &prompt)
{
    // The comparison covers each field, so a prompt for the same job with another timeAgo still
    // notifies.
    if (m_activePrompt == prompt)
        return;
    m_activePrompt = prompt;
    emit activePromptChanged();
}

bool ApplyConfirmationCoordinator::isPromptedOrQueued(qint64 jobId) const
{
    if (m_activePrompt && m_activePrompt->jobId == jobId)
        return true;
    // The active prompt is no longer in the queue, so both places have to be searched.
    return std::any_of(m_queuedPrompts.cbegin(), m_queuedPrompts.cend(),
                       [jobId](const Prompt &p) { return p.jobId == jobId; });
}

void ApplyConfirmationCoordinator::enqueuePrompt(const Prompt &prompt)
{
    if (isPromptedOrQueued(prompt.jobId))
        return;
    m_queuedPrompts.append(prompt);
    presentNextPromptIfNeeded();
}

void ApplyConfirmationCoordinator::presentNextPromptIfNeeded()
{
    if (m_activePrompt || m_queuedPrompts.isEmpty())
        return;
    // Taken off the queue before it becomes active, so a slot run by activePromptChanged never
    // finds it in both places. With jobs 7 and 9 queued and no card up, 7 becomes active and 9
    // stays queued.
    const Prompt next = m_queuedPrompts.takeFirst();
    setActivePrompt(next);
}

void ApplyConfirmationCoordinator::dismissActivePrompt()
{
    // The slot must be emptied first, because presentNextPromptIfNeeded does nothing while a
    // prompt is active. When another prompt waits, activePromptChanged fires twice: once for none,
    // once for the next.
    setActivePrompt(std::nullopt);
    presentNextPromptIfNeeded();
}

void ApplyConfirmationCoordinator::navigateToActivePromptJob()
{
    if (!m_activePrompt)
        return;
    appState().stagePendingNavigation(PendingNavigation::job(m_activePrompt->jobId), std::nullopt);
}

// MARK: answers

QCoro::Task<> ApplyConfirmationCoordinator::confirmActivePromptApplied()
{
    return runAnswer(JobAction::ConfirmApplied);
}

QCoro::Task<> ApplyConfirmationCoordinator::markActivePromptNotInterested()
{
    return runAnswer(JobAction::NotInterested);
}

void ApplyConfirmationCoordinator::answerApplied()
{
    // The task runs to its end on its own; the card does not wait for it.
    auto task = confirmActivePromptApplied();
    Q_UNUSED(task);
}

void ApplyConfirmationCoordinator::answerWontApply()
{
    auto task = markActivePromptNotInterested();
    Q_UNUSED(task);
}

QCoro::Task<> ApplyConfirmationCoordinator::runAnswer(JobAction action)
{
    // The guard is per job: after a dismissal the next card can be answered while the earlier
    // reply is still out.
    if (!m_activePrompt || m_answersInFlight.contains(m_activePrompt->jobId))
        co_return;
    // Copied, since the active prompt may be another one, or none, when the reply arrives.
    const Prompt prompt = *m_activePrompt;
    const quint64 generation = currentSessionGeneration();
    const quint64 signOuts = m_signOutCount;
    // Inserted before the request goes out, so a second press finds the entry. cancelFollowUp
    // marks this same entry when it withdraws the job's prompts.
    m_answersInFlight.insert(prompt.jobId, AnswerInFlight{});
    QPointer<ApplyConfirmationCoordinator> self(this);

    auto request = JobEndpoints::updateJobStatus(api(), prompt.jobId, action);
    const auto reply = co_await request;
    if (!self)
        co_return;
    // Removed before the session check, so a reply that is then ignored still frees its job for
    // another answer.
    const AnswerInFlight answer = self->m_answersInFlight.take(prompt.jobId);
    // An answer of a signed-out session changes nothing that is shown now.
    if (self->isSessionStale(generation, signOuts))
        co_return;
    // The reply's value is read only when the call itself succeeded; a reply that arrives with
    // success false counts as a failure too.
    self->finishAnswer(prompt, action, reply.ok() && reply.value().success, answer.cancelled);
}

void ApplyConfirmationCoordinator::finishAnswer(const Prompt &prompt, JobAction action, bool succeeded,
                                                bool cancelled)
{
    // If job 7 was answered and dismissed and job 9 is now on screen, this is false and the reply
    // for 7 leaves the card of 9 alone.
    const bool stillActive = m_activePrompt && m_activePrompt->jobId == prompt.jobId;
    if (succeeded) {
        JobStatusEvents::post(prompt.jobId, action, JobStatusPolicy::status(action));
        // Sent for each successful answer; no check is made here that it is the first.
        emit firstJobActionTaken();
        if (stillActive)
            dismissActivePrompt();
        return;
    }
    // The answer did not count: the question stands. A prompt that left the screen while
    // the answer was out waits again, unless its job's follow-up was withdrawn meanwhile.
    if (!stillActive && !cancelled)
        enqueuePrompt(prompt);
    // The toast also appears when a cancelled prompt is not queued again, since the answer was
    // lost either way.
    emit AppEvents::shared().pelloraInfoToast({{QStringLiteral("message"), answerFailedMessage()}});
}

// MARK: sign-out

void ApplyConfirmationCoordinator::resetForSignOut()
{
    // Makes answers and hydration still waiting on a reply stale, even if the client's generation
    // reads the same.
    ++m_signOutCount;
    m_scheduledTasks.clear(); // each handle cancels its task
    m_queuedPrompts.clear();
    // Set directly and after the queue is emptied, so no waiting prompt takes the free slot.
    setActivePrompt(std::nullopt);
}

// MARK: QML

QVariant ApplyConfirmationCoordinator::activePromptValue() const
{
    return m_activePrompt ? QVariant(m_activePrompt->toVariantMap()) : QVariant();
}

QVariantMap ApplyConfirmationCoordinator::Prompt::toVariantMap() const
{
    QVariantMap map{
        {QStringLiteral("id"), id},
        {QStringLiteral("jobId"), jobId},
        {QStringLiteral("jobTitle"), jobTitle},
        {QStringLiteral("companyName"), companyName},
        {QStringLiteral("timeAgo"), timeAgo},
    };
    if (companyLogoURL)
        map.insert(QStringLiteral("companyLogoURL"), companyLogoURL->toString());
    if (location)
        map.insert(QStringLiteral("location"), *location);
    // Tests for presence, not for the number: a score of 0 is still put in the map.
    if (matchScore)
        map.insert(QStringLiteral("matchScore"), *matchScore);
    if (jobFunctionLabel)
        map.insert(QStringLiteral("jobFunctionLabel"), *jobFunctionLabel);
    if (summarySnippet)
        map.insert(QStringLiteral("summarySnippet"), *summarySnippet);
    return map;
}
