#include "shell/ServiceWiring.h"

#include "analytics/AnalyticsService.h"
#include "companies/CompanyEndpoints.h"
#include "core/UITestMode.h"
#include "net/APIClient.h"
#include "push/PushNotificationsService.h"
#include "resumes/ResumeEndpoints.h"
#include "resumes/ResumeScoringCoordinator.h"
#include "settings/CanaryCredentialLoader.h"
#include "settings/UpdateService.h"
#include "shell/MainWindowApplication.h"
#include "shell/UpdateToastSurface.h"
#include "state/AppState.h"
#include "voiceonboarding/VoiceOnboardingCompletion.h"

#include <QProcessEnvironment>

#include <unistd.h>

namespace ServiceWiring {

void connectClient(APIClient &client)
{
    QObject::connect(&client, &APIClient::failedReplyRecorded, &client, [](const QVariantMap &properties) {
        AnalyticsService::shared().track(QStringLiteral("api_error"), properties);
    });
    QObject::connect(&client, &APIClient::maintenanceObserved, &client,
                     [](const MaintenanceNotice &notice, const QDateTime &observedAt) {
                         AppState::shared().enterMaintenance(notice, observedAt);
                     });
    QObject::connect(&client, &APIClient::maintenanceEnded, &client,
                     [] { AppState::shared().clearMaintenanceNotice(); });
}

void bindApplicationState(AuthService::Dependencies &dependencies)
{
    dependencies.registerAuthenticatedAccount = [](qint64 accountId) {
        AppState::shared().registerAuthenticatedAccount(accountId);
    };
    dependencies.resetApplicationState = [] { AppState::shared().reset(); };
    dependencies.resetResumeScoring = [] { ResumeScoringCoordinator::shared().cancelAndReset(); };
}

ResumeScoringCoordinator::AnalysisFlag analysisFlag(AppState &store)
{
    QPointer<AppState> target(&store);
    return {[target] { return target && target->resumeIsAnalyzing(); },
            [target](bool analyzing) {
                if (!target)
                    return;
                target->setResumeIsAnalyzing(analyzing);
                target->saveState();
            }};
}

} // namespace ServiceWiring

// The shared instances are made here, with their bindings, on first use.

APIClient &APIClient::shared()
{
    static APIClient *client = [] {
        auto *made = new APIClient; // lives as long as the process
        ServiceWiring::connectClient(*made);
        // A voice onboarding finished in the background whose save failed is sent again
        // after every account sync (one comes with each start). Connected on a later turn,
        // once the shared store can be made without reaching back here.
        QMetaObject::invokeMethod(made, [made] {
            QObject::connect(&AppState::shared(), &AppState::accountSyncRevisionChanged, made, [] {
                auto resend = VoiceOnboardingCompletion::shared().resendPendingSave();
                Q_UNUSED(resend);
            });
        }, Qt::QueuedConnection);
        return made;
    }();
    return *client;
}

AuthService &AuthService::shared()
{
    static AuthService *service = [] {
        AuthService::Dependencies dependencies;
        dependencies.clearPushRegistrationState = [](bool requiresOwnershipRepair) {
            PushNotificationsService::shared().clearRegistrationState(requiresOwnershipRepair);
        };
        ServiceWiring::bindApplicationState(dependencies);
        return new AuthService(std::move(dependencies));
    }();
    return *service;
}

ResumeScoringCoordinator &ResumeScoringCoordinator::shared()
{
    static ResumeScoringCoordinator *coordinator = [] {
        Dependencies dependencies;
        dependencies.summaryLoader = [] { return ResumeEndpoints::getResumeSummary(APIClient::shared()); };
        dependencies.progressLoader = [] { return CompanyEndpoints::getResumeScoringProgress(APIClient::shared()); };
        dependencies.userDefaults = &UITestMode::persistenceDefaults();
        dependencies.analysisFlag = ServiceWiring::analysisFlag(AppState::shared());
        return new ResumeScoringCoordinator(std::move(dependencies)); // lives as long as the process
    }();
    return *coordinator;
}

UpdateService &UpdateService::shared()
{
    static UpdateService *service = [] {
        UpdateService::Dependencies dependencies;
        // The feed compiled into this build; never one from settings or the environment.
        dependencies.configuration = [] { return UpdateFeedConfiguration::fromApplicationInfo(); };
        // Read once, when a canary build makes its updater; the file is destroyed after.
        dependencies.canaryToken = [] {
            return CanaryCredentialLoader::consumeToken(QProcessEnvironment::systemEnvironment(), ::geteuid());
        };
        dependencies.isToastSurfaceAvailable = [] {
            return UpdateToastSurface::isAvailable(AppState::shared(), AuthService::shared().isAuthenticated(),
                                                  MainWindowApplication::running().windows());
        };
        return new UpdateService(std::move(dependencies)); // lives as long as the process
    }();
    return *service;
}
