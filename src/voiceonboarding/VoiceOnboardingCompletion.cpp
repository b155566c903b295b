/*
 * Carries the answers of a voice interview into the local preferences and to the server without
 * needing a screen. An abandoned flow is seeded locally first and then saved; a flow whose save
 * was already answered is only seeded, or its answers kept if that save failed. A failed save is
 * kept in the user defaults under its account, read back by the resend, and then dropped, counted
 * or reported lost. The two flags m_running and m_resending mark work in progress. An owner taken
 * before the waiting starts is checked after it, so that a late answer is not recorded for another
 * account.
 */
#include "voiceonboarding/VoiceOnboardingCompletion.h"

#include "core/UserDefaults.h"
#include "jobs/JobModality.h"
#include "net/APIClient.h"
#include "net/BasicResponse.h"
#include "onboarding/OnboardingStep.h"
#include "preferences/BrowseFilterState.h"
#include "state/AppState.h"
#include "state/OnboardingOwner.h"
#include "state/PendingNavigation.h"
#include "state/PendingVoiceCompletion.h"
#include "voice/VoiceCompanyNames.h"
#include "voice/VoicePreferenceEndpoints.h"
#include "voiceonboarding/VoiceDreamCompanies.h"
#include "voiceonboarding/VoiceFieldFill.h"


namespace {

// Used here just as the reported `timeout_ms`. The wait itself runs in the view model, which can't
// see this constant and reads its own, so the two values have to be changed together.
constexpr int summaryWaitMs = 8000;

// Works on a copy and overwrites what was answered. A missing answer leaves the saved value
// standing, except for the internship levels, which are rewritten each time.
JobPreferences seededPreferences(JobPreferences preferences, const VoiceOnboardingAnswers &answers)
{
    if (answers.wantedJobFunctions)
        preferences.wantedJobFunctions = JobPreferences::canonicalJobFunctions(*answers.wantedJobFunctions);
    // An empty location counts as no answer, so it can't wipe a saved filter.
    if (answers.locationFilter && !answers.locationFilter->isEmpty())
        preferences.setLocationFilterValue(*answers.locationFilter);
    if (answers.needsSponsorship)
        preferences.needsSponsorship = *answers.needsSponsorship;
    if (answers.jobModality) {
        // An unknown raw value keeps the earlier modality, and the internship check below then
        // judges by that one.
        if (const auto modality = JobModalities::fromRawValue(*answers.jobModality))
            preferences.jobModality = *modality;
    }
    // Tested on the merged modality, not on the answer: someone whose saved modality already
    // includes internships gets here without having mentioned them. Their levels then become an
    // empty list that still counts as explicitly set. Answered levels are sorted, so "b", "a" is
    // stored as "a", "b".
    if (JobModalities::includesInternships(preferences.jobModality)) {
        QStringList levels = answers.internshipLevels.value_or(QStringList{});
        levels.sort();
        preferences.internshipLevels = levels;
        preferences.internshipLevelsExplicitlySet = true;
    } else {
        // Without internships, levels left from an earlier choice must go, together with the mark
        // that they were chosen.
        preferences.internshipLevels.clear();
        preferences.internshipLevelsExplicitlySet = false;
    }
    return preferences;
}

} // namespace

VoiceOnboardingCompletion::VoiceOnboardingCompletion(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(dependencies)
{
}

VoiceOnboardingCompletion &VoiceOnboardingCompletion::shared()
{
    // Built on the first call and not deleted here, so it isn't torn down with other statics at
    // exit. `browseFilters` stays null, which makes the seeding look up the shared filters at the
    // time it runs.
    static VoiceOnboardingCompletion *instance = [] {
        Dependencies deps;
        deps.store = &AppState::shared();
        deps.api = &APIClient::shared();
        return new VoiceOnboardingCompletion(deps);
    }();
    return *instance;
}

void VoiceOnboardingCompletion::trackSummaryOutcome(AppState &store, const QString &outcome,
                                                    std::optional<qint64> sessionId, const QString &errorMessage)
{
    QVariantMap properties{{"outcome", outcome}, {"timeout_ms", summaryWaitMs}};
    // Keys without a value are left out, so an event lacking `voice_session_id` means that no
    // session id was known.
    if (sessionId)
        properties.insert(QStringLiteral("voice_session_id"), *sessionId);
    if (!errorMessage.isEmpty())
        properties.insert(QStringLiteral("error"), errorMessage);
    store.trackOnboardingEvent(QStringLiteral("onboarding_voice_summary_fetch_finished"), OnboardingStep::VoiceIntro,
                               properties);
}

// The parameters are taken by value because the coroutine may outlive the caller's variables. A
// QCoro task starts running at once, so names, preferences and filters are written before the
// caller gets the task back; the wait concerns the companies alone.
QCoro::Task<> VoiceOnboardingCompletion::seedLocalPreferences(VoiceOnboardingAnswers answers, QStringList dreamCompanies)
{
    QPointer<VoiceOnboardingCompletion> self = this;
    AppState &store = *m_deps.store;
    const QStringList names = VoiceCompanyNames::normalizedDreamCompanyNames(dreamCompanies);
    store.setOnboardingDreamCompanyNames(names);
    const JobPreferences updated = seededPreferences(store.preferences(), answers);
    store.setPreferences(updated);
    BrowseFilterState &filters = m_deps.browseFilters ? *m_deps.browseFilters : BrowseFilterState::shared();
    filters.seedFromPreferences(updated, false, true);
    auto resolving = VoiceDreamCompanies::seedResolved(*m_deps.api, store, names);
    co_await resolving;
    Q_UNUSED(self);
}

void VoiceOnboardingCompletion::completeAbandoned(VoiceOnboardingAnswers answers, QStringList dreamCompanies,
                                                  bool appliedSummary, std::optional<qint64> sessionId)
{
    // A second request is dropped, not queued.
    if (m_running)
        return;
    // Set before the coroutine starts, since that runs straight away up to its first wait and
    // clears the flag itself when done.
    m_running = true;
    auto task = runAbandoned(std::move(answers), std::move(dreamCompanies), appliedSummary, sessionId);
    // Letting go of the task doesn't stop it: the coroutine keeps its own frame until it ends.
    Q_UNUSED(task);
}

QCoro::Task<> VoiceOnboardingCompletion::runAbandoned(VoiceOnboardingAnswers answers, QStringList dreamCompanies,
                                                      bool appliedSummary, std::optional<qint64> sessionId)
{
    QPointer<VoiceOnboardingCompletion> self = this;
    // The completion outlives the screen and may outlive the sign-in: once the account
    // or its onboarding is gone it writes nothing more, locally or to the server.
    const OnboardingOwner owner = OnboardingOwner::of(*m_deps.store);
    auto seeding = seedLocalPreferences(answers, dreamCompanies);
    co_await seeding;
    // Resumed after a wait, the object may be gone, so `self` is tested before a member is
    // touched.
    if (!self)
        co_return;
    // The account went away during seeding: no save is sent, and the flag is released so that a
    // later flow can still be completed.
    if (!owner.holds()) {
        m_running = false;
        co_return;
    }
    auto save = VoicePreferenceEndpoints::saveVoicePreferences(*m_deps.api, answers, true, VoiceFieldFill::clientVersionV3);
    const auto saved = co_await save;
    if (!self)
        co_return;
    // Released ahead of the owner check, or a sign-out during the save would block later
    // completions.
    m_running = false;
    if (!owner.holds())
        co_return;
    if (saved.ok()) {
        trackSummaryOutcome(*m_deps.store,
                            appliedSummary ? QStringLiteral("abandoned_summary_applied")
                                           : QStringLiteral("abandoned_completed"),
                            sessionId);
    } else {
        trackSummaryOutcome(*m_deps.store, QStringLiteral("abandoned_completion_failed"), sessionId,
                            saved.error().errorDescription());
        keepPendingSave(owner, answers);
    }
}

void VoiceOnboardingCompletion::completeAfterLeftSave(OnboardingOwner owner, VoiceOnboardingAnswers answers,
                                                      QStringList dreamCompanies, std::optional<qint64> sessionId,
                                                      std::optional<APIError> failure)
{
    // The save was sent by the caller, so its result is known on entry. A failure leads to the
    // kept save, success leaves just the local seeding to do.
    if (!owner.holds())
        return;
    if (failure) {
        trackSummaryOutcome(*m_deps.store, QStringLiteral("abandoned_completion_failed"), sessionId,
                            failure->errorDescription());
        keepPendingSave(owner, answers);
        return;
    }
    m_running = true;
    auto task = runAfterLeftSave(std::move(owner), std::move(answers), std::move(dreamCompanies), sessionId);
    Q_UNUSED(task);
}

// `owner` was taken by the caller before its save went out, so the check at the end also notices a
// sign-out that happened during that save.
QCoro::Task<> VoiceOnboardingCompletion::runAfterLeftSave(OnboardingOwner owner, VoiceOnboardingAnswers answers,
                                                          QStringList dreamCompanies, std::optional<qint64> sessionId)
{
    QPointer<VoiceOnboardingCompletion> self = this;
    auto seeding = seedLocalPreferences(answers, dreamCompanies);
    co_await seeding;
    if (!self)
        co_return;
    m_running = false;
    if (owner.holds())
        trackSummaryOutcome(*m_deps.store, QStringLiteral("abandoned_completed"), sessionId);
}

void VoiceOnboardingCompletion::keepPendingSave(const OnboardingOwner &owner, const VoiceOnboardingAnswers &answers)
{
    // A kept save is filed under an account id; without one there is nothing to match it with
    // later.
    if (!owner.accountId())
        return;
    PendingVoiceCompletion::keep(
        m_deps.store->userDefaults(), *owner.accountId(),
        VoicePreferenceEndpoints::makeVoicePreferencesBody(answers, true, VoiceFieldFill::clientVersionV3));
}

// Doesn't compare accounts: it is also true for a save of another account, which resendPendingSave
// would leave alone.
bool VoiceOnboardingCompletion::hasPendingSave() const
{
    return PendingVoiceCompletion::read(m_deps.store->userDefaults()).has_value();
}

QCoro::Task<> VoiceOnboardingCompletion::resendPendingSave()
{
    QPointer<VoiceOnboardingCompletion> self = this;
    const auto kept = PendingVoiceCompletion::read(m_deps.store->userDefaults());
    const OnboardingOwner owner = OnboardingOwner::of(*m_deps.store);
    // The kept save is read before the request, and the same copy is later handed to settleResend,
    // which compares it with what is stored by then.
    if (m_resending || !kept || owner.accountId() != kept->accountId)
        co_return;
    m_resending = true;
    APIClient::RequestOptions options;
    options.method = QStringLiteral("PUT");
    options.body = kept->body;
    auto send = m_deps.api->makeRequest<BasicResponse>(QStringLiteral("/api/roleseek/preferences"), std::move(options));
    const auto reply = co_await send;
    if (!self)
        co_return;
    // Cleared before the early return below, so that the next account sync can try again.
    m_resending = false;
    // Signed out meanwhile: sign-out dropped the save, or it belongs to another account.
    if (!owner.holds() || (!reply.ok() && reply.error().isStale()))
        co_return;
    settleResend(*kept, reply);
}

// Accepted: done. Refused (the same body would be refused again): dropped, and the user
// told once. Not answered: kept for the next account sync, until `maxFailedResends`.
void VoiceOnboardingCompletion::settleResend(const PendingVoiceCompletion::Kept &kept,
                                            const Result<BasicResponse, APIError> &reply)
{
    UserDefaults &defaults = m_deps.store->userDefaults();
    // Dropped meanwhile (a newer preference save went through, the account was onboarded)
    // or replaced by a later save: this answer settles nothing any more.
    const auto current = PendingVoiceCompletion::read(defaults);
    if (!current || current->accountId != kept.accountId || current->body != kept.body)
        return;
    // Two conditions: the request went through, and the reply itself says yes.
    if (reply.ok() && reply.value().success) {
        PendingVoiceCompletion::drop(defaults);
        return;
    }
    // With a limit of 3, a save kept at count 0 is stored again as 1 and then 2 after unanswered
    // attempts; the third makes 3, which is not below the limit, so it is dropped. A refusal skips
    // the counting and is dropped at the first attempt.
    const int failedResends = kept.failedResends + 1;
    if (!isRefusal(reply) && failedResends < maxFailedResends) {
        PendingVoiceCompletion::keep(defaults, kept.accountId, kept.body, failedResends);
        return;
    }
    // Dropped before the user is told, so no later sync finds it and tells them again.
    PendingVoiceCompletion::drop(defaults);
    tellSaveLost();
}

bool VoiceOnboardingCompletion::isRefusal(const Result<BasicResponse, APIError> &reply)
{
    if (reply.ok())
        return !reply.value().success;
    const APIError &error = reply.error();
    const int status = error.statusCode();
    // The status counts only for errors that came from the server. A 422 that is not retryable is
    // a refusal; a 503, a retryable 4xx or a lost connection is not, and the save gets another
    // attempt.
    const bool answered = error.is(APIError::Kind::ServerError) || error.is(APIError::Kind::ServerErrorDetailed);
    return answered && status >= 400 && status < 500 && !error.isRetryable();
}

// Shown by the main window when it is next on screen, beside (never instead of) a
// destination staged for it.
void VoiceOnboardingCompletion::tellSaveLost()
{
    AppState &store = *m_deps.store;
    // A staged destination is staged again with the message attached, so the user still gets
    // there. A staged info message is not carried over; the new message is staged on its own.
    const std::optional<PendingNavigation> staged = store.pendingNavigation();
    if (staged && staged->kind() != PendingNavigation::Kind::InfoMessage)
        store.stagePendingNavigation(*staged, saveLostMessage());
    else
        store.stagePendingNavigation(PendingNavigation::infoMessage(saveLostMessage()));
}
