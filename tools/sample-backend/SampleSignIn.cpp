/*
 * Answers the sample backend's sign-in, invitation and early-access requests, each method checking
 * its input before it builds a JSON reply or a redirect. The browser sign-in takes two calls in
 * order: desktopStart() files the caller's challenge under a new code, and desktopExchange() takes
 * it out again and compares it with the verifier. Both that exchange and providerSignIn() get
 * their tokens from signedIn(), which numbers them with a shared counter. Codes, counter and
 * early-access addresses live in memory, for as long as the object does.
 */
#include "SampleSignIn.h"

#include "HostileAccount.h"
#include "NewAccount.h"
#include "SampleData.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

FakeReply refused(int status, const QString &message)
{
    return FakeReply::json(status, QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), message}});
}

// The access gate's refusal: a status outside 2xx with the gate's code, which the client
// presents with its own recovery text.
FakeReply accessRefused(int status, const QString &code, const QString &message)
{
    return FakeReply::json(status, QJsonObject{{QStringLiteral("success"), false},
                                               {QStringLiteral("code"), code},
                                               {QStringLiteral("error"), message}});
}

// Both bounds are inclusive. Padding is rejected, since "=" is not among the accepted characters.
bool isBase64Url(const QString &text, int minimum, int maximum)
{
    if (text.size() < minimum || text.size() > maximum)
        return false;
    for (const QChar c : text) {
        // isLetterOrNumber() also accepts letters and digits of other scripts, so the limit of 128
        // is what narrows it to ASCII.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_')
            return false;
    }
    return true;
}

} // namespace

// Taking the clock as a function lets a caller supply a fixed time and get a predictable expiry.
SampleSignIn::SampleSignIn(std::function<QDateTime()> now) : m_now(std::move(now)) {}

QString SampleSignIn::challengeOf(const QString &codeVerifier)
{
    // A SHA-256 digest has 32 bytes, which make 43 base64url characters without padding. That is
    // the length desktopStart() demands of a challenge, so the encoding options and that check
    // belong together.
    return QString::fromLatin1(QCryptographicHash::hash(codeVerifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// 32 random bytes in base64url: the 43 characters the app's callback reader expects.
QString SampleSignIn::newCode()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // Fills the uninitialized buffer as 32 / 4 = 8 words. The size must stay a multiple of 4, or
    // the last bytes would be left unset.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QJsonObject SampleSignIn::signedIn(const QString &tokenPrefix, const QJsonObject &currentUser)
{
    // The counter goes up with each sign-in, so no two from this object share a token. It is
    // padded to four digits ("0001") and simply grows longer after 9999. Access and refresh token
    // of one sign-in carry the same suffix.
    const QString suffix = tokenPrefix + QStringLiteral("%1").arg(++m_issued, 4, 10, QLatin1Char('0'));
    // An empty object stands for the sample account. Only the four fields below are copied from
    // the user, so others it may have stay out of the reply.
    const QJsonObject user =
        (currentUser.isEmpty() ? SampleData::currentUser() : currentUser).value(QStringLiteral("user")).toObject();
    return QJsonObject{
        {QStringLiteral("success"), true},
        {QStringLiteral("token"), tokenPrefix + QStringLiteral("sample-signin-access-token-") + suffix},
        {QStringLiteral("refreshToken"), tokenPrefix + QStringLiteral("sample-signin-refresh-token-") + suffix},
        {QStringLiteral("user"),
         QJsonObject{{QStringLiteral("id"), user.value(QStringLiteral("id"))},
                     {QStringLiteral("email"), user.value(QStringLiteral("email"))},
                     {QStringLiteral("name"), user.value(QStringLiteral("name"))},
                     {QStringLiteral("picture"), user.value(QStringLiteral("picture"))}}},
    };
}

FakeReply SampleSignIn::providerSignIn(const RecordedRequest &request)
{
    const QJsonObject body = request.jsonObject();
    if (body.value(QStringLiteral("provider")).toString() != u"review")
        return refused(401, QStringLiteral("This sample backend signs in with e-mail only"));
    // The address is trimmed and lower-cased, so the account addresses compared with it must be
    // lower case. The password is compared exactly as sent.
    const QString email = body.value(QStringLiteral("email")).toString().trimmed().toLower();
    const QString password = body.value(QStringLiteral("password")).toString();
    // An unknown address and a wrong password get the same answer.
    if ((email != sampleEmail() && email != HostileAccount::email() && email != NewAccount::email())
        || password != samplePassword())
        return refused(401, QStringLiteral("Invalid e-mail or password"));
    if (email == NewAccount::email())
        return FakeReply::json(200, signedIn(NewAccount::tokenPrefix(), NewAccount::currentUser()));
    const bool hostile = email == HostileAccount::email();
    const QJsonObject reply = signedIn(hostile ? HostileAccount::tokenPrefix() : QString());
    if (!hostile)
        return FakeReply::json(200, reply);
    // Signed in already: what it says of the user is the hostile server's.
    RecordedRequest signedInRequest = request;
    // Goes into a copy, as the incoming request is const and arrived before this token existed.
    signedInRequest.headers.append({"Authorization", "Bearer " + reply.value("token").toString().toUtf8()});
    return HostileAccount::rewrite(FakeReply::json(200, reply), signedInRequest);
}

FakeReply SampleSignIn::desktopStart(const RecordedRequest &request)
{
    const QString state = request.queryValue(QStringLiteral("state"));
    const QString challenge = request.queryValue(QStringLiteral("code_challenge"));
    // The callback address must match exactly. State and challenge must each have the 43
    // characters that 32 bytes take in base64url; a failed check leaves no code behind.
    if (request.queryValue(QStringLiteral("redirect_uri")) != callbackAddress() || !isBase64Url(state, 43, 43)
        || !isBase64Url(challenge, 43, 43))
        return refused(400, QStringLiteral("Invalid sign-in request"));

    const QString code = newCode();
    // Filed before the redirect is built, so the code can be exchanged as soon as the browser
    // delivers it.
    m_challengeByCode.insert(code, challenge);
    QUrl callback(callbackAddress());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code"), code);
    // The state goes back unchanged, which lets the app match the callback to the sign-in it
    // started.
    query.addQueryItem(QStringLiteral("state"), state);
    callback.setQuery(query);
    const QByteArray location = callback.toEncoded();
    const QByteArray page = "<!doctype html><meta charset=utf-8><title>Pellora</title>"
                            "<p>Returning to Pellora&hellip; <a href=\"" + location + "\">Open Pellora</a></p>";
    // The page holds the same address as a link, for a browser that shows it instead of following
    // the redirect.
    return FakeReply::raw(302, page, "text/html; charset=utf-8").withHeader("Location", location);
}

FakeReply SampleSignIn::desktopExchange(const RecordedRequest &request)
{
    const QJsonObject body = request.jsonObject();
    const QString code = body.value(QStringLiteral("code")).toString();
    const QString verifier = body.value(QStringLiteral("codeVerifier")).toString();
    // A code is good once, whatever the outcome.
    const QString challenge = m_challengeByCode.take(code);
    // An unknown or already used code yields an empty challenge, which can't be a filed one
    // because those have 43 characters. As the code is gone by now, a wrong verifier or redirect
    // address means starting again at desktopStart().
    if (challenge.isEmpty() || body.value(QStringLiteral("redirectUri")).toString() != callbackAddress()
        || challengeOf(verifier) != challenge)
        return refused(400, QStringLiteral("Invalid or expired sign-in code"));
    return FakeReply::json(200, signedIn());
}

FakeReply SampleSignIn::invitationExchange(const RecordedRequest &request)
{
    // Surrounding spaces are ignored, but upper and lower case count.
    if (request.jsonObject().value(QStringLiteral("invitation")).toString().trimmed() != sampleInvitationCode())
        return accessRefused(403, QStringLiteral("INVITATION_INVALID"), QStringLiteral("This invitation is not valid"));
    // Conversion to UTC makes the ISO text end in "Z" whatever zone the clock reports. A clock at
    // 10:00 UTC gives 10:00 UTC on the next day.
    const QDateTime expiry = m_now().toUTC().addSecs(signupIntentLifetimeSeconds);
    return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                            {QStringLiteral("signupIntent"), QStringLiteral("sample-intent-") + newCode()},
                                            {QStringLiteral("expiresAt"), expiry.toString(Qt::ISODate)}});
}

FakeReply SampleSignIn::earlyAccess(const RecordedRequest &request)
{
    static const QRegularExpression shape(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    const QString email = request.jsonObject().value(QStringLiteral("email")).toString().trimmed().toLower();
    if (email.size() > 254 || !shape.match(email).hasMatch())
        return refused(400, QStringLiteral("Enter a valid email address."));
    const bool repeated = m_accessRequests.contains(email);
    m_accessRequests.insert(email);
    return FakeReply::json(200, QJsonObject{{QStringLiteral("success"), true},
                                            {QStringLiteral("status"), repeated ? QStringLiteral("already-requested")
                                                                                : QStringLiteral("submitted")}});
}
