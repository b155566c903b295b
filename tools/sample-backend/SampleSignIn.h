#pragma once

#include "FakeBackend.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

// The sign-ins the sample backend accepts, for developer runs:
// - the e-mail ("review") sign-in, with the sample account's e-mail and password only;
// - the browser sign-in: its start page sends the browser straight back to the app's
//   callback address with a one-time code bound to the page's PKCE challenge, and the
//   exchange hands out tokens only for that code with the matching verifier.
// Tokens are opaque sample texts; every sign-in is the sample account (SampleData).
class SampleSignIn
{
public:
    static QString sampleEmail() { return QStringLiteral("maya.chen@example.com"); }
    static QString samplePassword() { return QStringLiteral("pellora-sample"); }
    static QString callbackAddress() { return QStringLiteral("pellora://auth/callback"); }

    // "POST" "/api/auth/mobile".
    FakeReply providerSignIn(const RecordedRequest &request);
    // "GET" "/api/auth/desktop/start".
    FakeReply desktopStart(const RecordedRequest &request);
    // "POST" "/api/auth/desktop/exchange".
    FakeReply desktopExchange(const RecordedRequest &request);

    // base64url without padding of the SHA-256 of the verifier.
    static QString challengeOf(const QString &codeVerifier);

private:
    static QString newCode();
    QJsonObject signedIn();

    QHash<QString, QString> m_challengeByCode;
    int m_issued = 0;
};
