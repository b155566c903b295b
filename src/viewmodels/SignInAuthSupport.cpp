/*
 * Builds the early-access link and its label from the public terms URL, and hands email checks,
 * signup codes, link opening and developer sign-in to the code that owns them. It holds no state
 * of its own.
 */
#include "viewmodels/SignInAuthSupport.h"

#include "app/ApplicationInfo.h"
#include "services/AccessGatePolicy.h"
#include "services/AuthService.h"
#include "utilities/LinkGate.h"
#include "utilities/PelloraPublicURLs.h"
#include "utilities/UrlBuilder.h"

namespace {

QUrl publicOrigin()
{
    return PelloraPublicURLs::terms().adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

} // namespace

QUrl SignInAuthSupport::earlyAccessURL()
{
    return UrlBuilder(publicOrigin()).path(u"/early-access").url();
}

QString SignInAuthSupport::earlyAccessLabel()
{
    // Host and path only: the label leaves out the scheme and a port, so it is for display and not
    // for opening.
    return publicOrigin().host() + QStringLiteral("/early-access");
}

bool SignInAuthSupport::offersDeveloperSignIn()
{
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
    // Two conditions must hold: the build allows the override and the API address is loopback.
    return ApplicationInfo::isLoopback(ApplicationInfo::apiBaseUrl());
#else
    return false;
#endif
}

bool SignInAuthSupport::isValidAccessEmail(const QString &email)
{
    return AccessGatePolicy::isValidAccessEmail(email);
}

bool SignInAuthSupport::isTerminalSignupIntentCode(const QString &code)
{
    return AccessGatePolicy::shouldDiscardSignupIntent(code);
}

bool SignInAuthSupport::openExternal(const QUrl &url)
{
    return LinkGate::open(url);
}

void SignInAuthSupport::signInWithDeveloperAccount(const QString &email, const QString &password)
{
    // Checked again here, so the sign-in does not depend on the caller having asked first.
    if (!offersDeveloperSignIn())
        return;
    // The service owns the outcome; the task runs on by itself.
    auto task = AuthService::shared().signInWithReview(email, password);
    Q_UNUSED(task);
}
