// The hunt preview, the alerts step and the resume step, owned by the wizard: they read its
// preference snapshot, write its three alert answers, follow its saving flag and move it
// forward.
#include "shell/OnboardingWizardViewModel.h"

#include "onboardinglater/AlertPermissionAccess.h"
#include "push/PushNotificationsService.h"

namespace {

// The shared push service, reached only when the permission is asked for.
AlertPermissionAccess sharedDesktopPermission()
{
    // Each lambda looks up the shared service when it is called, not when this struct is filled,
    // so building the wizard doesn't touch it.
    AlertPermissionAccess access;
    access.status = [] { return AlertPermissionAccess::desktop(PushNotificationsService::shared()).status(); };
    access.requestPermission = [] {
        return AlertPermissionAccess::desktop(PushNotificationsService::shared()).requestPermission();
    };
    access.ensureReadyAfterSignIn = [] {
        return AlertPermissionAccess::desktop(PushNotificationsService::shared()).ensureReadyAfterSignIn();
    };
    access.openSystemNotificationSettings = [] { PushNotificationsService::shared().openSystemNotificationSettings(); };
    return access;
}

} // namespace

// Called from the constructor once m_deps holds an API client and a clock, since the pointers are
// copied here. The models are children of the wizard and are deleted with it, which is what allows
// their callbacks to capture this.
void OnboardingWizardViewModel::createLaterSteps()
{
    HuntPreviewViewModel::Dependencies preview;
    preview.store = &m_store;
    preview.api = m_deps.api;
    // A function rather than a value, so the preview sees the answers as they stand at each read.
    preview.preferences = [this] { return preferenceSnapshot(); };
    preview.onNext = [this] { goForward(); };
    m_huntPreview = new HuntPreviewViewModel(std::move(preview), this);

    AlertsStepViewModel::Host host;
    host.preferences = [this] { return preferenceSnapshot(); };
    // Gives the alert values as currently shown, confirmed or not. The form path's preference
    // snapshot includes them only after confirmation.
    host.boundSettings = [this] {
        return NotificationSettingsSelection{m_notificationFrequency, m_notificationsFavoritesOnly,
                                             m_favoritesDailyDigest};
    };
    // These three writers go through the setters and so confirm the alerts answer, while
    // resetForSession below puts values in and withdraws the confirmation.
    host.writeFrequency = [this](const QString &value) { setNotificationFrequency(value); };
    host.writeFavoritesOnly = [this](bool value) { setNotificationsFavoritesOnly(value); };
    host.writeDailyDigest = [this](bool value) { setFavoritesDailyDigest(value); };
    host.resetForSession = [this](const NotificationSettingsSelection &s) {
        resetNotificationSelectionForSession(s.notificationFrequency, s.notificationsFavoritesOnly,
                                             s.favoritesDailyDigest);
    };
    // True while restored picks await a check. favoritesResolved ends that state by handing over
    // the loaded favourites.
    host.requiresReconciliation = [this] { return !m_restoredCompanyIds.isEmpty(); };
    host.favoritesResolved = [this](const QList<CompanyListItem> &favorites) { reconcileFavoriteScope(favorites); };
    host.onContinue = [this] { goForward(); };
    // Skipping withdraws the confirmation before moving on, so on the form path the saved
    // notification preferences go through unchanged.
    host.onSkip = [this] { skipNotifications(); };

    AlertsStepViewModel::Dependencies alerts;
    alerts.store = &m_store;
    alerts.api = m_deps.api;
    alerts.permission = sharedDesktopPermission();
    alerts.host = std::move(host);
    m_alertsStep = new AlertsStepViewModel(std::move(alerts), this);
    // settle() emits changed after each update, which is how the step learns of new values without
    // being told by each setter.
    connect(this, &OnboardingWizardViewModel::changed, m_alertsStep, &AlertsStepViewModel::hostChanged);

    OnboardingResumeStepModel::Dependencies resume;
    resume.store = &m_store;
    resume.api = m_deps.api;
    resume.clock = m_deps.clock;
    resume.scoring = m_deps.scoring;
    resume.isCompleting = [this] { return m_isSaving; };
    // Goes through advanceFromResume() rather than goForward(), because that ignores a call from a
    // step no longer shown and frees the step's button when the finish is refused.
    resume.onNext = [this] { advanceFromResume(); };
    m_resumeStep = new OnboardingResumeStepModel(std::move(resume), this);
    connect(this, &OnboardingWizardViewModel::changed, m_resumeStep, &OnboardingResumeStepModel::hostChanged);
}
