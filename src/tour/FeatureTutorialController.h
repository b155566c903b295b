#pragma once

#include "core/TaskHandle.h"
#include "onboarding/FeatureTutorialEntrySource.h"
#include "state/AppState.h"
#include "tour/FeatureTutorialStep.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class Clock;

// The eight-step feature tour: which step shows, the way through (Continue, Back, Skip or
// Close), the practice's completion, the tour's analytics and its calls into the store.
// FeatureTutorialView draws it.
//
// First run (`isReplay` false, entry "onboarding"): the main window's content until the
// store records the tour as completed or skipped; the root route then replaces it. Replay
// (`isReplay` true): the tour window ("help"), the main window's what's-new sheet
// ("whats_new") or the settings replay ("settings"); it never records completion or skipping
// and ends by `replayFinished`, which its host answers by closing it. Once the tour has
// ended (completed, skipped or closed) it acts on nothing more, so a press landing while
// its host takes it away sends nothing twice. Main thread only.
class FeatureTutorialController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The store the tour reports to; the shared one when none is given.
    Q_PROPERTY(AppState *appState READ appStateValue WRITE setAppState NOTIFY appStateChanged FINAL)
    Q_PROPERTY(bool isReplay READ isReplay WRITE setIsReplay NOTIFY modeChanged FINAL)
    // An entry source's raw value: "onboarding", "whats_new", "help" or "settings".
    Q_PROPERTY(QString entrySource READ entrySourceValue WRITE setEntrySourceValue NOTIFY modeChanged FINAL)
    // The window the tour is shown in; the practice listens to its keys alone.
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged FINAL)
    Q_PROPERTY(int currentStep READ currentStep NOTIFY currentStepChanged FINAL)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT FINAL)
    Q_PROPERTY(QString stepName READ stepName NOTIFY currentStepChanged FINAL)
    // The direction of the last move, which the step transition follows.
    Q_PROPERTY(bool goingForward READ goingForward NOTIFY currentStepChanged FINAL)
    Q_PROPERTY(bool isPracticeStep READ isPracticeStep NOTIFY currentStepChanged FINAL)
    Q_PROPERTY(bool sandboxCompleted READ sandboxCompleted WRITE setSandboxCompleted NOTIFY sandboxCompletedChanged FINAL)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY presentationChanged FINAL)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY presentationChanged FINAL)
    Q_PROPERTY(bool showsSkip READ showsSkip NOTIFY presentationChanged FINAL)
    Q_PROPERTY(bool isLastStep READ isLastStep NOTIFY presentationChanged FINAL)
    // "Step 1 of 8".
    Q_PROPERTY(QString progressText READ progressText NOTIFY presentationChanged FINAL)
    // "Skip tutorial" (first run) or "Close tour" (replay).
    Q_PROPERTY(QString skipTitle READ skipTitle NOTIFY presentationChanged FINAL)
    // "Continue"; on the last step "Start browsing" (first run) or "Done" (replay).
    Q_PROPERTY(QString continueTitle READ continueTitle NOTIFY presentationChanged FINAL)
    Q_PROPERTY(bool hasEnded READ hasEnded NOTIFY presentationChanged FINAL)

public:
    explicit FeatureTutorialController(QObject *parent = nullptr);

    AppState *appStateValue() const { return m_appState; }
    void setAppState(AppState *store);
    // The store in use, and the clock of its timers.
    AppState &store() const;
    Clock &clock() const;

    bool isReplay() const { return m_isReplay; }
    void setIsReplay(bool isReplay);
    FeatureTutorialEntrySource entrySource() const { return m_entrySource; }
    void setEntrySource(FeatureTutorialEntrySource source);
    QString entrySourceValue() const;
    // An unknown raw value is a host's mistake: warned about and ignored.
    void setEntrySourceValue(const QString &raw);
    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);

    int currentStep() const { return m_currentStep; }
    static int stepCount();
    FeatureTutorialStep step() const;
    QString stepName() const;
    bool goingForward() const { return m_goingForward; }
    bool isPracticeStep() const { return step() == FeatureTutorialStep::TriagePractice; }
    bool sandboxCompleted() const { return m_sandboxCompleted; }
    // Each change to true records the practice's completion in the store, in a replay too.
    void setSandboxCompleted(bool completed);
    // The practice's completion `delay` from now, on the store's clock: the last card's trip
    // is the tour's, not the practice page's, so leaving the step (Back) while that card is
    // on its way still completes the practice. A tour ended meanwhile writes nothing.
    void completeSandboxAfter(std::chrono::milliseconds delay);
    bool canContinue() const;
    bool showsBack() const { return m_currentStep > 0; }
    bool showsSkip() const { return !isLastStep(); }
    bool isLastStep() const { return m_currentStep + 1 == stepCount(); }
    QString progressText() const;
    QString skipTitle() const;
    QString continueTitle() const;
    bool hasEnded() const { return m_hasEnded; }

    // The view came on screen: the shown event and the first step's view, once.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void proceed();
    Q_INVOKABLE void back();
    // Skip tutorial (first run) or Close tour (replay); not offered on the last step.
    Q_INVOKABLE void skip();

    // {"tutorial_version", "entry_source"}.
    QVariantMap analyticsContext() const;
    // The context with "step", "step_name" and "mode" of step `index`.
    QVariantMap stepProperties(int index) const;

signals:
    void appStateChanged();
    void modeChanged();
    void windowChanged();
    void currentStepChanged();
    void sandboxCompletedChanged();
    void presentationChanged();
    // A replay ended by Done or Close tour: its host closes it.
    void replayFinished();

private:
    void moveTo(int index, bool forward);
    void finishReplay();
    void end();
    void track(const QString &event, const QVariantMap &properties) const;

    QPointer<AppState> m_appState;
    QPointer<QWindow> m_window;
    FeatureTutorialEntrySource m_entrySource = FeatureTutorialEntrySource::Onboarding;
    bool m_isReplay = false;
    int m_currentStep = 0;
    bool m_goingForward = true;
    bool m_sandboxCompleted = false;
    bool m_hasAppeared = false;
    bool m_hasEnded = false;
    TaskHandle m_sandboxCompletion;
};
