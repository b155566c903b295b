#pragma once

#include "core/Base64UrlSecret.h"
#include "auth/BrowserAuthCallback.h"
#include "core/Clock.h"
#include "core/Result.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

enum class DesktopAuthorizationAttemptError { randomGenerationFailed, invalidState, invalidCodeVerifier };

// One browser sign-in: an authorization-code exchange with a proof key (PKCE, S256). The
// attempt holds the random state and verifier, derives the challenge, builds the start
// page's address and decides whether a callback belongs to it while it is fresh. It lives
// in memory only and is used at most once.
class DesktopAuthorizationAttempt
{
public:
    using Error = DesktopAuthorizationAttemptError;

    static constexpr std::chrono::seconds lifetime{300};
    static const QString redirectURI; // "pellora://auth/callback"

    // A fresh attempt made at `clock.now()`.
    static Result<DesktopAuthorizationAttempt, Error>
    generate(const Clock &clock = Clock::shared(),
             const Base64UrlSecret::RandomSource &random = Base64UrlSecret::systemRandomBytes);

    // Validates a given state (43 base64url characters) and verifier (43 to 128).
    static Result<DesktopAuthorizationAttempt, Error> make(const QString &state, const QString &codeVerifier,
                                                           const QDateTime &createdAt);

    // base64url(SHA-256(UTF-8 of the verifier)), the S256 transform of RFC 7636.
    static QString challenge(const QString &codeVerifier);

    // The desktop start page with source, state, code_challenge and redirect_uri, in that
    // order. `serviceOrigin` is the build's service origin (a loopback backend only in
    // developer builds). Invalid when no address can be formed.
    QUrl signInURL(const QUrl &serviceOrigin = defaultServiceOrigin()) const;

    // The callback's code when its state is this attempt's and the attempt is younger
    // than its lifetime at `now`.
    std::optional<QString> authorizationCode(const BrowserAuthCallback &callback, const QDateTime &now) const;

    const QString &state() const { return m_state; }
    const QString &codeVerifier() const { return m_codeVerifier; }
    const QString &codeChallenge() const { return m_codeChallenge; }
    const QDateTime &createdAt() const { return m_createdAt; }

    bool operator==(const DesktopAuthorizationAttempt &) const = default;

    static QUrl defaultServiceOrigin();

private:
    DesktopAuthorizationAttempt(QString state, QString codeVerifier, QDateTime createdAt);

    QString m_state;
    QString m_codeVerifier;
    QString m_codeChallenge;
    QDateTime m_createdAt;
};
