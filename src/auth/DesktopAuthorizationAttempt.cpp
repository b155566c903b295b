/*
 * Creates the secrets of one browser sign-in, puts them into the start page's address and later
 * matches the returning callback against them. generate draws two random values and passes them to
 * make, which checks their form before it calls the private constructor, so both ways of creating
 * an attempt go through the same checks. signInURL sends the state and the challenge but leaves
 * out the verifier, and authorizationCode hands out a code only for the same state within the
 * lifetime.
 */
#include "auth/DesktopAuthorizationAttempt.h"

#include "core/ApplicationInfo.h"
#include "core/UrlBuilder.h"

#include <QCryptographicHash>

const QString DesktopAuthorizationAttempt::redirectURI = QStringLiteral("pellora://auth/callback");

// The challenge is computed from the member m_codeVerifier because the parameter has already been
// moved from. This relies on m_codeVerifier being declared before m_codeChallenge, since members
// are initialised in declaration order.
DesktopAuthorizationAttempt::DesktopAuthorizationAttempt(QString state, QString codeVerifier, QDateTime createdAt)
    : m_state(std::move(state)),
      m_codeVerifier(std::move(codeVerifier)),
      m_codeChallenge(challenge(m_codeVerifier)),
      m_createdAt(std::move(createdAt))
{}

QString DesktopAuthorizationAttempt::challenge(const QString &codeVerifier)
{
    return Base64UrlSecret::encode(QCryptographicHash::hash(codeVerifier.toUtf8(), QCryptographicHash::Sha256));
}

Result<DesktopAuthorizationAttempt, DesktopAuthorizationAttemptError>
DesktopAuthorizationAttempt::generate(const Clock &clock, const Base64UrlSecret::RandomSource &random)
{
    const auto state = Base64UrlSecret::random(random);
    if (!state)
        return Error::randomGenerationFailed;
    const auto verifier = Base64UrlSecret::random(random);
    if (!verifier)
        return Error::randomGenerationFailed;
    return make(*state, *verifier, clock.now());
}

Result<DesktopAuthorizationAttempt, DesktopAuthorizationAttemptError>
DesktopAuthorizationAttempt::make(const QString &state, const QString &codeVerifier, const QDateTime &createdAt)
{
    if (!Base64UrlSecret::isValid(state, 43, 43))
        return Error::invalidState;
    if (!Base64UrlSecret::isValid(codeVerifier, 43, 128))
        return Error::invalidCodeVerifier;
    return DesktopAuthorizationAttempt(state, codeVerifier, createdAt);
}

QUrl DesktopAuthorizationAttempt::defaultServiceOrigin()
{
    return ApplicationInfo::apiBaseUrl();
}

QUrl DesktopAuthorizationAttempt::signInURL(const QUrl &serviceOrigin) const
{
    // The host is tested separately because a URL can be valid without one, such as a relative
    // path.
    if (!serviceOrigin.isValid() || serviceOrigin.host().isEmpty())
        return {};
    // The start page lives on the origin itself, whatever path the origin was given with.
    // The challenge method is not sent: the start page only speaks S256.
    const QUrl origin = serviceOrigin.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    return UrlBuilder(origin)
        .path(u"/api/auth/desktop/start")
        .query(QStringLiteral("source"), QStringLiteral("dmg"))
        .query(QStringLiteral("state"), m_state)
        .query(QStringLiteral("code_challenge"), m_codeChallenge)
        .query(QStringLiteral("redirect_uri"), redirectURI)
        .url();
}

std::optional<QString> DesktopAuthorizationAttempt::authorizationCode(const BrowserAuthCallback &callback,
                                                                      const QDateTime &now) const
{
    // msecsTo returns 0 when either date is invalid, so without this test such an attempt would
    // look brand new.
    if (!now.isValid() || !m_createdAt.isValid())
        return std::nullopt;
    // A clock set back makes a negative age, which still counts as fresh.
    const qint64 ageMs = m_createdAt.msecsTo(now);
    // The limit is exclusive: with a lifetime of 300 s, an age of 299999 ms passes and 300000 ms
    // is refused.
    if (ageMs >= std::chrono::milliseconds(lifetime).count())
        return std::nullopt;
    if (!Base64UrlSecret::constantTimeEquals(callback.state, m_state))
        return std::nullopt;
    return callback.code;
}
