/*
 * Gives QML a single place to ask for sign-in rules and addresses; apart from composing the label
 * and choosing the developer sign-in, it forwards each call to the service, policy or link gate
 * that decides.
 */
#include "auth/SignInAuthSupport.h"

#include "core/ApplicationInfo.h"
#include "auth/AccessGatePolicy.h"
#include "auth/AuthService.h"
#include "core/LinkGate.h"

QUrl SignInAuthSupport::earlyAccessURL()
{
    return AuthService::earlyAccessURL();
}

QString SignInAuthSupport::earlyAccessLabel()
{
    const QUrl url = earlyAccessURL();
    // Scheme, port and query are left out, as this is text to show and not an address to open.
    return url.host() + url.path();
}

bool SignInAuthSupport::offersDeveloperSignIn()
{
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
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
