#include "auth/GoogleSignInAttempt.h"

#include "net/PelloraAccessCode.h"
#include "core/UrlQueryItems.h"
#include "core/UrlBuilder.h"

GoogleSignInAttempt::GoogleSignInAttempt(QString state, QDateTime createdAt, std::optional<QString> boundSignupIntent)
    : m_state(std::move(state)), m_createdAt(std::move(createdAt)), m_boundSignupIntent(std::move(boundSignupIntent))
{}

std::optional<GoogleSignInAttempt> GoogleSignInAttempt::generate(std::optional<QString> boundSignupIntent,
                                                                 const Clock &clock,
                                                                 const Base64UrlSecret::RandomSource &random)
{
    auto state = Base64UrlSecret::random(random);
    if (!state)
        return std::nullopt;
    return GoogleSignInAttempt(std::move(*state), clock.now(), std::move(boundSignupIntent));
}

QUrl GoogleSignInAttempt::googleMobileAuthURL(const QUrl &baseURL, const std::optional<QString> &signupIntent,
                                              const QString &state)
{
    if (!baseURL.isValid() || baseURL.host().isEmpty())
        return {};
    const QUrl origin = baseURL.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QUrl page = UrlBuilder(origin)
                          .path(u"/auth/google/mobile")
                          .query(QStringLiteral("app"), QStringLiteral("pellora"))
                          .query(QStringLiteral("state"), state)
                          .url();
    if (!signupIntent || !page.isValid())
        return page;
    // The intent travels in the fragment, which the browser never sends to any server.
    return QUrl::fromEncoded(page.toEncoded() + "#signupIntent=" + UrlBuilder::encodeQueryComponent(*signupIntent),
                             QUrl::StrictMode);
}

QUrl GoogleSignInAttempt::startURL(const QUrl &baseURL) const
{
    return googleMobileAuthURL(baseURL, m_boundSignupIntent, m_state);
}

bool GoogleSignInAttempt::isBound(const QUrl &callback, const QDateTime &now) const
{
    if (!now.isValid() || m_createdAt.msecsTo(now) >= std::chrono::milliseconds(lifetime).count())
        return false;
    const QList<UrlQueryItem> items = UrlQueryItems::parse(callback.query(QUrl::FullyEncoded));
    const auto state = UrlQueryItems::firstValue(items, u"state");
    return UrlQueryItems::count(items, u"state") == 1 && state
           && Base64UrlSecret::constantTimeEquals(*state, m_state);
}

GoogleAuthCallback GoogleSignInAttempt::readCallback(const QUrl &callback, const QDateTime &now) const
{
    if (!callback.isValid())
        return {GoogleAuthCallback::missingToken, {}};
    if (!isBound(callback, now))
        return {GoogleAuthCallback::unverified, {}};
    const QList<UrlQueryItem> items = UrlQueryItems::parse(callback.query(QUrl::FullyEncoded));
    // An error wins over a token in the same address; an item without a value is ignored.
    if (const auto error = UrlQueryItems::firstValue(items, u"error"); error && !error->isEmpty()) {
        if (PelloraAccessCode::contains(*error))
            return {GoogleAuthCallback::accessFailure, *error};
        return {GoogleAuthCallback::callbackError, *error};
    }
    if (const auto token = UrlQueryItems::firstValue(items, u"token"); token && !token->isEmpty())
        return {GoogleAuthCallback::token, *token};
    return {GoogleAuthCallback::missingToken, {}};
}
