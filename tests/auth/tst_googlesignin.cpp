#include "harness/TestRegistry.h"
#include "auth/GoogleSignInAttempt.h"
#include "core/UrlQueryItems.h"
#include "core/ManualClock.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kGoogleState = QStringLiteral("g0000000000000000000000000000000000000000_-");
const QUrl kOrigin(QStringLiteral("https://pellora.app"));

Base64UrlSecret::RandomSource fixedSource(char byte)
{
    return [byte](std::span<std::byte> buffer) {
        std::fill(buffer.begin(), buffer.end(), std::byte(byte));
        return true;
    };
}

} // namespace

class TestGoogleSignIn : public QObject
{
    Q_OBJECT
private slots:
    void startAddressWithoutIntentHasNoFragment()
    {
        const QUrl url = GoogleSignInAttempt::googleMobileAuthURL(kOrigin, std::nullopt, kGoogleState);
        QCOMPARE(url.toString(QUrl::FullyEncoded),
                 QStringLiteral("https://pellora.app/auth/google/mobile?app=pellora&state=") + kGoogleState);
        QVERIFY(!url.hasFragment());
    }

    void startAddressCarriesTheIntentInTheFragment()
    {
        const QString intent = QStringLiteral("intent with&=#/ and more characters 0123456789");
        const QUrl url = GoogleSignInAttempt::googleMobileAuthURL(kOrigin, intent, kGoogleState);
        QCOMPARE(url.query(QUrl::FullyEncoded), QStringLiteral("app=pellora&state=") + kGoogleState);
        const auto items = UrlQueryItems::parse(url.fragment(QUrl::FullyEncoded));
        QCOMPARE(items, (QList<UrlQueryItem>{{QStringLiteral("signupIntent"), intent}}));
    }

    void startAddressNeedsAnOrigin()
    {
        QVERIFY(!GoogleSignInAttempt::googleMobileAuthURL(QUrl(), std::nullopt, kGoogleState).isValid());
    }

    void generatedAttemptBindsStateIntentAndTime()
    {
        ManualClock clock;
        const auto attempt = GoogleSignInAttempt::generate(QStringLiteral("held-intent"), clock, fixedSource('\x01'));
        QVERIFY(attempt);
        QCOMPARE(attempt->state(), QStringLiteral("AQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQEBAQE"));
        QCOMPARE(attempt->createdAt(), clock.now());
        QCOMPARE(attempt->boundSignupIntent(), std::optional<QString>(QStringLiteral("held-intent")));
        QVERIFY(attempt->startURL(kOrigin).toString().contains(QStringLiteral("state=") + attempt->state()));
        QVERIFY(!GoogleSignInAttempt::generate(std::nullopt, clock, [](std::span<std::byte>) { return false; }));

        const auto a = GoogleSignInAttempt::generate(std::nullopt, clock);
        const auto b = GoogleSignInAttempt::generate(std::nullopt, clock);
        QVERIFY(a && b && a->state() != b->state());
    }

    void readsTheCallback_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        const QString s = QStringLiteral("state=") + kGoogleState;
        QTest::newRow("token") << s + QStringLiteral("&token=tok") << int(GoogleAuthCallback::token) << QStringLiteral("tok");
        QTest::newRow("error wins over token")
            << QStringLiteral("token=tok&error=boom&") + s << int(GoogleAuthCallback::callbackError) << QStringLiteral("boom");
        QTest::newRow("access code as written")
            << s + QStringLiteral("&error=invitation-required") << int(GoogleAuthCallback::accessFailure)
            << QStringLiteral("invitation-required");
        QTest::newRow("empty error ignored") << s + QStringLiteral("&error=&token=tok") << int(GoogleAuthCallback::token)
                                             << QStringLiteral("tok");
        QTest::newRow("no token") << s << int(GoogleAuthCallback::missingToken) << QString();
        QTest::newRow("empty token") << s + QStringLiteral("&token=") << int(GoogleAuthCallback::missingToken) << QString();
        QTest::newRow("first token counts") << s + QStringLiteral("&token=a&token=b") << int(GoogleAuthCallback::token)
                                            << QStringLiteral("a");
        QTest::newRow("no state") << QStringLiteral("token=tok") << int(GoogleAuthCallback::unverified) << QString();
        QTest::newRow("other state") << QStringLiteral("token=tok&state=") + kGoogleState.left(42) + QStringLiteral("x") << int(GoogleAuthCallback::unverified)
                                     << QString();
        QTest::newRow("repeated state") << s + QStringLiteral("&") + s + QStringLiteral("&token=tok") << int(GoogleAuthCallback::unverified)
                                        << QString();
        QTest::newRow("error without state") << QStringLiteral("error=INVITATION_REQUIRED")
                                             << int(GoogleAuthCallback::unverified) << QString();
    }
    void readsTheCallback()
    {
        QFETCH(QString, query);
        QFETCH(int, kind);
        QFETCH(QString, value);
        ManualClock clock;
        const auto attempt = GoogleSignInAttempt::generate(std::nullopt, clock, [](std::span<std::byte> b) {
            const QByteArray bytes = QByteArray::fromBase64(kGoogleState.toLatin1(), QByteArray::Base64UrlEncoding);
            std::memcpy(b.data(), bytes.constData(), b.size());
            return true;
        });
        QVERIFY(attempt);
        QCOMPARE(attempt->state().left(42), kGoogleState.left(42)); // the last character keeps only 4 bits
        const QString bound = QString(query).replace(kGoogleState, attempt->state());
        const auto read = attempt->readCallback(QUrl(QStringLiteral("pellora://auth/google?") + bound), clock.now());
        QCOMPARE(int(read.kind), kind);
        QCOMPARE(read.value, value);
    }

    void callbackIsTakenOnlyWithinTheLifetime()
    {
        ManualClock clock;
        const auto attempt = GoogleSignInAttempt::generate(std::nullopt, clock);
        QVERIFY(attempt);
        const QUrl url(QStringLiteral("pellora://auth/google?token=tok&state=") + attempt->state());
        clock.advance(299'900ms);
        QCOMPARE(attempt->readCallback(url, clock.now()).kind, GoogleAuthCallback::token);
        clock.advance(100ms);
        QCOMPARE(attempt->readCallback(url, clock.now()).kind, GoogleAuthCallback::unverified);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestGoogleSignIn)
#include "tst_googlesignin.moc"
