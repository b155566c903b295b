// Finishing the wizard (the form and the voice path) and the experience step's tasks.
#include "shell/OnboardingWizardViewModel.h"

#include "onboarding/CandidateExperience.h"
#include "onboarding/OnboardingWizardDraftPolicy.h"
#include "resumes/ExperienceSuggestionLoader.h"
#include "state/AppState.h"
#include "analytics/AnalyticsService.h"
#include "preferences/PreferenceEndpoints.h"

namespace Policy = OnboardingWizardDraftPolicy;

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction. The lookup happens at the point of use,
// and the context given to translate() there must stay "OnboardingWizard" or no translation is
// found.
const char *const stillSyncing = QT_TRANSLATE_NOOP("OnboardingWizard",
    "Still syncing your account settings. Check your connection and try again.");
const char *const notificationsNotSaved = QT_TRANSLATE_NOOP("OnboardingWizard",
    "Could not save notification preferences. Check your connection and try again.");

} // namespace

// More than a query: a refusal sets m_completionError, and while restored company picks are still
// unchecked it also tries to start their check, so that a later press can succeed.
bool OnboardingWizardViewModel::canFinishOnboarding()
{
    // A voice completion skips the conditions on account sync and restored companies altogether.
    if (m_completedViaVoice)
        return true;
    if (Policy::canCompleteFormAfterNotificationStep(m_notificationSelectionConfirmed, m_hasReconciledInitialAccountSync,
                                                     m_restoredCompanyIds.isEmpty()))
        return true;
    // Passing nullopt keeps the pending ids as they are. The call starts nothing while the
    // favourite-companies step is current or when the policy declines another check at this sync
    // revision.
    if (!m_restoredCompanyIds.isEmpty())
        reconcileRestoredCompanyStateIfNeeded(std::nullopt);
    m_completionError = QCoreApplication::translate("OnboardingWizard", stillSyncing);
    return false;
}

void OnboardingWizardViewModel::finishOnboarding()
{
    // m_isSaving stops a second finish from starting beside the first. It stays set until the
    // completion coroutine ends, or until stop() or wizardBodyHidden() cancels the task, and it
    // also blocks goForward() and goBack().
    if (m_isSaving || !canFinishOnboarding())
        return;
    m_isSaving = true;
    m_completionError.clear();
    // What the bridge after it says of alerts: set up only when the alerts step's choice
    // goes with the completion.
    m_store.setHasChosenOnboardingAlerts(m_notificationSelectionConfirmed);
    // The snapshot and the session id are fixed before the request starts. Later edits therefore
    // don't change what is being saved, and a different session id afterwards shows that the
    // result belongs to a session that is over.
    const JobPreferences snapshot = preferenceSnapshot();
    const QString sessionId = m_store.onboardingSessionId();
    if (m_completedViaVoice) {
        m_completionTask.start([self = QPointer(this), snapshot, sessionId](CancellationToken token) {
            return runVoiceCompletion(self, snapshot, sessionId, std::move(token));
        });
    } else {
        // persistDraft() hands this flag to the policy that decides whether a draft may be
        // written. runFormCompletion() takes it back if the store refuses.
        m_completedViaForm = true;
        m_completionTask.start([self = QPointer(this), snapshot, sessionId](CancellationToken token) {
            return runFormCompletion(self, snapshot, sessionId, std::move(token));
        });
    }
}

// After a voice interview only the alert choices are the wizard's to save.
QCoro::Task<> OnboardingWizardViewModel::runVoiceCompletion(QPointer<OnboardingWizardViewModel> self,
                                                            JobPreferences snapshot, QString sessionId,
                                                            CancellationToken token)
{
    auto save = PreferenceEndpoints::updateNotificationPreferencesOnly(
        *self->m_deps.api, snapshot.notificationFrequency, snapshot.notificationsFavoritesOnly,
        snapshot.favoritesDailyDigest);
    const auto outcome = co_await save;
    // The wizard may have been destroyed during the wait, so self has to be tested before the
    // other arguments read through it. stop() and wizardBodyHidden() clear m_isSaving themselves
    // when they cancel, so this exit touches no state.
    if (!self || !Policy::shouldProcessCompletionResult(token.isCancelled(), sessionId, self->m_store.onboardingSessionId()))
        co_return;
    // The draft is cleared only on success. A failed save leaves it stored and puts up a message,
    // and the user can finish again.
    if (outcome) {
        self->m_store.completeOnboardingAfterVoice(snapshot);
        self->clearOnboardingDraft();
    } else {
        self->trackStepEvent(QStringLiteral("onboarding_voice_notification_sync_failed"), OnboardingStep::PushPermission,
                             {{QStringLiteral("error"), outcome.error().errorDescription()}});
        self->m_completionError = QCoreApplication::translate("OnboardingWizard", notificationsNotSaved);
    }
    // Ending the task from inside its own coroutine comes after the last cancellation test, so it
    // can't discard this result. m_isSaving must be false before
    // releaseResumeAdvanceIfStillThere(), which does nothing while it is set.
    self->m_completionTask.cancel();
    self->m_isSaving = false;
    self->releaseResumeAdvanceIfStillThere();
    self->settle();
}

QCoro::Task<> OnboardingWizardViewModel::runFormCompletion(QPointer<OnboardingWizardViewModel> self,
                                                           JobPreferences snapshot, QString sessionId,
                                                           CancellationToken token)
{
    auto complete = self->m_store.completeOnboardingAfterServerSync(
        snapshot, QList<std::chrono::nanoseconds>{std::chrono::nanoseconds(0)}, token);
    // The await gives no outcome to look at here. Whether it worked is read from the store's
    // isOnboarded() below.
    co_await complete;
    if (!self || !Policy::shouldProcessCompletionResult(token.isCancelled(), sessionId, self->m_store.onboardingSessionId()))
        co_return;
    // isOnboarded() is optional, so a state that is still unknown compares unequal to true and is
    // handled like a refusal.
    if (self->m_store.isOnboarded() == true) {
        self->clearOnboardingDraft();
    } else {
        // Refused by the store: keep the answers for another try.
        self->m_completedViaForm = false;
        // The form flag has to be dropped before this call, because persistDraft() passes it to
        // the policy that can forbid the write.
        self->persistDraft();
    }
    self->m_completionTask.cancel();
    self->m_isSaving = false;
    self->releaseResumeAdvanceIfStillThere();
    self->settle();
}

// --- the experience step ---

bool OnboardingWizardViewModel::experienceConfirmed() const
{
    // chooseExperience() writes version 1 also when no number of years was picked, so an explicit
    // "no years" counts as confirmed.
    return m_store.preferences().experienceFilterVersion >= 1;
}

QString OnboardingWizardViewModel::experienceSelectionText() const
{
    if (!experienceConfirmed())
        return tr("Choose years");
    return CandidateExperience::displayName(CandidateExperience::pickerYears(m_store.preferences().candidateExperienceYears));
}

// Empty while there is no suggestion, or once the confirmed choice equals it.
QString OnboardingWizardViewModel::experienceSuggestionText() const
{
    if (!m_resumeSuggestedYears)
        return {};
    // Both values go through pickerYears() before they are compared. The suggestion therefore
    // disappears once both map to the same picker choice, even if the raw years differ.
    const std::optional<int> suggestion = CandidateExperience::pickerYears(m_resumeSuggestedYears);
    if (experienceConfirmed()
        && CandidateExperience::pickerYears(m_store.preferences().candidateExperienceYears) == suggestion)
        return {};
    return tr("Use resume suggestion: %1").arg(CandidateExperience::displayName(suggestion));
}

bool OnboardingWizardViewModel::showsExperienceLegacyNotice() const
{
    const JobPreferences &p = m_store.preferences();
    // Saved ranges with a version of 0 or lower come from before a single number of years was
    // chosen. Any choice sets the version to 1 and so ends the notice.
    return !p.experienceRanges.isEmpty() && p.experienceFilterVersion <= 0;
}

QStringList OnboardingWizardViewModel::experienceChoiceTexts() const
{
    QStringList out;
    for (int years : CandidateExperience::selectableYears())
        out.append(CandidateExperience::displayName(years));
    return out;
}

void OnboardingWizardViewModel::chooseExperience(const QVariant &years)
{
    if (experienceBusy())
        return;
    // Both undefined and null from QML mean that no years are given. Null, for example, stores no
    // years with version 1 and the filter inactive, while a number that validated() keeps is
    // stored with version 1 and the filter active.
    const std::optional<int> picked = years.isValid() && !years.isNull() ? std::optional(years.toInt()) : std::nullopt;
    JobPreferences p = m_store.preferences();
    p.candidateExperienceYears = CandidateExperience::validated(picked);
    p.experienceFilterVersion = 1;
    p.experienceFilterActive = p.candidateExperienceYears.has_value();
    m_store.updatePreferences(p, false, true);
    // The answer is also held apart from the preferences so that the draft can carry it. A draft
    // written by a change signal during updatePreferences() would still hold the previous answer,
    // hence the persistDraft() after this assignment.
    m_experienceAnswer =
        ExperienceAnswer{p.candidateExperienceYears, p.experienceFilterVersion, p.experienceFilterActive};
    persistDraft();
    settle();
}

void OnboardingWizardViewModel::chooseSuggestedExperience()
{
    // Relies on pickerYears() returning a value whenever it is given one, since the result is
    // dereferenced directly.
    if (m_resumeSuggestedYears)
        chooseExperience(*CandidateExperience::pickerYears(m_resumeSuggestedYears));
}

void OnboardingWizardViewModel::dismissExperienceSaveError()
{
    m_showExperienceSaveError = false;
    settle();
}

void OnboardingWizardViewModel::startExperienceStep()
{
    // A visit whose page has not gone yet ends here, as if its page had gone before this one came.
    stopExperienceStep();
    m_suggestionTask.start([self = QPointer(this)](CancellationToken token) {
        return runExperienceSuggestion(self, std::move(token));
    });
}

// Clears m_experienceSaving itself because a cancelled runExperienceSave() returns before it
// reaches its own reset.
void OnboardingWizardViewModel::stopExperienceStep()
{
    m_suggestionTask.cancel();
    m_experienceSaveTask.cancel();
    m_experienceSaving = false;
}

QCoro::Task<> OnboardingWizardViewModel::runExperienceSuggestion(QPointer<OnboardingWizardViewModel> self,
                                                                 CancellationToken token)
{
    auto load = ResumeExperienceSuggestionLoader::load(
        ResumeExperienceSuggestionLoader::resumeProbe(*self->m_deps.api),
        ResumeExperienceSuggestionLoader::defaultMaxAttempts,
        ResumeExperienceSuggestionLoader::oneSecondWait(*self->m_deps.clock), token);
    const std::optional<int> years = co_await load;
    if (!self || token.isCancelled())
        co_return;
    // Stored even when the loader found nothing, so an older suggestion does not outlive a visit
    // that came up empty.
    self->m_resumeSuggestedYears = years;
    self->settle();
}

void OnboardingWizardViewModel::finishExperience()
{
    // Ignores a second press while a save runs. runExperienceSave() cancels its own task on the
    // paths where it ends by itself, which lets a later press start another.
    if (m_experienceSaveTask.isActive())
        return;
    m_experienceSaveTask.start([self = QPointer(this)](CancellationToken token) {
        return runExperienceSave(self, std::move(token));
    });
    settle();
}

// After a voice interview the server already holds the rest of the preferences, so the
// experience answer is written on its own before the wizard moves on.
QCoro::Task<> OnboardingWizardViewModel::runExperienceSave(QPointer<OnboardingWizardViewModel> self,
                                                           CancellationToken token)
{
    const JobPreferences p = self->m_store.preferences();
    // Without a confirmed answer, or beside another save, there is nothing to do. The task is
    // still cancelled so that finishExperience() doesn't find it active at the next press.
    if (p.experienceFilterVersion < 1 || self->m_experienceSaving || self->m_isSaving) {
        self->m_experienceSaveTask.cancel();
        co_return;
    }
    // On the form path no request is made here: the answer is already in the store's preferences
    // and goes out with the final snapshot.
    if (self->m_completedViaVoice) {
        self->m_experienceSaving = true;
        self->settle();
        auto save = PreferenceEndpoints::updateCandidateExperience(*self->m_deps.api, p.candidateExperienceYears);
        const auto outcome = co_await save;
        if (!self || token.isCancelled())
            co_return;
        self->m_experienceSaving = false;
        if (!outcome) {
            self->m_showExperienceSaveError = true;
            self->m_experienceSaveTask.cancel();
            self->settle();
            co_return;
        }
    }
    if (token.isCancelled())
        co_return;
    // Read again because the preferences may have changed during the request. An answer without
    // years is reported as -1.
    const JobPreferences now = self->m_store.preferences();
    self->m_store.trackOnboardingEvent(
        QStringLiteral("onboarding_experience_selected"), OnboardingStep::ExperienceRange,
        {{QStringLiteral("candidateExperienceYears"), now.candidateExperienceYears.value_or(-1)},
         {QStringLiteral("experienceFilterActive"), now.experienceFilterActive}});
    // The task is released before the step changes, so no save is still marked active when
    // goForward() runs.
    self->m_experienceSaveTask.cancel();
    self->goForward();
}
