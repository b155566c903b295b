#include "voiceonboarding/VoiceOnboardingCompletion.h"

#include "core/UserDefaults.h"
#include "jobs/JobModality.h"
#include "net/APIClient.h"
#include "net/BasicResponse.h"
#include "onboarding/OnboardingStep.h"
#include "preferences/BrowseFilterState.h"
#include "state/AppState.h"
#include "voice/VoiceCompanyNames.h"
#include "voice/VoicePreferenceEndpoints.h"
#include "voiceonboarding/VoiceDreamCompanies.h"
#include "voiceonboarding/VoiceFieldFill.h"

#include <QJsonDocument>

namespace {

constexpr int summaryWaitMs = 8000;

JobPreferences seededPreferences(JobPreferences preferences, const VoiceOnboardingAnswers &answers)
{
    if (answers.wantedJobFunctions)
        preferences.wantedJobFunctions = JobPreferences::canonicalJobFunctions(*answers.wantedJobFunctions);
    if (answers.locationFilter && !answers.locationFilter->isEmpty())
        preferences.setLocationFilterValue(*answers.locationFilter);
    if (answers.needsSponsorship)
        preferences.needsSponsorship = *answers.needsSponsorship;
    if (answers.jobModality) {
        if (const auto modality = JobModalities::fromRawValue(*answers.jobModality))
            preferences.jobModality = *modality;
    }
    if (JobModalities::includesInternships(preferences.jobModality)) {
        QStringList levels = answers.internshipLevels.value_or(QStringList{});
        levels.sort();
        preferences.internshipLevels = levels;
        preferences.internshipLevelsExplicitlySet = true;
    } else {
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
    if (sessionId)
        properties.insert(QStringLiteral("voice_session_id"), *sessionId);
    if (!errorMessage.isEmpty())
        properties.insert(QStringLiteral("error"), errorMessage);
    store.trackOnboardingEvent(QStringLiteral("onboarding_voice_summary_fetch_finished"), OnboardingStep::VoiceIntro,
                               properties);
}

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
    if (m_running)
        return;
    m_running = true;
    auto task = runAbandoned(std::move(answers), std::move(dreamCompanies), appliedSummary, sessionId);
    Q_UNUSED(task);
}

QCoro::Task<> VoiceOnboardingCompletion::runAbandoned(VoiceOnboardingAnswers answers, QStringList dreamCompanies,
                                                      bool appliedSummary, std::optional<qint64> sessionId)
{
    QPointer<VoiceOnboardingCompletion> self = this;
    auto seeding = seedLocalPreferences(answers, dreamCompanies);
    co_await seeding;
    if (!self)
        co_return;
    auto save = VoicePreferenceEndpoints::saveVoicePreferences(*m_deps.api, answers, true, VoiceFieldFill::clientVersionV3);
    const auto saved = co_await save;
    if (!self)
        co_return;
    if (saved.ok()) {
        trackSummaryOutcome(*m_deps.store,
                            appliedSummary ? QStringLiteral("abandoned_summary_applied")
                                           : QStringLiteral("abandoned_completed"),
                            sessionId);
    } else {
        trackSummaryOutcome(*m_deps.store, QStringLiteral("abandoned_completion_failed"), sessionId,
                            saved.error().errorDescription());
        keepPendingSave(answers);
    }
    m_running = false;
}

void VoiceOnboardingCompletion::keepPendingSave(const VoiceOnboardingAnswers &answers)
{
    const auto account = m_deps.store->currentAuthenticatedAccountId();
    if (!account)
        return;
    const QJsonObject body =
        VoicePreferenceEndpoints::makeVoicePreferencesBody(answers, true, VoiceFieldFill::clientVersionV3);
    const QJsonObject kept{{"accountId", *account}, {"body", body}};
    m_deps.store->userDefaults().setValue(pendingSaveKey(),
                                          QString::fromUtf8(QJsonDocument(kept).toJson(QJsonDocument::Compact)));
}

bool VoiceOnboardingCompletion::hasPendingSave() const
{
    return !m_deps.store->userDefaults().stringValue(pendingSaveKey()).isEmpty();
}

QCoro::Task<> VoiceOnboardingCompletion::resendPendingSave()
{
    QPointer<VoiceOnboardingCompletion> self = this;
    const QString text = m_deps.store->userDefaults().stringValue(pendingSaveKey());
    const QJsonObject kept = QJsonDocument::fromJson(text.toUtf8()).object();
    const auto account = m_deps.store->currentAuthenticatedAccountId();
    if (m_resending || kept.isEmpty() || !account || kept.value(u"accountId").toInteger(-1) != *account)
        co_return;
    m_resending = true;
    APIClient::RequestOptions options;
    options.method = QStringLiteral("PUT");
    options.body = kept.value(u"body").toObject();
    auto send = m_deps.api->makeRequest<BasicResponse>(QStringLiteral("/api/roleseek/preferences"), std::move(options));
    const auto reply = co_await send;
    if (!self)
        co_return;
    m_resending = false;
    if (reply.ok() && reply.value().success)
        m_deps.store->userDefaults().remove(pendingSaveKey());
}
