#pragma once

#include "auth/GoogleAuthCallback.h"
#include "core/Clock.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// One Google sign-in through the service's own Google start page, which returns to
// "pellora://" with a short-lived service token. The start page is asked for with
// "app=pellora" only and answers with "token" or "error" only: it carries no state of ours
// that a callback could bring back. What binds a callback to this attempt is therefore ours
// alone: the browser session takes a callback only while this attempt waits, and only once
// (WebAuthenticationSession), the authentication service stops that wait once the attempt's
// lifetime has passed, and this attempt reads one only while it is younger than its lifetime.
// The attempt also remembers the signup intent the sign-in was started with.
class GoogleSignInAttempt
{
public:
    static constexpr std::chrono::seconds lifetime{300};

    GoogleSignInAttempt(std::optional<QString> boundSignupIntent, QDateTime createdAt);

    static GoogleSignInAttempt begin(std::optional<QString> boundSignupIntent, const Clock &clock = Clock::shared());

    // <origin>/auth/google/mobile?app=pellora, and with a signup intent the fragment
    // "signupIntent=…". Invalid when no address can be formed.
    static QUrl googleMobileAuthURL(const QUrl &baseURL, const std::optional<QString> &signupIntent);

    QUrl startURL(const QUrl &baseURL) const;

    // Reads a callback address delivered for this attempt at `now`.
    GoogleAuthCallback readCallback(const QUrl &callback, const QDateTime &now) const;

    const QDateTime &createdAt() const { return m_createdAt; }
    const std::optional<QString> &boundSignupIntent() const { return m_boundSignupIntent; }

private:
    bool isFresh(const QDateTime &now) const;

    std::optional<QString> m_boundSignupIntent;
    QDateTime m_createdAt;
};
