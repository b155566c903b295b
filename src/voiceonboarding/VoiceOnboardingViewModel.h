#pragma once

#include "core/TaskHandle.h"
#include "voice/VoiceOnboardingAnswers.h"
#include "voice/VoiceSummaryResponse.h"
#include "voiceonboarding/VoiceCall.h"
#include "voiceonboarding/VoiceSummarySelections.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class APIClient;
class AppState;
class Clock;
class VoiceOnboardingCompletion;
class VoiceTransport;

// The voice step of the onboarding wizard: an introduction, the realtime call, saving the
// captured answers, the call summary with its review, or a failure with a way back. The
// agent's filled fields become the answers; the end of the call saves them unfinished and
// asks for a summary within 8 seconds; an approved summary is saved as completed and
// seeds the local preferences and followed companies. It hands control back through
// `useForm()` and `completed(autoAppliedSummary)` only.
//
// One voice action (start, finish, continue) runs at a time; a new one cancels the one
// before. A flow left while its summary is written, shown or saved is finished in the
// background by the application-level completion.
class VoiceOnboardingViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString phase READ phaseKey NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString failureMessage READ failureMessage NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool canRetrySave READ canRetrySave NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString loadingTitle READ loadingTitle NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString loadingSubtitle READ loadingSubtitle NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool introActionsArmed READ introActionsArmed NOTIFY introActionsArmedChanged FINAL)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY isMutedChanged FINAL)
    Q_PROPERTY(bool agentSpeaking READ agentSpeaking NOTIFY callChanged FINAL)
    Q_PROPERTY(QString callTitle READ callTitle NOTIFY callChanged FINAL)
    Q_PROPERTY(QString callSubtitle READ callSubtitle NOTIFY callChanged FINAL)
    // The summary review.
    Q_PROPERTY(QString summaryNarrative READ summaryNarrative NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString summaryRoles READ summaryRoles NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString summaryLocation READ summaryLocation NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool summarySponsorship READ summarySponsorship NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QStringList summaryCompanies READ summaryCompanies NOTIFY phaseChanged FINAL)
    Q_PROPERTY(QString summaryErrorMessage READ summaryErrorMessage NOTIFY phaseChanged FINAL)

public:
    enum class Phase { Intro, Connecting, Calling, Saving, WritingSummary, Summary, Failed };

    using MakeCall = std::function<std::unique_ptr<VoiceCall>()>;
    using MicrophoneCheck = std::function<QCoro::Task<bool>()>;

    struct Dependencies
    {
        AppState *store = nullptr;
        APIClient *api = nullptr;
        Clock *clock = nullptr;
        VoiceOnboardingCompletion *completion = nullptr;
        MakeCall makeCall;
        MicrophoneCheck microphoneAccess;
        // Asked what the computer lacks for any call; the default call and microphone check
        // use it too. The process's transport unless given.
        VoiceTransport *transport = nullptr;
    };

    static constexpr int introArmingMs = 600;
    static constexpr int summaryWaitMs = 8000;
    static inline const QString microphoneFailure = QStringLiteral(
        "Voice onboarding needs a microphone. Connect one or check your sound settings, or tap through instead.");
    static inline const QString timeLimitFailure =
        QStringLiteral("Voice onboarding time limit reached. Try again or continue with the form.");
    static inline const QString notEnoughContextFailure =
        QStringLiteral("I did not catch enough context yet. Try again or tap through instead.");
    static inline const QString approvedSaveFailure =
        QStringLiteral("Could not save your approved profile. Check your connection and try again.");
    // `missing` names what is not installed ("GStreamer's libnice plugin (nicesrc)").
    static QString missingSupportFailure(const QString &missing);

    // Over the shared store, client, clock and a live call.
    explicit VoiceOnboardingViewModel(QObject *parent = nullptr);
    explicit VoiceOnboardingViewModel(Dependencies dependencies, QObject *parent = nullptr);
    ~VoiceOnboardingViewModel() override;

    // The screen came on or went away.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();

    // Controls.
    Q_INVOKABLE void startCallPressed();
    Q_INVOKABLE void useFormPressed();
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void endCallPressed();
    Q_INVOKABLE void tryAgain();
    // Sends the finished call's answers again after their save failed; no new call.
    Q_INVOKABLE void retrySave();
    Q_INVOKABLE void tapThrough();
    Q_INVOKABLE void continueSummary();

    Phase phase() const { return m_phase; }
    QString phaseKey() const;
    QString failureMessage() const { return m_failureMessage; }
    // The failure is a save of a finished call's answers, which are still held.
    bool canRetrySave() const { return m_phase == Phase::Failed && m_heldSave.has_value(); }
    QString loadingTitle() const;
    QString loadingSubtitle() const;
    bool introActionsArmed() const { return m_introActionsArmed; }
    bool isMuted() const { return m_isMuted; }
    bool agentSpeaking() const;
    QString callTitle() const;
    QString callSubtitle() const;
    QString summaryNarrative() const;
    QString summaryRoles() const;
    QString summaryLocation() const;
    bool summarySponsorship() const;
    QStringList summaryCompanies() const;
    QString summaryErrorMessage() const { return m_summaryErrorMessage.value_or(QString()); }

    const VoiceOnboardingAnswers &answers() const { return m_answers; }
    const QStringList &capturedDreamCompanyNames() const { return m_capturedDreamCompanyNames; }
    const std::optional<VoiceSummaryResponse> &summary() const { return m_summary; }
    VoiceCall &call() const { return *m_call; }
    bool persistInFlight() const { return m_persistInFlight; }
    bool shouldPersistCurrentCall() const;

    // The agent's reports, delivered queued on the main thread.
    void applyFill(const QJsonObject &arguments);
    void handleCompletion(const std::optional<QString> &summary);
    void handleDurationCap();
    void handleCallState(const VoiceCall::State &state);
    void rememberDreamCompanyNames(const QStringList &names, bool replacingExisting);

signals:
    void phaseChanged();
    void introActionsArmedChanged();
    void isMutedChanged();
    void callChanged();
    // Leave voice for the form flow.
    void useForm();
    // The voice step is done; true when an approved summary was applied.
    void completed(bool autoAppliedSummary);

private:
    class Coordinator;
    enum class SummaryOutcomeKind { Success, Failed, Timeout };
    struct SummaryOutcome
    {
        SummaryOutcomeKind kind = SummaryOutcomeKind::Timeout;
        std::optional<VoiceSummaryResponse> response;
        QString error;
    };
    using VoiceAction = std::function<QCoro::Task<>(CancellationToken)>;
    // A finished call whose save failed: what its save steps need beside the answers, kept
    // until a new call starts so that "Retry saving" sends the same interview again.
    struct HeldSave
    {
        // The first save (unfinished, then the summary), or the finishing save without one.
        enum class Step { First, Final };
        Step step = Step::First;
        QList<VoiceCloseoutCheck::Line> transcript;
        std::optional<qint64> sessionId;
        QStringList capturedDreamCompanies;
    };

    void setPhase(Phase phase);
    void fail(const QString &message);
    void armIntro();
    void replaceVoiceActionTask(VoiceAction action);
    void closeRealtimeSessionIfNeeded(const SessionCloseSnapshot &snapshot);
    void trackSummaryOutcome(const QString &outcome, std::optional<qint64> sessionId, const QString &error = {});
    void abandonIfNeeded();
    void completeStep(bool autoAppliedSummary);
    QStringList reviewDreamCompanies() const;

    QCoro::Task<> startCall(CancellationToken token);
    QCoro::Task<> persist(VoiceCall::EndReason reason, CancellationToken token);
    QCoro::Task<> saveFinishedCall(QList<VoiceCloseoutCheck::Line> transcript, std::optional<qint64> sessionId,
                                   CancellationToken token);
    QCoro::Task<> finishWithoutSummary(QStringList capturedDreamCompanies, CancellationToken token);
    QCoro::Task<SummaryOutcome> fetchSummaryOutcome(QList<VoiceCloseoutCheck::Line> transcript,
                                                    std::optional<qint64> sessionId, CancellationToken token);
    QCoro::Task<> continueWithSummary(VoiceSummaryResponse response, QStringList jobFunctions, QString locationSlug,
                                      QStringList dreamCompanies, std::optional<qint64> sessionId,
                                      CancellationToken token);

    Dependencies m_deps;
    std::unique_ptr<VoiceCall> m_call;
    std::unique_ptr<Coordinator> m_coordinator;

    bool m_visible = false;
    Phase m_phase = Phase::Intro;
    QString m_failureMessage;
    std::optional<VoiceSummaryResponse> m_summary;
    VoiceSummaryDefaultSelections m_reviewSelections;
    VoiceOnboardingAnswers m_answers;
    bool m_isMuted = false;
    bool m_persistInFlight = false;
    bool m_closeSessionQueued = false;
    QStringList m_capturedDreamCompanyNames;
    std::optional<qint64> m_currentSummarySessionId;
    std::optional<QString> m_summaryErrorMessage;
    std::optional<VoiceOnboardingAnswers> m_approvedSummarySaveAnswers;
    std::optional<HeldSave> m_heldSave;
    // Set while the finishing save without a summary is on its way; leaving the screen marks
    // it, so that the save's answer finishes the flow in the background.
    std::shared_ptr<bool> m_finalSaveLeft;
    // The step was handed back through `completed`: the call is finished, so leaving the
    // screen afterwards (the wizard moving on) has nothing left to complete.
    bool m_stepCompleted = false;
    bool m_introActionsArmed = false;
    TaskHandle m_voiceAction;
    TaskHandle m_introArming;
};
