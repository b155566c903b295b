/*
 * Runs the onboarding wizard: it holds the answers, works out the current step and merges
 * confirmed answers into the preferences to save. Setters mark an answer confirmed, write the
 * draft if the value changed, and end in settle(), which re-evaluates the flag gate and emits
 * changed. Drafts are written and store signals followed only between start() and stop(). The step
 * list is computed on demand from flow, flags and modality, so syncCurrentStepWithFlow() has to
 * run when these change. goForward() confirms the displayed step and moves on, or finishes after
 * the last one.
 */
#include "shell/OnboardingWizardViewModel.h"

#include "onboarding/CandidateExperience.h"
#include "onboarding/OnboardingWizardDraftPolicy.h"
#include "state/AppState.h"
#include "analytics/AnalyticsService.h"
#include "jobs/InternshipLevel.h"
#include "jobs/JobFunction.h"
#include "net/APIClient.h"
#include "core/Clock.h"
#include "core/UITestMode.h"

#include <QColor>

#include <algorithm>

namespace Policy = OnboardingWizardDraftPolicy;

namespace {

// Gives a set of strings one fixed order, so equal answers produce equal drafts and telemetry.
QStringList sorted(const QSet<QString> &values)
{
    QStringList out(values.cbegin(), values.cend());
    out.sort();
    return out;
}

QSet<QString> toSet(const QStringList &values)
{
    return QSet<QString>(values.cbegin(), values.cend());
}

} // namespace

// The missing dependencies are filled in by the constructor it delegates to, which falls back to
// the shared store and that store's API client and clock.
OnboardingWizardViewModel::OnboardingWizardViewModel(QObject *parent)
    : OnboardingWizardViewModel(Dependencies{nullptr, nullptr, nullptr, UITestMode::isUnitTestHost()}, parent)
{
}

OnboardingWizardViewModel::OnboardingWizardViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(dependencies)
    , m_store(dependencies.store ? *dependencies.store : AppState::shared())
{
    if (!m_deps.api)
        m_deps.api = &m_store.apiClient();
    if (!m_deps.clock)
        m_deps.clock = &m_store.clock();
    // The API client and clock must be settled by now, since the step models copy those pointers.
    // The answers are loaded first so that a model calling back during its construction finds them
    // in place.
    loadInitialAnswers();
    createLaterSteps();
    m_favoriteCompaniesStep = makeFavoriteCompaniesStep();
}

// The step gets callbacks instead of copies of wizard state. Its busy flag blocks goBack(), its
// first-selection mark is saved in the draft, and loading the favourites itself makes the check of
// restored picks unnecessary.
FavoriteCompaniesStepViewModel *OnboardingWizardViewModel::makeFavoriteCompaniesStep()
{
    FavoriteCompaniesStepViewModel::Dependencies step;
    step.store = &m_store;
    step.api = m_deps.api;
    step.clock = m_deps.clock;
    step.preferences = [this] { return preferenceSnapshot(); };
    step.selectionInitialized = [this] { return m_companySelectionInitialized; };
    step.markSelectionInitialized = [this] { markCompanySelectionInitialized(); };
    step.setStepBusy = [this](bool busy) { setFavoriteCompanyStepBusy(busy); };
    step.onAuthoritativeFavoritesLoaded = [this] { authoritativeFavoritesLoaded(); };
    step.onFavoriteIntentChanged = [this] { favoriteIntentChanged(); };
    step.onNext = [this] { goForward(); };
    return new FavoriteCompaniesStepViewModel(std::move(step), this);
}

OnboardingWizardViewModel::~OnboardingWizardViewModel()
{
    // The store can outlive the wizard. QObject would drop the connections only in its own
    // destructor, after the members used by the handlers are already gone.
    for (const QMetaObject::Connection &connection : std::as_const(m_storeConnections))
        disconnect(connection);
}

// The answers start from the saved preferences; an owned draft of the form flow then
// supplies the answers it confirmed and its step.
void OnboardingWizardViewModel::loadInitialAnswers()
{
    const JobPreferences &p = m_store.preferences();
    m_wantedJobFunctions = toSet(p.wantedJobFunctions);
    m_modalitySelection = OnboardingModalitySelection::fromPersistedModality(p.jobModality);
    m_internshipLevels = toSet(p.internshipLevels);
    m_locationFilter = p.locationFilter();
    m_needsSponsorship = p.needsSponsorship;
    m_notificationFrequency = p.notificationFrequency;
    m_notificationsFavoritesOnly = p.notificationsFavoritesOnly;
    m_favoritesDailyDigest = p.favoritesDailyDigest;
    // Loaded feature flags are taken as a sign that the first account sync is over. Otherwise
    // accountSynced() sets this later.
    m_hasReconciledInitialAccountSync = m_store.featureFlagsLoaded() || m_deps.isUnitTestHost;

    // Only the wizard's own answers are restored here. Company and experience state go into the
    // store in applyRestoredDraftToAppStateIfNeeded(), once the wizard starts.
    const std::optional<OnboardingWizardDraft> draft = m_store.makeOnboardingWizardDraftStore().load();
    m_hasAccountBoundDraft = draft && draft->accountId;
    if (!m_deps.isUnitTestHost && draft && m_store.ownsOnboardingDraft(*draft) && draft->formStep())
        restoreAnswers(*draft);
}

// Copies a value only if the draft marks it confirmed, so the others keep what the saved
// preferences gave. The flags themselves are copied either way, which means a restore can also
// take a confirmation back.
void OnboardingWizardViewModel::restoreAnswers(const OnboardingWizardDraft &draft)
{
    if (draft.rolesSelectionConfirmed)
        m_wantedJobFunctions = toSet(draft.wantedJobFunctions);
    if (draft.modalitySelectionConfirmed) {
        m_modalitySelection = {draft.includesFullTime, draft.includesInternships};
        m_internshipLevels = toSet(draft.internshipLevels);
    }
    if (draft.locationSelectionConfirmed) {
        // A name that is no longer recognised leaves the current filter in place.
        if (const auto filter = LocationFilters::fromRawValue(draft.locationFilterRawValue))
            m_locationFilter = *filter;
    }
    if (draft.workAuthorizationSelectionConfirmed)
        m_needsSponsorship = draft.needsSponsorship;
    if (draft.notificationSelectionConfirmed) {
        m_notificationFrequency = draft.notificationFrequency;
        m_notificationsFavoritesOnly = draft.notificationsFavoritesOnly;
        m_favoritesDailyDigest = draft.favoritesDailyDigest;
    }
    m_rolesSelectionConfirmed = draft.rolesSelectionConfirmed;
    m_modalitySelectionConfirmed = draft.modalitySelectionConfirmed;
    m_locationSelectionConfirmed = draft.locationSelectionConfirmed;
    m_workAuthorizationSelectionConfirmed = draft.workAuthorizationSelectionConfirmed;
    m_notificationSelectionConfirmed = draft.notificationSelectionConfirmed;
    m_companySelectionInitialized = draft.companySelectionInitialized;
    // Reset first, so a draft without an experience answer also removes one held from before.
    m_experienceAnswer.reset();
    if (draft.experienceSelectionConfirmed)
        m_experienceAnswer = ExperienceAnswer{draft.candidateExperienceYears, draft.experienceFilterVersion,
                                              draft.experienceFilterActive};
    // Drafts belong to the form flow, so restoring one commits the wizard to it. The step is
    // assigned without setCurrentStep(), and a caller that needs the step-change handling has to
    // trigger it.
    m_useFormFlow = true;
    m_currentStep = draft.formStep().value_or(OnboardingStep::Roles);
}

void OnboardingWizardViewModel::start()
{
    if (m_started)
        return;
    // Set before the rest because handleCurrentStepChange() and persistDraft() depend on it:
    // without it a step moved by the restore would be neither handled nor saved.
    m_started = true;
    applyRestoredDraftToAppStateIfNeeded();
    syncCurrentStepWithFlow();
    // Taken after the restore and before connecting, so the first preferencesChanged is compared
    // with the state the wizard started from.
    m_lastFingerprint = draftPersistFingerprint();
    connectStore();
    settle();
}

void OnboardingWizardViewModel::stop()
{
    if (!m_started)
        return;
    // Must come before the cancellations below: wizardBodyHidden() hands an unfinished completion
    // to the durable copy only while m_isSaving is still true.
    if (m_bodyShown)
        wizardBodyHidden();
    // Off screen nothing of the wizard runs on.
    m_gateTask.cancel();
    m_reconciliationTask.cancel();
    m_completionTask.cancel();
    m_isSaving = false;
    stopExperienceStep();
    // Gone because the account is onboarded: the draft has served, also when the completion
    // that did it still runs (one that met a conflict retries after the wizard is gone) or
    // was taken from the durable copy just now.
    if (m_store.isOnboarded() == std::optional(true))
        clearOnboardingDraft();
    for (const QMetaObject::Connection &connection : std::as_const(m_storeConnections))
        disconnect(connection);
    m_storeConnections.clear();
    m_started = false;
    // Forgetting the last gate state makes the first settle() after another start() show the gate
    // or the body again.
    m_lastGateShown.reset();
    emit changed();
}

// The observers react to changes only, never to the values present at start.
void OnboardingWizardViewModel::connectStore()
{
    AppState *store = &m_store;
    // The connections are kept so that stop() can remove exactly these. Starting again then
    // doesn't leave handlers connected twice.
    m_storeConnections = {
        connect(store, &AppState::featureFlagsLoadedChanged, this,
                [this] {
                    // The step is brought in line with the new flags before the draft is written,
                    // so the draft doesn't record a step that the flow no longer has.
                    syncCurrentStepWithFlow();
                    persistDraft();
                    settle();
                }),
        connect(store, &AppState::accountSyncRevisionChanged, this, &OnboardingWizardViewModel::accountSynced),
        connect(store, &AppState::onboardingSelectedCompaniesChanged, this, [this] { persistDraft(); }),
        connect(store, &AppState::onboardingFavoritedCompanyIdsChanged, this, [this] { persistDraft(); }),
        connect(store, &AppState::onboardingDreamCompanyNamesChanged, this, [this] { persistDraft(); }),
        connect(store, &AppState::preferencesChanged, this,
                [this] {
                    // preferencesChanged can also come from changes that don't matter to the
                    // draft. Only a different fingerprint causes a write, while settle() runs
                    // either way because the step list may depend on the preferences.
                    const QString fingerprint = draftPersistFingerprint();
                    if (fingerprint != m_lastFingerprint) {
                        m_lastFingerprint = fingerprint;
                        persistDraft();
                    }
                    settle();
                }),
        connect(store, &AppState::voiceV3EnabledChanged, this, &OnboardingWizardViewModel::settle),
        connect(store, &AppState::candidateExperienceFilterAvailableChanged, this, &OnboardingWizardViewModel::settle),
        connect(store, &AppState::isOnboardedChanged, this, &OnboardingWizardViewModel::settle),
    };
}

// Re-evaluates the gate after every change: the gate coming up hides the wizard body and
// starts a fresh fallback timer; the gate going away shows the body.
void OnboardingWizardViewModel::settle()
{
    if (m_started) {
        const bool gate = showsFlagGate();
        // m_lastGateShown is optional and empty after start, so it differs from both true and
        // false and the first pass acts in either case.
        if (m_lastGateShown != gate) {
            // Stored before acting, so a settle() reached from the calls below doesn't perform the
            // same switch twice.
            m_lastGateShown = gate;
            if (gate) {
                if (m_bodyShown)
                    wizardBodyHidden();
                flagGateShown();
            } else {
                m_gateTask.cancel();
                wizardBodyShown();
            }
        }
    }
    emit changed();
}

// --- the flag gate ---

bool OnboardingWizardViewModel::showsFlagGate() const
{
    // A draft bound to an account can hold the gate up until the owner is known. The timeout is
    // not part of this test, so an expired timer alone doesn't lift it.
    if (Policy::shouldDeferOnboardingDraftForOwnership(m_hasAccountBoundDraft, m_store.onboardingDraftOwnerAccountId()))
        return true;
    // Until the form flow is chosen, the gate waits for the flags or the timeout, because the
    // flags decide between voice and form. On the form flow only the policy for the experience
    // step can still hold it up.
    if (!m_useFormFlow)
        return !m_flagLoadTimedOut && !m_store.featureFlagsLoaded();
    return Policy::shouldDeferGatedExperienceStep(m_currentStep, m_modalitySelection.includesFullTime,
                                                  m_modalitySelectionConfirmed, m_hasReconciledInitialAccountSync,
                                                  m_store.featureFlagsLoaded(), m_flagLoadTimedOut);
}

void OnboardingWizardViewModel::flagGateShown()
{
    m_gateTask.start([self = QPointer(this), clock = m_deps.clock](CancellationToken token) {
        return runFlagGateFallback(self, clock, std::move(token));
    });
}

QCoro::Task<> OnboardingWizardViewModel::runFlagGateFallback(QPointer<OnboardingWizardViewModel> self, Clock *clock,
                                                              CancellationToken token)
{
    auto pause = clock->sleep(std::chrono::seconds(flagGateFallbackSeconds), token);
    const bool slept = co_await pause;
    // The gate may have gone during the sleep, so it is tested again. self has to be tested before
    // that call.
    if (!slept || token.isCancelled() || !self || !self->showsFlagGate())
        co_return;
    self->flagGateExpired();
}

void OnboardingWizardViewModel::flagGateExpired()
{
    // Sent before the flow changes, so the event carries the step sequence that was in force while
    // waiting.
    AnalyticsService::shared().track(
        QStringLiteral("onboarding_flag_load_timeout_fallback"),
        m_store.onboardingAnalyticsProperties(OnboardingStep::Roles, activeStepSequence()));
    m_flagLoadTimedOut = true;
    // Only a wizard that hasn't chosen a flow is sent to the first form step. One restored from a
    // draft is already on the form flow and keeps its place, subject to the sync below.
    if (!m_useFormFlow) {
        m_useFormFlow = true;
        setCurrentStep(OnboardingStep::Roles);
    }
    syncCurrentStepWithFlow();
    persistDraft();
    settle();
}

void OnboardingWizardViewModel::wizardBodyShown()
{
    m_bodyShown = true;
    // Flags may have arrived while the gate covered the body. The step is settled first so that
    // the started event reports the one really displayed.
    syncCurrentStepWithFlow();
    trackOnboardingStartedIfNeeded();
}

// Leaving while a completion is saving hands it to the store's durable copy.
void OnboardingWizardViewModel::wizardBodyHidden()
{
    m_bodyShown = false;
    m_reconciliationTask.cancel();
    // Has to be asked before m_isSaving is cleared below, otherwise a running completion would be
    // cancelled with nothing to carry it on.
    if (m_isSaving)
        m_store.activateDurableOnboardingCompletionFallbackIfAvailable();
    m_completionTask.cancel();
    m_isSaving = false;
}

void OnboardingWizardViewModel::trackOnboardingStartedIfNeeded()
{
    if (m_didTrackStarted)
        return;
    // stop() doesn't reset this flag, so showing the same wizard object again sends no second
    // event.
    m_didTrackStarted = true;
    const QList<OnboardingStep> steps = activeStepSequence();
    AnalyticsService::shared().track(QStringLiteral("onboarding_started"),
                                     m_store.onboardingAnalyticsProperties(displayedStep(), steps));
}

// --- flow and step sequence ---

bool OnboardingWizardViewModel::voiceFlowAvailable() const
{
    // Choosing the form flow wins over the feature flag, so a wizard that has gone over to the
    // form doesn't return to voice when the flag turns on late.
    return !m_useFormFlow && m_store.voiceV3Enabled();
}

bool OnboardingWizardViewModel::experienceFilterAvailable() const
{
    // Follows the store until latchExperienceGateAndSyncAnalyticsFlow() fixes the value, after
    // which a change in the store no longer adds or removes the experience step.
    return m_latchedExperienceFilterAvailable.value_or(m_store.candidateExperienceFilterAvailable());
}

QList<OnboardingStep> OnboardingWizardViewModel::activeStepSequence() const
{
    // The voice flow takes the modality from the store's preferences. The form uses the wizard's
    // own selection, so a toggle can change the step list before anything is saved.
    if (voiceFlowAvailable())
        return OnboardingSteps::steps(OnboardingAnalyticsFlow::Voice, experienceFilterAvailable(),
                                      m_store.preferences().jobModality);
    return OnboardingSteps::steps(OnboardingAnalyticsFlow::Form, experienceFilterAvailable(),
                                  m_modalitySelection.persistedModality());
}

QStringList OnboardingWizardViewModel::activeStepNames() const
{
    QStringList out;
    for (OnboardingStep step : activeStepSequence())
        out.append(OnboardingSteps::rawValue(step));
    return out;
}

int OnboardingWizardViewModel::position() const
{
    // indexOf() returns -1 for a step outside the list, which becomes 0, so the first step is
    // displayed. goBack() uses the raw index instead and stays put in that case.
    return std::max<int>(0, int(activeStepSequence().indexOf(m_currentStep)));
}

OnboardingStep OnboardingWizardViewModel::displayedStep() const
{
    const QList<OnboardingStep> steps = activeStepSequence();
    // The list can be empty, and at(0) on an empty list would be out of range.
    if (steps.isEmpty())
        return OnboardingStep::Roles;
    return steps.at(position());
}

bool OnboardingWizardViewModel::showsBackButton() const
{
    return activeStepSequence().indexOf(m_currentStep) >= 1;
}

void OnboardingWizardViewModel::latchExperienceGateAndSyncAnalyticsFlow()
{
    // Latched only once the flags are loaded, and only the first time, so a default read before
    // loading is never frozen in.
    if (m_store.featureFlagsLoaded() && !m_latchedExperienceFilterAvailable)
        m_latchedExperienceFilterAvailable = m_store.candidateExperienceFilterAvailable();
    // Loaded flags without voice commit the wizard to the form, even if the voice flag is turned
    // on later.
    if (m_store.featureFlagsLoaded() && !m_store.voiceV3Enabled())
        m_useFormFlow = true;
    m_store.setOnboardingAnalyticsFlow(voiceFlowAvailable() ? OnboardingAnalyticsFlow::Voice
                                                            : OnboardingAnalyticsFlow::Form);
}

// Moves the current step to one that fits the flow. Run it after a change to the flags, the flow
// or the synced answers, since the step list is derived from them.
void OnboardingWizardViewModel::syncCurrentStepWithFlow()
{
    latchExperienceGateAndSyncAnalyticsFlow();
    const QList<OnboardingStep> steps = activeStepSequence();
    if (voiceFlowAvailable()) {
        // In the voice flow a step that is still in the list is kept, so a sync after the
        // interview doesn't throw the user back to the intro.
        if (!steps.contains(m_currentStep))
            setCurrentStep(steps.isEmpty() ? OnboardingStep::VoiceIntro : steps.constFirst());
        return;
    }
    // The voice intro has no place in the form flow, so leaving the voice flow there starts the
    // form at its first question.
    if (m_currentStep == OnboardingStep::VoiceIntro) {
        setCurrentStep(OnboardingStep::Roles);
        return;
    }
    // Two policies in sequence: the inner one fits the step to the current list, the outer one may
    // change that result depending on whether the modality is confirmed and the account synced.
    const OnboardingStep target = Policy::stepAfterModalityReconciliation(
        Policy::resolvedRestoredStep(m_currentStep, steps, m_modalitySelection.includesFullTime,
                                     m_store.featureFlagsLoaded(), m_flagLoadTimedOut),
        m_modalitySelectionConfirmed, m_hasReconciledInitialAccountSync, m_flagLoadTimedOut);
    setCurrentStep(target);
}

void OnboardingWizardViewModel::setCurrentStep(OnboardingStep step)
{
    // An unchanged step returns early, so repeated syncs neither restart the company check nor
    // rewrite the draft.
    if (step == m_currentStep)
        return;
    m_currentStep = step;
    if (m_started)
        handleCurrentStepChange(step);
}

// --- navigation ---

bool OnboardingWizardViewModel::canContinue() const
{
    // Judged by the displayed step, which can differ from m_currentStep when that is not in the
    // list. Only roles and modality demand an answer before moving on.
    switch (displayedStep()) {
    case OnboardingStep::Roles:
        return !m_wantedJobFunctions.isEmpty();
    case OnboardingStep::Modality:
        return m_modalitySelection.hasSelection();
    default:
        return true;
    }
}

void OnboardingWizardViewModel::trackStepEvent(const QString &event, OnboardingStep step, const QVariantMap &extra)
{
    AnalyticsService::shared().track(event, m_store.onboardingAnalyticsProperties(step, activeStepSequence(), extra));
}

void OnboardingWizardViewModel::goForward()
{
    if (m_isSaving)
        return;
    m_completionError.clear();
    const QList<OnboardingStep> steps = activeStepSequence();
    const OnboardingStep step = displayedStep();
    // Moving on confirms what is shown, even values the user left as preselected. Without this the
    // snapshot would leave them out.
    markSelectionConfirmed(step);
    trackStepEvent(QStringLiteral("onboarding_step_completed"), step);
    // Levels picked earlier stay in the wizard when internships are switched off, but they are not
    // reported as part of the answer.
    const QSet<QString> levels = m_modalitySelection.includesInternships ? m_internshipLevels : QSet<QString>();
    if (const auto event = selectionTelemetryEvent(step, m_wantedJobFunctions, m_modalitySelection.persistedModality(),
                                                   levels, m_locationFilter, m_needsSponsorship))
        trackStepEvent(event->name, step, event->properties);
    // With six steps, index 4 moves to index 5, while index 5 gives 6 >= 6 and finishes. A refused
    // finish leaves the step where it is, and settle() then publishes the message.
    const int index = position();
    if (index + 1 >= steps.size())
        finishOnboarding();
    else
        moveTo(steps.at(index + 1), true);
    settle();
}

void OnboardingWizardViewModel::goBack()
{
    if (m_isSaving)
        return;
    // Leaving has to wait while the favourite-companies step reports itself busy.
    if (displayedStep() == OnboardingStep::FavoriteCompanies && m_isFavoriteCompanyStepBusy)
        return;
    const QList<OnboardingStep> steps = activeStepSequence();
    // At index 0 or -1 there is nothing to go back to and the step stays.
    const qsizetype index = steps.indexOf(m_currentStep);
    if (index >= 1)
        moveTo(steps.at(index - 1), false);
    settle();
}

void OnboardingWizardViewModel::moveTo(OnboardingStep step, bool forward)
{
    m_goingForward = forward;
    setCurrentStep(step);
}

void OnboardingWizardViewModel::markSelectionConfirmed(OnboardingStep step)
{
    // Alerts and experience are absent on purpose of their own flags: the alert setters confirm
    // the former and chooseExperience() records the latter, so merely passing those steps confirms
    // nothing.
    switch (step) {
    case OnboardingStep::Roles:
        m_rolesSelectionConfirmed = true;
        break;
    case OnboardingStep::Modality:
        m_modalitySelectionConfirmed = true;
        break;
    case OnboardingStep::Location:
        m_locationSelectionConfirmed = true;
        break;
    case OnboardingStep::WorkAuthorization:
        m_workAuthorizationSelectionConfirmed = true;
        break;
    default:
        break;
    }
}

void OnboardingWizardViewModel::voiceToTap()
{
    trackStepEvent(QStringLiteral("onboarding_voice_to_tap"), OnboardingStep::VoiceIntro);
    // The flow flags change before the move, because the step list and the draft policy read them.
    // Left on, the voice flag would let the wizard finish without the form's conditions.
    m_completedViaVoice = false;
    m_useFormFlow = true;
    m_completionError.clear();
    moveTo(OnboardingStep::Roles, true);
    syncCurrentStepWithFlow();
    persistDraft();
    settle();
}

void OnboardingWizardViewModel::voiceCompleted(bool autoAppliedSummary)
{
    // From here on finishOnboarding() takes the voice path and the draft policy is told that the
    // interview is complete.
    m_completedViaVoice = true;
    m_completionError.clear();
    trackStepEvent(QStringLiteral("onboarding_voice_completed"), OnboardingStep::VoiceIntro,
                   {{QStringLiteral("auto_applied_summary"), autoAppliedSummary}});
    const QList<OnboardingStep> steps = activeStepSequence();
    const qsizetype index = steps.indexOf(OnboardingStep::VoiceIntro);
    // With the intro at index 0 of three steps the wizard goes to index 1. If the intro is missing
    // from the list or is the last entry, the resume step is used instead.
    if (index >= 0 && index + 1 < steps.size())
        moveTo(steps.at(index + 1), true);
    else
        setCurrentStep(OnboardingStep::ResumeUpload);
    settle();
}

void OnboardingWizardViewModel::advanceFromResume()
{
    // A late call from a resume step that is no longer displayed would otherwise advance whichever
    // step has taken its place.
    if (displayedStep() != OnboardingStep::ResumeUpload)
        return;
    goForward();
    // Refused at once (the last step, its finish not ready): the step's button tries again.
    releaseResumeAdvanceIfStillThere();
}

// The resume step advances once per visit; a finish from it that did not go through leaves
// the user on it, free to press again, as the message asks.
void OnboardingWizardViewModel::releaseResumeAdvanceIfStillThere()
{
    // While a save runs the step stays locked; the completion coroutine calls here again once
    // m_isSaving is cleared. The null test covers calls made before the resume step exists.
    if (!m_isSaving && m_resumeStep && displayedStep() == OnboardingStep::ResumeUpload)
        m_resumeStep->advanceDidNotLeave();
}

int OnboardingWizardViewModel::stepAppeared(const QString &step)
{
    const std::optional<OnboardingStep> shown = OnboardingSteps::fromRawValue(step);
    if (!shown)
        return 0;
    // Only the experience step's tasks belong to the wizard, so only its visits are counted.
    const bool experience = *shown == OnboardingStep::ExperienceRange;
    // The page must hand this number back to stepDisappeared(), which uses it to tell the latest
    // visit from an older one. Other steps and unknown names get 0.
    const int visit = experience ? m_experienceVisits.begin() : 0;
    if (!m_started)
        return visit;
    m_store.trackOnboardingStepViewed(*shown);
    if (experience)
        startExperienceStep();
    return visit;
}

// The experience step's page that goes may be one a quick back and forth has already
// replaced: its leave belongs to a visit that is over and leaves the new one's tasks alone.
void OnboardingWizardViewModel::stepDisappeared(const QString &step, int visit)
{
    // An unknown name gives an empty optional, which equals no step, so it stops nothing.
    if (OnboardingSteps::fromRawValue(step) == OnboardingStep::ExperienceRange && m_experienceVisits.isLatest(visit))
        stopExperienceStep();
}

// Works from its arguments alone and returns nullopt where a step has no selection event, or when
// the modality step has nothing selected.
std::optional<OnboardingWizardViewModel::SelectionEvent> OnboardingWizardViewModel::selectionTelemetryEvent(
    OnboardingStep step, const QSet<QString> &wantedJobFunctions, std::optional<JobModality> jobModality,
    const QSet<QString> &internshipLevels, LocationFilter locationFilter, bool needsSponsorship)
{
    switch (step) {
    case OnboardingStep::Roles: {
        const QStringList roles = sorted(wantedJobFunctions);
        return SelectionEvent{QStringLiteral("onboarding_roles_selected"),
                              {{QStringLiteral("roles"), roles}, {QStringLiteral("count"), roles.size()}}};
    }
    case OnboardingStep::Modality: {
        if (!jobModality)
            return std::nullopt;
        // The levels are sent as one string, sorted and joined by commas, and as an empty string
        // when the modality excludes internships.
        const QString levels =
            JobModalities::includesInternships(*jobModality) ? sorted(internshipLevels).join(u',') : QString();
        return SelectionEvent{QStringLiteral("onboarding_modality_selected"),
                              {{QStringLiteral("modality"), JobModalities::rawValue(*jobModality)},
                               {QStringLiteral("internship_levels"), levels}}};
    }
    case OnboardingStep::Location:
        return SelectionEvent{QStringLiteral("onboarding_location_selected"),
                              {{QStringLiteral("location"), LocationFilters::rawValue(locationFilter)}}};
    case OnboardingStep::WorkAuthorization:
        return SelectionEvent{QStringLiteral("onboarding_work_auth_selected"),
                              {{QStringLiteral("needs_sponsorship"), needsSponsorship}}};
    default:
        return std::nullopt;
    }
}

// --- answers ---

void OnboardingWizardViewModel::answersChanged()
{
    persistDraft();
    settle();
}

// A write through a step confirms its answer even when the value stays the same.
template<typename T>
void OnboardingWizardViewModel::confirmAnswer(T &field, const T &value, bool &confirmed)
{
    // Set before answersChanged(), because persistDraft() writes this flag along with the value.
    confirmed = true;
    // Compared before the assignment overwrites the old value. An equal value leads only to
    // settle(), so confirming it doesn't rewrite the draft by itself.
    const bool differs = !(field == value);
    field = value;
    if (differs)
        answersChanged();
    else
        settle();
}

void OnboardingWizardViewModel::setWantedJobFunctions(const QSet<QString> &functions)
{
    confirmAnswer(m_wantedJobFunctions, functions, m_rolesSelectionConfirmed);
}

void OnboardingWizardViewModel::setModalitySelection(const OnboardingModalitySelection &selection)
{
    confirmAnswer(m_modalitySelection, selection, m_modalitySelectionConfirmed);
}

void OnboardingWizardViewModel::setInternshipLevels(const QSet<QString> &levels)
{
    // The levels are part of the modality step, so changing them confirms the modality as well.
    confirmAnswer(m_internshipLevels, levels, m_modalitySelectionConfirmed);
}

void OnboardingWizardViewModel::setLocationFilter(LocationFilter filter)
{
    confirmAnswer(m_locationFilter, filter, m_locationSelectionConfirmed);
}

void OnboardingWizardViewModel::setNeedsSponsorship(bool value)
{
    confirmAnswer(m_needsSponsorship, value, m_workAuthorizationSelectionConfirmed);
}

void OnboardingWizardViewModel::setNotificationFrequency(const QString &value)
{
    confirmAnswer(m_notificationFrequency, value, m_notificationSelectionConfirmed);
}

void OnboardingWizardViewModel::setNotificationsFavoritesOnly(bool value)
{
    confirmAnswer(m_notificationsFavoritesOnly, value, m_notificationSelectionConfirmed);
}

void OnboardingWizardViewModel::setFavoritesDailyDigest(bool value)
{
    confirmAnswer(m_favoritesDailyDigest, value, m_notificationSelectionConfirmed);
}

void OnboardingWizardViewModel::resetNotificationSelectionForSession(const QString &frequency, bool favoritesOnly,
                                                                     bool dailyDigest)
{
    m_notificationFrequency = frequency;
    m_notificationsFavoritesOnly = favoritesOnly;
    m_favoritesDailyDigest = dailyDigest;
    // The values come from the session rather than the user, so the form snapshot must not treat
    // them as an answer. The draft is rewritten even when the values are unchanged, because the
    // flag may have been true.
    m_notificationSelectionConfirmed = false;
    answersChanged();
}

void OnboardingWizardViewModel::skipNotifications()
{
    // goForward() doesn't confirm the alerts step, so this stays false through to the finish.
    m_notificationSelectionConfirmed = false;
    goForward();
}

void OnboardingWizardViewModel::toggleJobFunction(const QString &function)
{
    // Works on a copy so that confirmAnswer() can still compare with the old set. remove() returns
    // false when the function wasn't selected, which is the case where it is added.
    QSet<QString> next = m_wantedJobFunctions;
    if (!next.remove(function))
        next.insert(function);
    setWantedJobFunctions(next);
}

void OnboardingWizardViewModel::toggleFullTime()
{
    // Toggled on a copy for the same reason: changing the member directly would make the
    // comparison find no difference and skip the draft.
    OnboardingModalitySelection next = m_modalitySelection;
    next.toggle(JobModality::FullTime);
    setModalitySelection(next);
}

void OnboardingWizardViewModel::toggleInternships()
{
    OnboardingModalitySelection next = m_modalitySelection;
    next.toggle(JobModality::Internship);
    setModalitySelection(next);
}

void OnboardingWizardViewModel::toggleInternshipLevel(const QString &level)
{
    QSet<QString> next = m_internshipLevels;
    if (!next.remove(level))
        next.insert(level);
    setInternshipLevels(next);
}

QStringList OnboardingWizardViewModel::wantedJobFunctionList() const
{
    return sorted(m_wantedJobFunctions);
}

void OnboardingWizardViewModel::setWantedJobFunctionList(const QStringList &functions)
{
    // Order and duplicates in the incoming list are lost in the set, so the same roles in another
    // order count as no change.
    setWantedJobFunctions(toSet(functions));
}

QStringList OnboardingWizardViewModel::internshipLevelList() const
{
    return sorted(m_internshipLevels);
}

void OnboardingWizardViewModel::setInternshipLevelList(const QStringList &levels)
{
    setInternshipLevels(toSet(levels));
}

QString OnboardingWizardViewModel::locationFilterName() const
{
    return LocationFilters::rawValue(m_locationFilter);
}

void OnboardingWizardViewModel::setLocationFilterName(const QString &raw)
{
    // An unrecognised name changes nothing and leaves the location unconfirmed.
    if (const auto filter = LocationFilters::fromRawValue(raw))
        setLocationFilter(*filter);
}

void OnboardingWizardViewModel::setFavoriteCompanyStepBusy(bool busy)
{
    if (busy == m_isFavoriteCompanyStepBusy)
        return;
    m_isFavoriteCompanyStepBusy = busy;
    settle();
}

void OnboardingWizardViewModel::markCompanySelectionInitialized()
{
    // The mark is saved in the draft, so the step can see after a restore that its first selection
    // has already been made.
    m_companySelectionInitialized = true;
    persistDraft();
    settle();
}

void OnboardingWizardViewModel::authoritativeFavoritesLoaded()
{
    // The step has loaded the favourites from its own request, so restored picks no longer wait
    // for the background check or hold up the finish.
    m_restoredCompanyIds.clear();
    settle();
}

void OnboardingWizardViewModel::favoriteIntentChanged()
{
    persistDraft();
}

// --- the snapshot ---

JobPreferences OnboardingWizardViewModel::preferenceSnapshot() const
{
    // Starts from the store's preferences and overlays only what was confirmed, so untouched
    // answers keep their saved values. The wizard and its step models share this one merge.
    JobPreferences p = m_store.preferences();
    // Keeps the older yes/no fields in line with the role list. A list holding only "operations",
    // for example, sets wantsStrategyOps and clears wantsPM and wantsPartnerships.
    const auto applyLegacyFlags = [&p](const QStringList &functions) {
        const QSet<QString> chosen = toSet(functions);
        p.wantsPM = chosen.contains(QStringLiteral("product"));
        p.wantsStrategyOps = chosen.contains(QStringLiteral("strategy")) || chosen.contains(QStringLiteral("operations"));
        p.wantsPartnerships = chosen.contains(QStringLiteral("partnerships"));
    };
    // After an interview the store's preferences already hold the other answers, so the form's are
    // left out. The alert values are taken even if unconfirmed.
    if (m_completedViaVoice) {
        p.notificationFrequency = m_notificationFrequency;
        p.notificationsFavoritesOnly = m_notificationsFavoritesOnly;
        p.favoritesDailyDigest = m_favoritesDailyDigest;
        applyLegacyFlags(JobPreferences::canonicalJobFunctions(p.wantedJobFunctions));
        return p;
    }
    if (m_rolesSelectionConfirmed) {
        QStringList functions;
        // Walking the known functions gives the saved list a fixed order and drops names in the
        // set that no longer match one.
        for (JobFunction function : JobFunctions::allCases()) {
            if (m_wantedJobFunctions.contains(JobFunctions::rawValue(function)))
                functions.append(JobFunctions::rawValue(function));
        }
        p.wantedJobFunctions = functions;
        applyLegacyFlags(functions);
    }
    if (m_modalitySelectionConfirmed) {
        // An empty selection has no modality to save, so the stored one stays.
        p.jobModality = m_modalitySelection.persistedModality().value_or(p.jobModality);
        QStringList levels;
        if (m_modalitySelection.includesInternships) {
            for (InternshipLevel level : InternshipLevels::allCases()) {
                if (m_internshipLevels.contains(InternshipLevels::rawValue(level)))
                    levels.append(InternshipLevels::rawValue(level));
            }
        }
        // Without internships the saved levels are emptied and not marked as explicitly set,
        // although the wizard still remembers the picks in case internships are switched on again.
        p.internshipLevels = levels;
        p.internshipLevelsExplicitlySet = m_modalitySelection.includesInternships;
    }
    if (m_locationSelectionConfirmed)
        p.setLocationFilter(m_locationFilter);
    if (m_workAuthorizationSelectionConfirmed)
        p.needsSponsorship = m_needsSponsorship;
    if (m_notificationSelectionConfirmed) {
        p.notificationFrequency = m_notificationFrequency;
        p.notificationsFavoritesOnly = m_notificationsFavoritesOnly;
        p.favoritesDailyDigest = m_favoritesDailyDigest;
    }
    return p;
}

QString OnboardingWizardViewModel::draftPersistFingerprint() const
{
    // Also covers two wizard facts outside the preferences, so that setting either one makes the
    // fingerprint differ at the next preferencesChanged.
    return Policy::draftPersistFingerprint(m_store.preferences(), m_companySelectionInitialized,
                                           m_experienceAnswer.has_value());
}

bool OnboardingWizardViewModel::isOnboardedKnownTrue() const
{
    // The store's value is optional, and an unknown state reads as false here.
    return m_store.isOnboarded() == true;
}

QVariantList OnboardingWizardViewModel::roleFamilies() const
{
    QVariantList out;
    // "raw" is the name stored in the answer set and expected by toggleJobFunction(). The title is
    // for display only.
    for (JobFunction function : JobFunctions::allCases())
        out.append(QVariantMap{{QStringLiteral("raw"), JobFunctions::rawValue(function)},
                               {QStringLiteral("title"), JobFunctions::displayName(function)},
                               {QStringLiteral("icon"), JobFunctions::icon(function)},
                               {QStringLiteral("color"), JobFunctions::color(function)}});
    return out;
}

QVariantList OnboardingWizardViewModel::internshipLevelChoices() const
{
    QVariantList out;
    // The "raw" value is what toggleInternshipLevel() takes. The order is that of allCases(), the
    // same in which preferenceSnapshot() saves the levels.
    for (InternshipLevel level : InternshipLevels::allCases())
        out.append(QVariantMap{{QStringLiteral("raw"), InternshipLevels::rawValue(level)},
                               {QStringLiteral("title"), InternshipLevels::displayName(level)}});
    return out;
}
