/*
 * Drives the client's sign-in and access-gate calls against sample answers served by a test
 * backend, and checks both the results and whether the client ends up authenticated. Tests build
 * their own ClientFixture and mostly fill its backend with SampleData; the expiry test instead
 * wires one handler with a fixed clock. The browser sign-in has a strict order: generate an
 * attempt, open its start page, parse the redirect, exchange the code with the attempt's verifier,
 * then install the tokens. The backend remembers used codes and requested addresses, so repeated
 * calls within a test must share one fixture.
 */
#include "auth/AuthEndpoints.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "SampleData.h"
#include "SampleSignIn.h"
#include "auth/AuthResponse.h"
#include "auth/BrowserAuthCallback.h"
#include "auth/DesktopAuthorizationAttempt.h"
#include "auth/DesktopAuthorizationCodeExchange.h"
#include "auth/PelloraEarlyAccessResponse.h"
#include "auth/PelloraInvitationExchangeResponse.h"
#include "core/DateParsing.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QUrlQuery>

// The sign-ins of the sample backend that the run command starts, driven by the app's own
// client and sign-in models: the e-mail sign-in a developer build offers, and the browser
// sign-in's start page, callback and code exchange; and the access gate's invitation
// exchange and early-access request that the access sheet sends.
class TestSampleSignIn : public QObject
{
    Q_OBJECT

private slots:
    void emailSignInAcceptsTheSampleAccount_data();
    void emailSignInAcceptsTheSampleAccount();
    void emailSignInRefusesOtherCredentials_data();
    void emailSignInRefusesOtherCredentials();
    void browserSignInComesBackWithACodeForTheAttempt();
    void startPageRefusesAnotherReturnAddress();
    void aWrongVerifierGetsNoTokens();
    void invitationExchangeAcceptsOnlyTheSampleCode_data();
    void invitationExchangeAcceptsOnlyTheSampleCode();
    void aSampleIntentExpiresADayAfterTheExchange();
    void earlyAccessTakesAWellFormedAddressOnce();
    void earlyAccessRefusesAMalformedAddress();

private:
    // The start page's answer, without following its redirect.
    static QNetworkReply *openStartPage(ClientFixture &fixture, const QUrl &url);
};

// Blocks until the reply finishes or five seconds pass. The caller owns the reply and must delete
// it before the fixture, whose network manager is its parent; the callers do so by declaring their
// unique_ptr after the fixture.
QNetworkReply *TestSampleSignIn::openStartPage(ClientFixture &fixture, const QUrl &url)
{
    QNetworkRequest request(url);
    // Qt follows redirects by default. Then the 302 and its Location header, which carry the
    // callback, would not be there to read.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = fixture.network.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The spy exists before this check, so a finish cannot slip by between the two. A timeout is
    // not reported here: the reply comes back unfinished, and it is left to the caller's checks on
    // status and headers.
    if (!reply->isFinished())
        finished.wait(5000);
    return reply;
}

void TestSampleSignIn::emailSignInAcceptsTheSampleAccount_data()
{
    QTest::addColumn<QString>("email");
    QTest::newRow("as given") << SampleSignIn::sampleEmail();
    QTest::newRow("capitals") << QStringLiteral("Maya.Chen@Example.com");
}

void TestSampleSignIn::emailSignInAcceptsTheSampleAccount()
{
    QFETCH(QString, email);
    ClientFixture fixture;
    SampleData::install(fixture.backend);
    const auto result = await(AuthEndpoints::authenticateWithReview(*fixture.client, email, SampleSignIn::samplePassword()));
    QVERIFY(result.ok());
    const AuthResponse &answer = result.value();
    QVERIFY(answer.success);
    // QVERIFY leaves the test on failure, so the dereferences below are reached only with a user
    // present.
    QVERIFY(answer.user);
    QCOMPARE(answer.user->id, 48213);
    // The account's own spelling comes back, not the typed one: the capitals row must yield
    // sampleEmail() as well.
    QCOMPARE(answer.user->email, SampleSignIn::sampleEmail());
    // This call alone leaves the client signed in; the browser sign-in needs a separate step to
    // install its tokens.
    QVERIFY(fixture.client->isAuthenticated());
}

void TestSampleSignIn::emailSignInRefusesOtherCredentials_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    // Each row keeps one half of the credentials right, so a check of only the address or only the
    // password would let one of them in.
    QTest::newRow("wrong password") << SampleSignIn::sampleEmail() << QStringLiteral("guess");
    QTest::newRow("other account") << QStringLiteral("someone@example.com") << SampleSignIn::samplePassword();
}

void TestSampleSignIn::emailSignInRefusesOtherCredentials()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    ClientFixture fixture;
    SampleData::install(fixture.backend);
    const auto result = await(AuthEndpoints::authenticateWithReview(*fixture.client, email, password));
    QVERIFY(!result.ok());
    QVERIFY(result.error().is(APIError::Kind::Unauthorized));
    QVERIFY(!fixture.client->isAuthenticated());
}

void TestSampleSignIn::browserSignInComesBackWithACodeForTheAttempt()
{
    ClientFixture fixture;
    SampleData::install(fixture.backend);
    // The same attempt must supply the start page's URL, judge the callback and give the verifier;
    // mixing two attempts is the case aWrongVerifierGetsNoTokens covers.
    const auto attempt = DesktopAuthorizationAttempt::generate();
    QVERIFY(attempt.ok());

    // The URL is built on the test backend's address, so the start page is asked of the sample
    // answers.
    std::unique_ptr<QNetworkReply> reply(openStartPage(fixture, attempt.value().signInURL(fixture.backend.url())));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 302);
    const QUrl location(QString::fromUtf8(reply->rawHeader("Location")));
    const auto callback = BrowserAuthCallback::parse(location);
    QVERIFY2(callback, qPrintable(location.toString()));
    // The attempt takes the callback and the current time and yields the code as an optional,
    // which has to be checked before it is dereferenced for the exchange.
    const auto code = attempt.value().authorizationCode(*callback, QDateTime::currentDateTimeUtc());
    QVERIFY(code);

    const auto exchange = await(AuthEndpoints::exchangeDesktopAuthorizationCode(*fixture.client, *code, attempt.value().codeVerifier(),
                                                                                 std::nullopt));
    QVERIFY(exchange.ok());
    // The exchange result is handed to the client here; only after this step is the client
    // expected to be authenticated.
    QVERIFY(AuthEndpoints::installDesktopAuthorizationTokens(*fixture.client, exchange.value(), false));
    QVERIFY(fixture.client->isAuthenticated());

    // A code is good once.
    const auto again = await(AuthEndpoints::exchangeDesktopAuthorizationCode(*fixture.client, *code, attempt.value().codeVerifier(),
                                                                              std::nullopt));
    // Code and verifier are the ones that just succeeded, so the earlier use is what makes the
    // difference.
    QVERIFY(!again.ok());
}

void TestSampleSignIn::startPageRefusesAnotherReturnAddress()
{
    ClientFixture fixture;
    SampleData::install(fixture.backend);
    const auto attempt = DesktopAuthorizationAttempt::generate();
    QVERIFY(attempt.ok());
    QUrl url = attempt.value().signInURL(fixture.backend.url());
    QUrlQuery query(url);
    // Makes sure the parameter is replaced and not merely added: if the URL named it differently,
    // the original return address would stay in place and the test would prove nothing.
    QVERIFY(query.hasQueryItem(QStringLiteral("redirect_uri")));
    // addQueryItem appends without replacing, so skipping the removal would send two redirect_uri
    // items.
    query.removeQueryItem(QStringLiteral("redirect_uri"));
    query.addQueryItem(QStringLiteral("redirect_uri"), QStringLiteral("https://evil.example/"));
    url.setQuery(query);
    std::unique_ptr<QNetworkReply> reply(openStartPage(fixture, url));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
    // Beyond the error status, the answer must not name any address to go on to.
    QVERIFY(reply->rawHeader("Location").isEmpty());
}

void TestSampleSignIn::aWrongVerifierGetsNoTokens()
{
    ClientFixture fixture;
    SampleData::install(fixture.backend);
    const auto attempt = DesktopAuthorizationAttempt::generate();
    // A second generated attempt gives a verifier of the proper form that belongs to a different
    // sign-in, so the refusal comes from the mismatch and not from a malformed value.
    const auto other = DesktopAuthorizationAttempt::generate();
    QVERIFY(attempt.ok() && other.ok());
    std::unique_ptr<QNetworkReply> reply(openStartPage(fixture, attempt.value().signInURL(fixture.backend.url())));
    const auto callback = BrowserAuthCallback::parse(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
    QVERIFY(callback);

    // The code is taken straight from the callback, since only the exchange is under test here.
    const auto exchange = await(AuthEndpoints::exchangeDesktopAuthorizationCode(*fixture.client, callback->code, other.value().codeVerifier(),
                                                                                 std::nullopt));
    QVERIFY(!exchange.ok());
    QVERIFY(!fixture.client->isAuthenticated());
}

void TestSampleSignIn::invitationExchangeAcceptsOnlyTheSampleCode_data()
{
    QTest::addColumn<QString>("invitation");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the sample code") << SampleSignIn::sampleInvitationCode() << true;
    // Unlike the e-mail address, the invitation code is compared with its case.
    QTest::newRow("lower case") << SampleSignIn::sampleInvitationCode().toLower() << false;
    QTest::newRow("another code") << QString(40, u'q') << false;
}

void TestSampleSignIn::invitationExchangeAcceptsOnlyTheSampleCode()
{
    QFETCH(QString, invitation);
    QFETCH(bool, accepted);
    ClientFixture fixture;
    SampleData::install(fixture.backend);
    const auto result = await(AuthEndpoints::exchangePelloraInvitation(*fixture.client, invitation));
    QCOMPARE(result.ok(), accepted);
    // A result holds either a value or an error, so each branch reads only the side that its row
    // promises.
    if (accepted) {
        QVERIFY(result.value().success);
        QVERIFY(result.value().signupIntent.size() >= 32);
        QVERIFY(DateParsing::parse(result.value().expiresAt));
    } else {
        // The access-gate envelope the client presents as a refused invitation.
        QVERIFY(result.error().is(APIError::Kind::PelloraAccess));
        QCOMPARE(result.error().serverCode(), std::optional<QString>(QStringLiteral("INVITATION_INVALID")));
        // A refused invitation is a 403 with its own error kind, distinct from the Unauthorized
        // that wrong credentials give.
        QCOMPARE(result.error().statusCode(), 403);
    }
}

void TestSampleSignIn::aSampleIntentExpiresADayAfterTheExchange()
{
    const QDateTime exchangedAt(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc());
    // The clock is passed in and stands still, so the expiry can be compared exactly. The object
    // is declared before the fixture because the backend's handler refers to it and must not
    // outlive it.
    SampleSignIn signIn([exchangedAt] { return exchangedAt; });
    ClientFixture fixture;
    fixture.backend.on(QStringLiteral("POST"), QStringLiteral("/api/pellora/invitations/exchange"),
                       [&signIn](const RecordedRequest &request) { return signIn.invitationExchange(request); });
    const auto first = await(AuthEndpoints::exchangePelloraInvitation(*fixture.client, SampleSignIn::sampleInvitationCode()));
    const auto second = await(AuthEndpoints::exchangePelloraInvitation(*fixture.client, SampleSignIn::sampleInvitationCode()));
    QVERIFY(first.ok() && second.ok());
    // 24 * 60 * 60 is 86,400 seconds, so an exchange at 05:06:07 UTC on 4 March expires at
    // 05:06:07 UTC on 5 March.
    QCOMPARE(DateParsing::parse(first.value().expiresAt), std::optional(exchangedAt.addSecs(24 * 60 * 60)));
    // Same code and same clock reading, yet two intents: an intent cannot be derived from those
    // two alone. It also shows that the invitation code, unlike an authorization code, can be
    // exchanged again.
    QVERIFY(first.value().signupIntent != second.value().signupIntent);
}

void TestSampleSignIn::earlyAccessTakesAWellFormedAddressOnce()
{
    ClientFixture fixture;
    SampleData::install(fixture.backend);
    const auto first = await(AuthEndpoints::requestPelloraEarlyAccess(*fixture.client, QStringLiteral("ada@example.com")));
    // The leading space and the capital must not make this a new address.
    const auto again = await(AuthEndpoints::requestPelloraEarlyAccess(*fixture.client, QStringLiteral(" Ada@Example.com")));
    // A third, different address shows that "already-requested" depends on the address and not on
    // there having been an earlier request.
    const auto other = await(AuthEndpoints::requestPelloraEarlyAccess(*fixture.client, QStringLiteral("lin@example.org")));
    QVERIFY(first.ok() && again.ok() && other.ok());
    QCOMPARE(first.value().status, QStringLiteral("submitted"));
    QCOMPARE(again.value().status, QStringLiteral("already-requested"));
    QCOMPARE(other.value().status, QStringLiteral("submitted"));
    // A repeated request still counts as a success; only the status tells it apart.
    QVERIFY(first.value().success && again.value().success && other.value().success);
}

void TestSampleSignIn::earlyAccessRefusesAMalformedAddress()
{
    ClientFixture fixture;
    SampleData::install(fixture.backend);
    const auto result = await(AuthEndpoints::requestPelloraEarlyAccess(*fixture.client, QStringLiteral("not-an-address")));
    QVERIFY(!result.ok());
    QCOMPARE(result.error().statusCode(), 400);
}

PELLORA_TEST_GUILESS_MAIN(TestSampleSignIn)
#include "tst_samplesignin.moc"
