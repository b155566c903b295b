/*
 * Walks the tour through its steps, sends its analytics and reports its outcome to the store. The
 * view calls appear first, then proceed, back and skip, which do nothing once m_hasEnded is set. A
 * first run ends with a store call, a replay with replayFinished. Titles and button flags share
 * presentationChanged, so a change of step, mode, practice completion or ending has to emit it.
 */
#include "tour/FeatureTutorialController.h"

#include "analytics/AnalyticsService.h"
#include "core/Clock.h"
#include "core/Logging.h"

FeatureTutorialController::FeatureTutorialController(QObject *parent)
    : QObject(parent)
{
}

void FeatureTutorialController::setAppState(AppState *store)
{
    if (m_appState == store)
        return;
    m_appState = store;
    emit appStateChanged();
}

AppState &FeatureTutorialController::store() const
{
    // The pointer clears itself when its store is destroyed, so that case falls back to the shared
    // store as well.
    return m_appState ? *m_appState : AppState::shared();
}

Clock &FeatureTutorialController::clock() const
{
    return store().clock();
}

void FeatureTutorialController::setIsReplay(bool isReplay)
{
    if (m_isReplay == isReplay)
        return;
    m_isReplay = isReplay;
    emit modeChanged();
    // The skip and continue titles depend on the mode but notify through this signal, so
    // modeChanged alone would leave them stale.
    emit presentationChanged();
}

void FeatureTutorialController::setEntrySource(FeatureTutorialEntrySource source)
{
    if (m_entrySource == source)
        return;
    m_entrySource = source;
    emit modeChanged();
}

QString FeatureTutorialController::entrySourceValue() const
{
    return FeatureTutorialEntrySources::rawValue(m_entrySource);
}

void FeatureTutorialController::setEntrySourceValue(const QString &raw)
{
    const auto source = FeatureTutorialEntrySources::fromRawValue(raw);
    if (!source) {
        qCWarning(lcUi) << "Unknown feature tour entry source" << raw;
        return;
    }
    setEntrySource(*source);
}

void FeatureTutorialController::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    emit windowChanged();
}

int FeatureTutorialController::stepCount()
{
    return int(FeatureTutorialSteps::allCases().size());
}

FeatureTutorialStep FeatureTutorialController::step() const
{
    // The index stays within the list because proceed moves on only before the last step and back
    // only above step 0.
    return FeatureTutorialSteps::allCases().at(m_currentStep);
}

QString FeatureTutorialController::stepName() const
{
    return FeatureTutorialSteps::analyticsName(step());
}

void FeatureTutorialController::setSandboxCompleted(bool completed)
{
    // The last card can report completion twice, from the practice itself and from
    // completeSandboxAfter; the second call stops here, so the store hears of it once.
    if (m_sandboxCompleted == completed)
        return;
    // A tour that has ended writes nothing more, not even a practice finished as it closed.
    if (completed && m_hasEnded)
        return;
    m_sandboxCompleted = completed;
    emit sandboxCompletedChanged();
    emit presentationChanged();
    if (completed)
        store().completeFeatureTutorialPractice(m_entrySource);
}

void FeatureTutorialController::completeSandboxAfter(std::chrono::milliseconds delay)
{
    // The controller may be destroyed while the coroutine is suspended, so it is held by a guarded
    // pointer and checked again after the wait.
    m_sandboxCompletion.start([self = QPointer<FeatureTutorialController>(this), clock = &clock(),
                               delay](CancellationToken token) -> QCoro::Task<> {
        auto wait = clock->sleep(delay, token);
        const bool waited = co_await wait;
        if (!waited || token.isCancelled() || !self)
            co_return;
        self->setSandboxCompleted(true);
    });
}

bool FeatureTutorialController::canContinue() const
{
    return !isPracticeStep() || m_sandboxCompleted;
}

QString FeatureTutorialController::progressText() const
{
    // Steps count from 0 inside and from 1 on screen: index 3 reads "Step 4 of 8".
    return tr("Step %1 of %2").arg(m_currentStep + 1).arg(stepCount());
}

QString FeatureTutorialController::skipTitle() const
{
    return m_isReplay ? tr("Close tour") : tr("Skip tutorial");
}

QString FeatureTutorialController::continueTitle() const
{
    if (!isLastStep())
        return tr("Continue");
    return m_isReplay ? tr("Done") : tr("Start browsing");
}

void FeatureTutorialController::appear()
{
    // Mode and entry source need to be set before this call, since the events take them from here
    // and are not sent again if the view reappears.
    if (m_hasAppeared)
        return;
    m_hasAppeared = true;
    track(m_isReplay ? QStringLiteral("feature_tutorial_replay_shown") : QStringLiteral("feature_tutorial_shown"),
          analyticsContext());
    track(QStringLiteral("feature_tutorial_step_viewed"), stepProperties(m_currentStep));
}

void FeatureTutorialController::proceed()
{
    if (m_hasEnded || !canContinue())
        return;
    // Sent before moveTo, while m_currentStep is still the step being left: continuing from index
    // 2 sends completed with step 2, then viewed with step 3.
    track(QStringLiteral("feature_tutorial_step_completed"), stepProperties(m_currentStep));
    if (!isLastStep()) {
        moveTo(m_currentStep + 1, true);
        track(QStringLiteral("feature_tutorial_step_viewed"), stepProperties(m_currentStep));
        return;
    }
    if (m_isReplay) {
        finishReplay();
        return;
    }
    // Ended first, so that anything the store call sets off, such as another press or a late
    // practice completion, finds the tour already closed.
    end();
    store().completeFeatureTutorial(m_entrySource);
}

void FeatureTutorialController::back()
{
    if (m_hasEnded || !showsBack())
        return;
    const int target = m_currentStep - 1;
    // Coming back onto the practice asks for it again; leaving it keeps its completion.
    if (FeatureTutorialSteps::allCases().at(target) == FeatureTutorialStep::TriagePractice && m_sandboxCompleted) {
        // Cleared directly and before the move: canContinue is already false when the practice
        // step shows, and moveTo emits the presentationChanged it needs. The store is not told.
        m_sandboxCompleted = false;
        emit sandboxCompletedChanged();
    }
    moveTo(target, false);
}

void FeatureTutorialController::skip()
{
    if (m_hasEnded || !showsSkip())
        return;
    if (m_isReplay) {
        finishReplay();
        return;
    }
    end();
    // Ending leaves m_currentStep alone, so the store receives the step the user skipped from.
    store().skipFeatureTutorial(m_currentStep, m_entrySource);
}

QVariantMap FeatureTutorialController::analyticsContext() const
{
    return {{QStringLiteral("tutorial_version"), FeatureTutorialSteps::currentVersion()},
            {QStringLiteral("entry_source"), entrySourceValue()}};
}

// The index must be a valid step position. Index 3 in a replay adds step 3, step_name
// "triage_practice" and mode "replay" to the context.
QVariantMap FeatureTutorialController::stepProperties(int index) const
{
    QVariantMap properties = analyticsContext();
    properties.insert(QStringLiteral("step"), index);
    properties.insert(QStringLiteral("step_name"),
                      FeatureTutorialSteps::analyticsName(FeatureTutorialSteps::allCases().at(index)));
    properties.insert(QStringLiteral("mode"), m_isReplay ? QStringLiteral("replay") : QStringLiteral("onboarding"));
    return properties;
}

void FeatureTutorialController::moveTo(int index, bool forward)
{
    // Direction and index are both set before the signal they share, so a transition started by it
    // reads the new direction.
    m_goingForward = forward;
    m_currentStep = index;
    emit currentStepChanged();
    emit presentationChanged();
}

void FeatureTutorialController::finishReplay()
{
    // The signal goes last because the host answers it by closing the tour; by then the event is
    // sent and the ended flag set.
    track(QStringLiteral("feature_tutorial_replay_closed"), stepProperties(m_currentStep));
    end();
    emit replayFinished();
}

void FeatureTutorialController::end()
{
    // Nothing sets this back to false, so a controller serves a single tour.
    m_hasEnded = true;
    emit presentationChanged();
}

void FeatureTutorialController::track(const QString &event, const QVariantMap &properties) const
{
    AnalyticsService::shared().track(event, properties);
}
