/*
 * Covers both ends of the Google sign-in: the address that opens the service's page and the
 * callback address that returns. An attempt binds an optional signup intent and a creation time;
 * startURL puts the intent in the address, and readCallback sorts the answer into a kind and a
 * value, provided the attempt is still young enough.
 */
#include "harness/TestRegistry.h"
#include "auth/GoogleSignInAttempt.h"
#include "core/UrlQueryItems.h"
#include "core/ManualClock.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// A bare origin, to which the code under test adds path, query and fragment.
const QUrl kOrigin(QStringLiteral("https://pellora.app"));

} // namespace

class TestGoogleSignIn : public QObject
{
    Q_OBJECT
private slots:
    // The service's page is asked for exactly as it reads it: one query item, nothing of ours.
    void startAddressWithoutIntentHasNoFragment()
    {
        const QUrl url = GoogleSignInAttempt::googleMobileAuthURL(kOrigin, std::nullopt);
        QCOMPARE(url.toString(QUrl::FullyEncoded), QStringLiteral("https://pellora.app/auth/google/mobile?app=pellora"));
        QVERIFY(!url.hasFragment());
    }

    void startAddressCarriesTheIntentInTheFragment()
    {
        // The text holds &, = and #, which would split or cut the fragment if written raw. Getting
        // one whole item back proves that the value was encoded.
        const QString intent = QStringLiteral("intent with&=#/ and more characters 0123456789");
        const QUrl url = GoogleSignInAttempt::googleMobileAuthURL(kOrigin, intent);
        // The intent must stay out of the query: browsers send the query to the server but keep
        // the fragment to themselves.
        QCOMPARE(url.query(QUrl::FullyEncoded), QStringLiteral("app=pellora"));
        const auto items = UrlQueryItems::parse(url.fragment(QUrl::FullyEncoded));
        QCOMPARE(items, (QList<UrlQueryItem>{{QStringLiteral("signupIntent"), intent}}));
    }

    void startAddressNeedsAnOrigin()
    {
        QVERIFY(!GoogleSignInAttempt::googleMobileAuthURL(QUrl(), std::nullopt).isValid());
    }

    void attemptRemembersItsIntentAndTime()
    {
        ManualClock clock;
        const auto attempt = GoogleSignInAttempt::begin(QStringLiteral("held-intent"), clock);
        QCOMPARE(attempt.createdAt(), clock.now());
        QCOMPARE(attempt.boundSignupIntent(), std::optional<QString>(QStringLiteral("held-intent")));
        // The attempt has to pass on the intent it was begun with, so its address equals the one
        // built directly from that intent.
        QCOMPARE(attempt.startURL(kOrigin), GoogleSignInAttempt::googleMobileAuthURL(kOrigin, QStringLiteral("held-intent")));
    }

    void readsTheCallback_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::newRow("token") << QStringLiteral("token=tok") << int(GoogleAuthCallback::token) << QStringLiteral("tok");
        // Together the rows fix an order: a non-empty error decides first, then the first token,
        // and a missing or empty token gives missingToken with an empty value.
        QTest::newRow("error wins over token")
            << QStringLiteral("token=tok&error=boom") << int(GoogleAuthCallback::callbackError) << QStringLiteral("boom");
        // A recognised access code becomes accessFailure instead of callbackError, yet its value
        // keeps the hyphens and lower case it arrived with.
        QTest::newRow("access code as written")
            << QStringLiteral("error=invitation-required") << int(GoogleAuthCallback::accessFailure)
            << QStringLiteral("invitation-required");
        QTest::newRow("empty error ignored") << QStringLiteral("error=&token=tok") << int(GoogleAuthCallback::token)
                                             << QStringLiteral("tok");
        QTest::newRow("no token") << QString() << int(GoogleAuthCallback::missingToken) << QString();
        QTest::newRow("empty token") << QStringLiteral("token=") << int(GoogleAuthCallback::missingToken) << QString();
        QTest::newRow("first token counts") << QStringLiteral("token=a&token=b") << int(GoogleAuthCallback::token)
                                            << QStringLiteral("a");
        // The state item changes nothing here, unlike in the desktop callback, where it must
        // match.
        QTest::newRow("other items are not read") << QStringLiteral("state=x&token=tok") << int(GoogleAuthCallback::token)
                                                  << QStringLiteral("tok");
    }
    void readsTheCallback()
    {
        QFETCH(QString, query);
        QFETCH(int, kind);
        QFETCH(QString, value);
        ManualClock clock;
        const auto attempt = GoogleSignInAttempt::begin(std::nullopt, clock);
        // The callback is read at the moment of creation, age 0, so the lifetime can't influence
        // these rows.
        const auto read = attempt.readCallback(QUrl(QStringLiteral("pellora://auth/google?") + query), clock.now());
        QCOMPARE(int(read.kind), kind);
        QCOMPARE(read.value, value);
    }

    void callbackIsTakenOnlyWithinTheLifetime()
    {
        ManualClock clock;
        const auto attempt = GoogleSignInAttempt::begin(std::nullopt, clock);
        const QUrl url(QStringLiteral("pellora://auth/google?token=tok"));
        clock.advance(299'900ms);
        QCOMPARE(attempt.readCallback(url, clock.now()).kind, GoogleAuthCallback::token);
        clock.advance(100ms);
        // At exactly 300 s the result is unverified even though the address carries a good token:
        // age is judged before content.
        QCOMPARE(attempt.readCallback(url, clock.now()).kind, GoogleAuthCallback::unverified);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestGoogleSignIn)
#include "tst_googlesignin.moc"
