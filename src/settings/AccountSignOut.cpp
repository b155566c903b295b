#include "settings/AccountSignOut.h"

#include "auth/AuthService.h"
#include "net/APIClient.h"
#include "net/DeviceTokenLogoutAuthorization.h"
#include "push/DeviceTokenRegistrationCoordinator.h"
#include "push/PushEndpoints.h"
#include "push/PushNotificationsService.h"

#include <optional>

namespace {

using LogoutAuthorization = std::optional<DeviceTokenLogoutAuthorization>;

// Without the captured sign-in there is nothing to unregister with: reported as not done.
QCoro::Task<bool> withdrawInstallation(QPointer<APIClient> api, LogoutAuthorization authorization, QString installationId)
{
    if (!api || !authorization)
        co_return false;
    auto request = api->unregisterInstallation(std::move(installationId), *authorization);
    co_return co_await request;
}

QCoro::Task<> withdrawDeviceTokens(QPointer<APIClient> api, LogoutAuthorization authorization, QStringList tokens)
{
    if (!api || !authorization)
        co_return;
    auto request = api->unregisterDeviceTokens(std::move(tokens), *authorization);
    co_await request;
}

QCoro::Task<RevocationProofResult> submitLogoutProof(QPointer<APIClient> api, InstallationRevocationProof proof)
{
    if (!api)
        co_return RevocationProofResult::RetryableFailure;
    auto request = PushEndpoints::submitRevocationProof(*api, std::move(proof));
    co_return co_await request;
}

} // namespace

AccountSignOut::AccountSignOut(QObject *parent) : AccountSignOut(Dependencies{}, parent) {}

AccountSignOut::AccountSignOut(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(std::move(dependencies))
{
    if (!m_deps.signOut)
        m_deps.signOut = [] { AuthService::shared().signOut(true); };
    if (!m_deps.retryRegistration)
        m_deps.retryRegistration = [] { return PushNotificationsService::shared().retryRegistrationAfterLogout(); };
}

void AccountSignOut::setSigningOut(bool signingOut)
{
    if (m_isSigningOut == signingOut)
        return;
    m_isSigningOut = signingOut;
    emit isSigningOutChanged();
}

void AccountSignOut::signOut()
{
    auto task = run();
    Q_UNUSED(task);
}

QCoro::Task<> AccountSignOut::run()
{
    if (m_isSigningOut)
        co_return;
    setSigningOut(true);
    QPointer<AccountSignOut> self(this);
    // Copies: the sign-out finishes even when the settings screen goes with the sign-in.
    const Dependencies deps = m_deps;
    // The shared ones are made on first use, not with the screen.
    QPointer<DeviceTokenRegistrationCoordinator> coordinator(
        deps.coordinator ? deps.coordinator : &DeviceTokenRegistrationCoordinator::shared());
    QPointer<APIClient> api(deps.api ? deps.api : &APIClient::shared());
    const LogoutAuthorization authorization = api ? api->deviceTokenLogoutAuthorization() : std::nullopt;
    const auto finishSignOut = deps.signOut;
    const auto withdrawTokens = [api, authorization](QStringList tokens) {
        return withdrawDeviceTokens(api, authorization, std::move(tokens));
    };

    if (!coordinator) {
        finishSignOut();
    } else if (auto plan = coordinator->beginLogout(); plan.ok()) {
        auto finish = coordinator->finishLogout(
            plan.value(), finishSignOut,
            [api, authorization](QString id) { return withdrawInstallation(api, authorization, std::move(id)); },
            withdrawTokens, [api](InstallationRevocationProof proof) { return submitLogoutProof(api, std::move(proof)); });
        co_await finish;
    } else {
        auto finish = coordinator->finishLogoutAfterIdentityFailure(finishSignOut, withdrawTokens);
        co_await finish;
    }
    if (coordinator) {
        auto completion = coordinator->waitForLogoutCompletion();
        co_await completion;
    }
    auto retry = deps.retryRegistration();
    co_await retry;
    if (self)
        self->setSigningOut(false);
}
