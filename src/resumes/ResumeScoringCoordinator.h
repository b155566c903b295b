#pragma once

#include "core/Result.h"
#include "core/TaskHandle.h"
#include "jobs/ResumeScoringProgressResponse.h"
#include "net/APIError.h"
#include "resumes/ResumeScoringPhase.h"
#include "resumes/ResumeSummaryResponse.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>

class UserDefaults;

// Follows the user's current resume from upload through parsing and job scoring to an
// outcome, for the screens that show where it stands (the sidebar's card, the onboarding
// step). Polls in bounded windows only while a screen that shows it is visible; keeps the
// outcome, and the user's dismissal of it, across launches; announces each completed run
// once. Main thread only.
class ResumeScoringCoordinator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "idle", "parsing", "queued", "scoring", "partial", "completed" or "failed", with the
    // counts of the last three.
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(qint64 scored READ scored NOTIFY phaseChanged FINAL)
    Q_PROPERTY(qint64 total READ total NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString accessibilityValue READ accessibilityValue NOTIFY phaseChanged FINAL)
    // The server's estimate while a run is under way; undefined otherwise.
    Q_PROPERTY(QVariant estimatedSecondsRemaining READ estimatedSecondsRemainingValue NOTIFY estimatedSecondsRemainingChanged FINAL)
    Q_PROPERTY(QVariant activeResumeId READ activeResumeIdValue NOTIFY activeResumeIdChanged FINAL)
    // Whether any screen showing the status is on screen.
    Q_PROPERTY(bool isMonitoring READ isMonitoring NOTIFY isMonitoringChanged FINAL)
    // The last material change told to assistive technology (partial, completed, failed).
    Q_PROPERTY(QString announcement READ announcement NOTIFY announcementChanged FINAL)

public:
    using SummaryLoader = std::function<QCoro::Task<Result<ResumeSummaryResponse, APIError>>()>;
    using ProgressLoader = std::function<QCoro::Task<Result<ResumeScoringProgressResponse, APIError>>()>;
    // Waits the duration, or less when the token is cancelled; never fails.
    using Sleep = std::function<QCoro::Task<>(std::chrono::milliseconds, CancellationToken)>;

    // The application store's "a resume is being analysed" flag: read, and set-and-save.
    struct AnalysisFlag
    {
        std::function<bool()> isAnalyzing;
        std::function<void(bool)> setAnalyzing;
    };

    struct Dependencies
    {
        // None: a read that always fails (nothing is asked of any server).
        SummaryLoader summaryLoader;
        ProgressLoader progressLoader;
        // None: UserDefaults::standard().
        UserDefaults *userDefaults = nullptr;
        int maxMonitoringPolls = 600;
        int maxMonitoringWindows = 3;
        // None: the shared clock's sleep.
        Sleep sleep;
        // None: a flag held here alone.
        AnalysisFlag analysisFlag;
    };

    static constexpr int noResumeConfirmationPolls = 2;
    static constexpr int readySummaryRecheckInterval = 10;
    enum class NoResumeStep { Proceed, Wait, Reset };

    static QString notifiedRunKey() { return QStringLiteral("pellora_mac_notified_scoring_run"); }
    static QString activeResumeIdKey() { return QStringLiteral("pellora_mac_active_scoring_resume_id"); }
    static QString exhaustedWindowCountKey() { return QStringLiteral("pellora_mac_scoring_exhausted_windows"); }
    static QString terminalStatusKey() { return QStringLiteral("pellora_mac_scoring_terminal_status"); }
    static QString terminalScoredKey() { return QStringLiteral("pellora_mac_scoring_terminal_scored"); }
    static QString terminalTotalKey() { return QStringLiteral("pellora_mac_scoring_terminal_total"); }
    static QString terminalCompletedRunIdKey() { return QStringLiteral("pellora_mac_scoring_terminal_completed_run_id"); }
    static QString terminalFailedFingerprintKey()
    {
        return QStringLiteral("pellora_mac_scoring_terminal_failed_resume_fingerprint");
    }
    static QString acknowledgedCompletedRunIdKey() { return QStringLiteral("pellora_mac_acknowledged_completed_run_id"); }
    static QString acknowledgedFailedFingerprintKey()
    {
        return QStringLiteral("pellora_mac_acknowledged_failed_resume_fingerprint");
    }
    static QString unidentifiedFailedResume() { return QStringLiteral("unidentified-failed-resume"); }

    explicit ResumeScoringCoordinator(QObject *parent = nullptr);
    explicit ResumeScoringCoordinator(Dependencies dependencies, QObject *parent = nullptr);
    ~ResumeScoringCoordinator() override;

    // The process-wide instance, bound to the shared client and the application store.
    static ResumeScoringCoordinator &shared();
    static ResumeScoringCoordinator *create(class QQmlEngine *, class QJSEngine *);

    ResumeScoringPhase phaseValue() const { return m_phase; }
    QString phase() const { return m_phase.name(); }
    qint64 scored() const { return m_phase.scored; }
    qint64 total() const { return m_phase.total; }
    QString title() const { return m_phase.title(); }
    QString accessibilityValue() const { return m_phase.accessibilityValue(); }
    std::optional<qint64> estimatedSecondsRemaining() const { return m_estimatedSecondsRemaining; }
    std::optional<qint64> activeResumeId() const { return m_activeResumeId; }
    bool isMonitoring() const { return !m_owners.isEmpty(); }
    QString announcement() const { return m_announcement; }
    // Whether a monitor run or the wait before the next window is pending.
    bool hasMonitorRun() const { return m_monitor.isActive(); }
    bool hasPendingRetry() const { return m_retry.isActive(); }

    // Binds the analysis flag (the shell does, to the application store).
    void setAnalysisFlag(AnalysisFlag flag);

    // A new resume was uploaded: follow it from parsing, with a fresh budget of windows.
    void begin(std::optional<qint64> resumeId);
    // While an analysis is flagged: continue following it (after a restart, too).
    void resumeIfNeeded();
    void ownerDidAppear(const QUuid &owner);
    void ownerDidDisappear(const QUuid &owner);
    // Stops polling; an outcome stays on show, anything else goes back to idle unless an
    // analysis is flagged.
    void pause();
    // Sign-out, another account, the last resume deleted: forgets every trace of scoring.
    void cancelAndReset();
    void resumeDeleted(std::optional<qint64> id, bool libraryEmpty);
    // The user closed the status: the outcome is acknowledged and not shown again.
    Q_INVOKABLE void dismissStatus();

    // The identity of a finished run, and of a resume whose reading failed.
    static QString completedRunId(const std::optional<ResumeScoringProgress> &progress);
    static std::optional<QString> fingerprint(const ResumeSummary &resume);
    static NoResumeStep noResumeStep(bool confirmed, int &count);

signals:
    void phaseChanged();
    void estimatedSecondsRemainingChanged();
    void activeResumeIdChanged();
    void isMonitoringChanged();
    void announcementChanged();

private:
    struct StatusRefresh
    {
        std::optional<QString> status;
        bool confirmedNoResume = false;
    };

    bool isAnalyzing() const;
    void setAnalyzing(bool analyzing);
    void setPhase(const ResumeScoringPhase &phase);
    void setEstimate(std::optional<qint64> seconds);
    void setActiveResumeId(std::optional<qint64> id);
    void storeActiveResumeId(std::optional<qint64> id);

    void startMonitoring();
    void cancelMonitoring();
    void cancelReconciliation();
    void scheduleRetry(std::chrono::milliseconds delay, int generation);
    void endWindow(int generation);
    std::optional<ResumeScoringProgress> scopedProgress(const std::optional<ResumeScoringProgress> &progress);
    // True when the phase ended the run.
    bool finishIfTerminal(const ResumeScoringPhase &phase, const std::optional<ResumeScoringProgress> &progress);
    void announceMaterialTransition(const ResumeScoringPhase &from, const ResumeScoringPhase &to);

    void restoreTerminalPhase();
    void persistTerminalPhase(const ResumeScoringPhase &phase);
    void clearPersistedTerminalPhase();
    void finishCompletedRun(const std::optional<ResumeScoringProgress> &progress);
    void adoptReconciledProgress(const ResumeScoringProgress &progress, const QString &failureFingerprint);
    void adoptReconciledFailure(const QString &fingerprint);
    void adoptReconciledCompletion(const ResumeScoringProgress &progress);
    void reconcileServerScoringIfNeeded();

    QCoro::Task<Result<ResumeSummaryResponse, APIError>> loadSummary() const;
    QCoro::Task<Result<ResumeScoringProgressResponse, APIError>> loadProgress() const;

    static QCoro::Task<> monitorUntilTerminal(QPointer<ResumeScoringCoordinator> self, int generation,
                                              CancellationToken token);
    static QCoro::Task<StatusRefresh> refreshedResumeStatus(QPointer<ResumeScoringCoordinator> self,
                                                            std::optional<QString> status, bool recheckReady);
    static QCoro::Task<> retryAfter(QPointer<ResumeScoringCoordinator> self, std::chrono::milliseconds delay,
                                    int generation, CancellationToken token);
    static QCoro::Task<> reconcile(QPointer<ResumeScoringCoordinator> self, int generation, CancellationToken token);

    Dependencies m_deps;
    UserDefaults &m_defaults;
    bool m_localAnalysisFlag = false;

    ResumeScoringPhase m_phase;
    std::optional<qint64> m_activeResumeId;
    std::optional<qint64> m_estimatedSecondsRemaining;
    QString m_announcement;
    TaskHandle m_monitor;
    TaskHandle m_retry;
    TaskHandle m_reconciliation;
    QSet<QUuid> m_owners;
    int m_monitoringGeneration = 0;
    int m_reconciliationGeneration = 0;
    std::optional<QString> m_currentFailedResumeFingerprint;
    std::optional<QString> m_currentCompletedRunId;

    QVariant estimatedSecondsRemainingValue() const;
    QVariant activeResumeIdValue() const;
};
