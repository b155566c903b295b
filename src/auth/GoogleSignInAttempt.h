#pragma once

#include "core/Base64UrlSecret.h"
#include "auth/GoogleAuthCallback.h"
#include "core/Clock.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// One Google sign-in through the service's own Google start page, which returns to
// "pellora://" with a short-lived service token. The token is a bearer secret, so the
// attempt binds its callback the way the browser sign-in does: the start page is given a
// random state, and a callback is taken only when it brings that state back while the
// attempt is younger than its lifetime. The attempt also remembers the signup intent the
// sign-in was started with.
class GoogleSignInAttempt
{
public:
    static constexpr std::chrono::seconds lifetime{300};

    // Nothing when no secure random state can be made.
    static std::optional<GoogleSignInAttempt>
    generate(std::optional<QString> boundSignupIntent, const Clock &clock = Clock::shared(),
             const Base64UrlSecret::RandomSource &random = Base64UrlSecret::systemRandomBytes);

    // <origin>/auth/google/mobile?app=pellora&state=…, and with a signup intent the
    // fragment "signupIntent=…". Invalid when no address can be formed.
    static QUrl googleMobileAuthURL(const QUrl &baseURL, const std::optional<QString> &signupIntent,
                                    const QString &state);

    QUrl startURL(const QUrl &baseURL) const;

    // Reads a callback address delivered for this attempt at `now`.
    GoogleAuthCallback readCallback(const QUrl &callback, const QDateTime &now) const;

    const QString &state() const { return m_state; }
    const QDateTime &createdAt() const { return m_createdAt; }
    const std::optional<QString> &boundSignupIntent() const { return m_boundSignupIntent; }

private:
    GoogleSignInAttempt(QString state, QDateTime createdAt, std::optional<QString> boundSignupIntent);

    bool isBound(const QUrl &callback, const QDateTime &now) const;

    QString m_state;
    QDateTime m_createdAt;
    std::optional<QString> m_boundSignupIntent;
};
