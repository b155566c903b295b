#pragma once

#include "state/ChatNudgeScheduling.h"
#include "state/NudgeDecision.h"
#include "jobs/JobAction.h"
#include "core/Cancellation.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>

class APIClient;
class AppState;
class Clock;
class JobPosting;
class TaskHandle;
class UserDefaults;
struct APIJobDetail;

// Asks, some time after a job went to check later, whether the user really applied. One
// prompt is on screen (the main window's card) and the others wait behind it, first in,
// first out, at most one per job. A follow-up waits its delay, reads the job again and
// queues a prompt while the job is still in check later; once per run the check-later
// nudges raise the prompts that are due. Stored nudge records keep a job from being asked
// twice about the same status change, and a stored baseline keeps statuses set before it
// quiet for ever.
//
// Prompts, follow-ups and answers belong to the sign-in they were made under: sign-out
// drops them, and nothing started under one sign-in goes on under another. Main thread
// only.
class ApplyConfirmationCoordinator : public QObject, public ChatNudgeScheduling
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    // The active prompt as a map of its fields (absent ones left out); undefined when none.
    Q_PROPERTY(QVariant activePrompt READ activePromptValue NOTIFY activePromptChanged FINAL)

public:
    struct Prompt
    {
        qint64 id = 0; // the job id; identifies the card
        qint64 jobId = 0;
        QString jobTitle;
        QString companyName;
        std::optional<QUrl> companyLogoURL;
        std::optional<QString> location;
        QString timeAgo;
        std::optional<qint64> matchScore;
        std::optional<QString> jobFunctionLabel;
        std::optional<QString> summarySnippet;

        bool operator==(const Prompt &) const = default;
        QVariantMap toVariantMap() const;
    };

    static constexpr quint64 checkLaterNudgeDelayNanoseconds = 3'600'000'000'000ULL;
    static constexpr double nudgeDedupeToleranceSeconds = 1.0;
    static constexpr int maximumNudgeRecords = 400;
    static constexpr int maximumNudgesPerRun = 3;
    static constexpr int summarySnippetLength = 180;

    static QString nudgeBaselineKey() { return QStringLiteral("pellora_mac_check_later_nudge_baseline"); }
    static QString nudgedJobsKey() { return QStringLiteral("pellora_mac_check_later_nudged"); }
    // Shown when an answer did not reach the server; the prompt stays to be answered again.
    static QString answerFailedMessage();

    struct Dependencies
    {
        // None: the shared REST client.
        APIClient *apiClient = nullptr;
        quint64 followUpDelayNanoseconds = checkLaterNudgeDelayNanoseconds;
        // Holds the nudge baseline and records. None: UserDefaults::standard().
        UserDefaults *userDefaults = nullptr;
        // Where "open job" stages its navigation. None: the shared store.
        AppState *appState = nullptr;
        // None: the shared clock.
        Clock *clock = nullptr;
    };

    explicit ApplyConfirmationCoordinator(Dependencies dependencies, QObject *parent = nullptr);
    ~ApplyConfirmationCoordinator() override;
    static ApplyConfirmationCoordinator &shared();
    static ApplyConfirmationCoordinator *create(class QQmlEngine *, class QJSEngine *);

    quint64 followUpDelayNanoseconds() const { return m_dependencies.followUpDelayNanoseconds; }

    // --- prompts ---
    const std::optional<Prompt> &activePrompt() const { return m_activePrompt; }
    // Notifies only when the value changes.
    void setActivePrompt(const std::optional<Prompt> &prompt);
    const QList<Prompt> &queuedPrompts() const { return m_queuedPrompts; }

    // Not yet: hides the prompt and shows the next one; nothing is sent or recorded.
    Q_INVOKABLE void dismissActivePrompt();
    // The two answers. A success posts the job-status change and hides the prompt; a
    // failure keeps the prompt (queues it again when it left the screen meanwhile) and
    // says so in an information toast. A second answer for a job whose answer is still
    // out is ignored.
    QCoro::Task<> confirmActivePromptApplied();
    QCoro::Task<> markActivePromptNotInterested();
    // The card's buttons: start the answer and return at once.
    Q_INVOKABLE void answerApplied();
    Q_INVOKABLE void answerWontApply();
    // Stages the job for the main window; the prompt stays.
    Q_INVOKABLE void navigateToActivePromptJob();

    // --- follow-ups ---
    // Replaces the job's follow-up (dropping its prompts) with one after the usual delay.
    void scheduleFollowUp(qint64 jobId) override;
    void scheduleFollowUp(qint64 jobId, quint64 delayNanoseconds);
    // Stops the job's follow-up and drops its prompts.
    void cancelFollowUp(qint64 jobId) override;
    // Whether the job's follow-up is still waiting or reading the job.
    bool hasScheduledFollowUp(qint64 jobId) const { return m_scheduledTasks.count(jobId) > 0; }

    // --- sign-out ---
    // Drops every prompt, follow-up and answer outcome of the signed-out session. The
    // nudge baseline and records stay, and so does the once-per-run hydration flag.
    void resetForSignOut();

    // --- prompt building ---
    // A short plain-text opening of a job description: none for a description that only
    // restates the current listing or that is blank once tags and entities are gone.
    static std::optional<QString> summarySnippet(const std::optional<QString> &rawDescription,
                                                 bool isCurrentListingDescription);
    Prompt prompt(const JobPosting &job, const std::optional<APIJobDetail> &detail) const;
    // Drops a prompt whose job is already on screen or waiting.
    void enqueuePrompt(const Prompt &prompt);
    void presentNextPromptIfNeeded();

    // --- check-later nudges ---
    static NudgeDecision nudgeDecision(const std::optional<QDateTime> &statusUpdatedAt, const QDateTime &now,
                                       const QDateTime &baseline, quint64 delayNanoseconds,
                                       const std::optional<QDateTime> &alreadyNudgedAt);
    // The stored baseline; stores `now` when none (or no number) is stored.
    QDateTime ensureNudgeBaseline(const QDateTime &now);
    void primeNudgeBaseline();
    std::optional<QDateTime> alreadyNudgedAt(qint64 jobId) const;
    // Records the status change a prompt was raised for; none records nothing.
    void recordNudged(qint64 jobId, const std::optional<QDateTime> &at);
    // Job id in decimal to seconds since 1970; empty when any value is not a number.
    QVariantMap nudgedJobsMap() const;
    // Once per run: prompts for the check-later jobs that are due (three at most) and
    // follow-ups for those that will be.
    QCoro::Task<> hydratePendingCheckLaterPromptsIfNeeded();

signals:
    void activePromptChanged();
    // An answer reached the server: the first job action is taken.
    void firstJobActionTaken();

private:
    struct FollowUp
    {
        quint64 serial = 0;
        std::shared_ptr<TaskHandle> task;
    };
    struct AnswerInFlight
    {
        // Set when the job's prompts were cancelled while the answer was out.
        bool cancelled = false;
    };

    APIClient &api() const;
    UserDefaults &defaults() const;
    Clock &clock() const;
    AppState &appState() const;
    quint64 currentSessionGeneration() const;
    QVariant activePromptValue() const;

    bool isPromptedOrQueued(qint64 jobId) const;
    QCoro::Task<> runAnswer(JobAction action);
    void finishAnswer(const Prompt &prompt, JobAction action, bool succeeded, bool cancelled);

    static QCoro::Task<> runFollowUp(QPointer<ApplyConfirmationCoordinator> self, qint64 jobId,
                                     quint64 delayNanoseconds, quint64 serial, quint64 sessionGeneration,
                                     CancellationToken token);
    void finishFollowUp(qint64 jobId, quint64 serial);
    // Records and queues the prompt of a job whose decision is not skip.
    void raisePrompt(const JobPosting &job, const std::optional<APIJobDetail> &detail);
    // Reads a due job again and prompts for it; true when it counts towards the run's limit.
    QCoro::Task<bool> hydrateDueJob(JobPosting listed, QDateTime now, QDateTime baseline);
    // The sign-in changed, or a sign-out happened, since the values were taken.
    bool isSessionStale(quint64 generation, quint64 signOuts) const;

    Dependencies m_dependencies;
    std::optional<Prompt> m_activePrompt;
    QList<Prompt> m_queuedPrompts;
    std::map<qint64, FollowUp> m_scheduledTasks;
    quint64 m_followUpSerial = 0;
    QHash<qint64, AnswerInFlight> m_answersInFlight;
    // Raised by each sign-out; work started before it drops its outcome.
    quint64 m_signOutCount = 0;
    bool m_hasHydratedPendingPrompts = false;
};
