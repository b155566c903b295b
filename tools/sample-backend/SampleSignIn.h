#pragma once

#include "FakeBackend.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <functional>

// The sign-ins the sample backend accepts, for developer runs:
// - the e-mail ("review") sign-in, with the sample account's e-mail and password only;
// - the browser sign-in: its start page sends the browser straight back to the app's
//   callback address with a one-time code bound to the page's PKCE challenge, and the
//   exchange hands out tokens only for that code with the matching verifier.
// - the access gate: one sample invitation code is exchanged for a signup intent, any other
//   is refused the way the service refuses it; an early-access request is taken for any
//   well-formed e-mail address (a repeated address is reported as already requested).
// Tokens are opaque sample texts; every sign-in is the sample account (SampleData), or with
// the hostile account's e-mail (same password) the hostile account (HostileAccount.h).
class SampleSignIn
{
public:
    // `now` stamps the expiry of the signup intents handed out.
    explicit SampleSignIn(std::function<QDateTime()> now = &QDateTime::currentDateTimeUtc);

    static QString sampleEmail() { return QStringLiteral("maya.chen@example.com"); }
    static QString samplePassword() { return QStringLiteral("pellora-sample"); }
    static QString callbackAddress() { return QStringLiteral("pellora://auth/callback"); }
    // The one invitation code the sample backend accepts ("Open invite").
    static QString sampleInvitationCode() { return QStringLiteral("PELLORA-SAMPLE-INVITE-4Q7K-M2XP-9VDR-HC3T"); }
    // How long a signup intent from the sample invitation stays good.
    static constexpr qint64 signupIntentLifetimeSeconds = 24 * 60 * 60;

    // "POST" "/api/auth/mobile".
    FakeReply providerSignIn(const RecordedRequest &request);
    // "GET" "/api/auth/desktop/start".
    FakeReply desktopStart(const RecordedRequest &request);
    // "POST" "/api/auth/desktop/exchange".
    FakeReply desktopExchange(const RecordedRequest &request);
    // "POST" "/api/pellora/invitations/exchange".
    FakeReply invitationExchange(const RecordedRequest &request);
    // "POST" "/api/pellora/early-access".
    FakeReply earlyAccess(const RecordedRequest &request);

    // base64url without padding of the SHA-256 of the verifier.
    static QString challengeOf(const QString &codeVerifier);

private:
    static QString newCode();
    // Tokens begin with `tokenPrefix` (the hostile or new account's, or none); the user is
    // that of `currentUser` (a "/api/roleseek/me" reply), by default the sample account.
    QJsonObject signedIn(const QString &tokenPrefix = {}, const QJsonObject &currentUser = {});

    std::function<QDateTime()> m_now;
    QHash<QString, QString> m_challengeByCode;
    QSet<QString> m_accessRequests;
    int m_issued = 0;
};
