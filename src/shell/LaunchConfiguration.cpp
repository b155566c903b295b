#include "shell/LaunchConfiguration.h"

#include "state/AppState.h"
#include "net/APIClient.h"
#include "analytics/AnalyticsService.h"
#include "auth/CrashReporterIdentity.h"
#include "ui/TipCenter.h"
#include "core/UserDefaults.h"
#include "preferences/BrowseFilterState.h"

namespace {

// A signed-out launch clears any user an earlier sign-in left with the crash reporter and
// counts the launch. A signed-in user is identified by the sign-in itself, not here.
void recordSignedOutLaunch()
{
    if (APIClient::shared().isAuthenticated())
        return;
    CrashReporterIdentity::clear();
    AnalyticsService::shared().trackLaunchForSignedOutStart();
}

} // namespace

LaunchConfiguration::LaunchConfiguration(UserDefaults &defaults) : m_defaults(defaults) {}

QList<LaunchStep> LaunchConfiguration::steps()
{
    return {
        {QStringLiteral("onboarding-session-presence"), false,
         [this] { m_hadOnboardingSessionId = m_defaults.contains(onboardingSessionIdKey()); }},
        {QStringLiteral("browse-filter-seed"), false,
         [] { BrowseFilterState::shared().seedFromPreferences(AppState::shared().preferences(), false, true); }},
        {QStringLiteral("tips"), true, [] { TipCenter::configureForLaunch(); }},
        {QStringLiteral("first-launch-analytics"), true,
         [this] { AnalyticsService::shared().trackFirstLaunchIfNeeded(nullptr, std::nullopt, m_hadOnboardingSessionId); }},
        {QStringLiteral("signed-out-launch"), true, &recordSignedOutLaunch},
    };
}

void LaunchConfiguration::run(bool isUnitTestHost) { LaunchStep::runAll(steps(), isUnitTestHost); }
