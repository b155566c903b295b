/*
 * Builds the address that opens the Google start page and sorts the returning callback into one of
 * the kinds of GoogleAuthCallback. begin stamps the attempt with the clock's time, startURL adds
 * the bound signup intent to the address, and readCallback measures the callback's age from that
 * stamp before it looks at any parameter.
 */
#include "auth/GoogleSignInAttempt.h"

#include "net/PelloraAccessCode.h"
#include "core/UrlQueryItems.h"
#include "core/UrlBuilder.h"

GoogleSignInAttempt::GoogleSignInAttempt(std::optional<QString> boundSignupIntent, QDateTime createdAt)
    : m_boundSignupIntent(std::move(boundSignupIntent)), m_createdAt(std::move(createdAt))
{}

GoogleSignInAttempt GoogleSignInAttempt::begin(std::optional<QString> boundSignupIntent, const Clock &clock)
{
    return GoogleSignInAttempt(std::move(boundSignupIntent), clock.now());
}

QUrl GoogleSignInAttempt::googleMobileAuthURL(const QUrl &baseURL, const std::optional<QString> &signupIntent)
{
    if (!baseURL.isValid() || baseURL.host().isEmpty())
        return {};
    const QUrl origin = baseURL.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    // The service's page reads exactly this query; anything more is not ours to add.
    const QUrl page = UrlBuilder(origin)
                          .path(u"/auth/google/mobile")
                          .query(QStringLiteral("app"), QStringLiteral("pellora"))
                          .url();
    // Without an intent the page address is complete. An invalid page is returned as it is, so
    // that no fragment is appended to an empty address.
    if (!signupIntent || !page.isValid())
        return page;
    // The intent travels in the fragment, which the browser never sends to any server.
    return QUrl::fromEncoded(page.toEncoded() + "#signupIntent=" + UrlBuilder::encodeQueryComponent(*signupIntent),
                             QUrl::StrictMode);
}

QUrl GoogleSignInAttempt::startURL(const QUrl &baseURL) const
{
    return googleMobileAuthURL(baseURL, m_boundSignupIntent);
}

bool GoogleSignInAttempt::isFresh(const QDateTime &now) const
{
    // The age must be strictly below 300000 ms; a `now` earlier than the creation time gives a
    // negative age and passes.
    return now.isValid() && m_createdAt.msecsTo(now) < std::chrono::milliseconds(lifetime).count();
}

GoogleAuthCallback GoogleSignInAttempt::readCallback(const QUrl &callback, const QDateTime &now) const
{
    if (!callback.isValid())
        return {GoogleAuthCallback::missingToken, {}};
    // Checked before the parameters are read, so a late callback is reported as unverified even
    // when it carries an error or a token.
    if (!isFresh(now))
        return {GoogleAuthCallback::unverified, {}};
    // The query is taken still encoded so that an escaped "&" (%26) inside a value is not mistaken
    // for a separator between items.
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
