/*
 * Follows one desktop sign-in attempt from creation to the moment it releases an authorization
 * code. An attempt ties together a state, a code verifier and a creation time; the state and the
 * challenge derived from the verifier go out in the sign-in address. The callback address comes
 * back through a strict parser, and the attempt then compares the returned state and its own age
 * before giving up the code. Time comes from a manual clock or an explicit date, so the limits are
 * tested without waiting.
 */
#include "harness/TestRegistry.h"
#include "auth/CallbackValues.h"
#include "auth/BrowserAuthCallback.h"
#include "auth/DesktopAuthorizationAttempt.h"
#include "core/UrlQueryItems.h"
#include "core/ManualClock.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// The example verifier of RFC 7636 Appendix B, whose S256 challenge is published and can be
// compared literally. Its 43 characters are also the shortest length that make accepts.
const QString kVerifier = QStringLiteral("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");

// Holds state and verifier fixed so that a test varies nothing but the creation time. Both
// constants must pass the checks in make, because value() is read straight afterwards.
DesktopAuthorizationAttempt attemptAt(const QDateTime &createdAt)
{
    auto made = DesktopAuthorizationAttempt::make(kState, kVerifier, createdAt);
    Q_ASSERT(made.ok());
    return made.value();
}

// Counts up from one byte value, so that successive secrets differ and are predictable.
Base64UrlSecret::RandomSource countingSource()
{
    // The counter sits behind a shared pointer so that copies of the returned lambda continue one
    // sequence instead of each starting again at 0. Two fills of 32 bytes therefore give 0 to 31
    // and then 32 to 63; after 255 the mask brings the value back to 0.
    auto next = std::make_shared<int>(0);
    return [next](std::span<std::byte> buffer) {
        for (std::byte &b : buffer)
            b = std::byte((*next)++ & 0xff);
        // True reports that the buffer was filled; a source returning false makes generate fail,
        // as randomFailureStopsGeneration shows.
        return true;
    };
}

} // namespace

// Qt Test runs each private slot as a test function. A slot whose name ends in _data isn't a test
// itself: it fills the table for the slot of the same name, which then runs once per row.
class TestDesktopAuthorization : public QObject
{
    Q_OBJECT
private slots:
    void challengeMatchesRfc7636AppendixB()
    {
        // S256 hashes the ASCII verifier with SHA-256 and writes the digest as unpadded Base64url.
        // The static function and the attempt's own accessor are compared with the same literal,
        // so they can't drift apart.
        QCOMPARE(DesktopAuthorizationAttempt::challenge(kVerifier),
                 QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
        QCOMPARE(attemptAt(QDateTime::currentDateTimeUtc()).codeChallenge(),
                 QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"));
    }

    void generatedAttemptsHaveFreshSecretsAndTheClocksTime()
    {
        ManualClock clock;
        const auto first = DesktopAuthorizationAttempt::generate(clock);
        clock.advance(5s);
        const auto second = DesktopAuthorizationAttempt::generate(clock);
        QVERIFY(first.ok() && second.ok());
        for (const auto *attempt : {&first.value(), &second.value()}) {
            // 32 bytes are 256 bits, and at 6 bits a character unpadded Base64url needs 43
            // characters. This holds for the two random secrets and for the SHA-256 digest alike.
            QCOMPARE(attempt->state().size(), 43);
            QCOMPARE(attempt->codeVerifier().size(), 43);
            QCOMPARE(attempt->codeChallenge().size(), 43);
            QCOMPARE(attempt->codeChallenge(), DesktopAuthorizationAttempt::challenge(attempt->codeVerifier()));
        }
        QVERIFY(first.value().state() != second.value().state());
        QVERIFY(first.value().codeVerifier() != second.value().codeVerifier());
        QVERIFY(first.value().state() != first.value().codeVerifier());
        // The clock moved 5 seconds after the first attempt was made, so its creation time must
        // lie 5 seconds behind now. Reading the system clock instead would break this.
        QCOMPARE(first.value().createdAt(), clock.now().addSecs(-5));
    }

    void generatedStateAndVerifierAreIndependentDraws()
    {
        ManualClock clock;
        // Pins the order of the draws: the state takes the first 32 bytes and the verifier the
        // next 32. Bytes 0, 1, 2 encode as "AAEC" and bytes 32, 33, 34 as "ICEi", which is how the
        // two expected strings begin.
        const auto attempt = DesktopAuthorizationAttempt::generate(clock, countingSource());
        QVERIFY(attempt.ok());
        // Bytes 0..31 and 32..63.
        QCOMPARE(attempt.value().state(), QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8"));
        QCOMPARE(attempt.value().codeVerifier(), QStringLiteral("ICEiIyQlJicoKSorLC0uLzAxMjM0NTY3ODk6Ozw9Pj8"));
    }

    void randomFailureStopsGeneration()
    {
        ManualClock clock;
        auto calls = std::make_shared<int>(0);
        // The first call returns 1 < 2, true, and the second 2 < 2, false, so the state is drawn
        // and the verifier fails. The buffer is filled both times, which leaves the return value
        // as the only sign of failure.
        auto failsSecondTime = [calls](std::span<std::byte> buffer) {
            std::fill(buffer.begin(), buffer.end(), std::byte{7});
            return ++*calls < 2;
        };
        const auto attempt = DesktopAuthorizationAttempt::generate(clock, failsSecondTime);
        QVERIFY(!attempt.ok());
        QCOMPARE(attempt.error(), DesktopAuthorizationAttemptError::randomGenerationFailed);
    }

    void validatingInitialiser_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("verifier");
        QTest::addColumn<int>("expected"); // -1 = accepted

        // Errors are stored as int so that one column can also hold -1 for acceptance. This needs
        // every error used here to convert to a non-negative number, since the test branches on
        // expected < 0.
        const int invalidState = int(DesktopAuthorizationAttemptError::invalidState);
        const int invalidVerifier = int(DesktopAuthorizationAttemptError::invalidCodeVerifier);
        // The four length rows sit on both sides of each limit: 43 and 128 are accepted, 42 and
        // 129 are not.
        QTest::newRow("verifier 43") << kState << QString(43, u'a') << -1;
        QTest::newRow("verifier 128") << kState << QString(128, u'a') << -1;
        QTest::newRow("verifier 42") << kState << QString(42, u'a') << invalidVerifier;
        QTest::newRow("verifier 129") << kState << QString(129, u'a') << invalidVerifier;
        // 42 letters plus one foreign character make 43, a valid length, so only the character can
        // cause the refusal. The state row with a space is built the same way.
        QTest::newRow("verifier with +") << kState << QString(42, u'a') + u'+' << invalidVerifier;
        QTest::newRow("verifier with /") << kState << QString(42, u'a') + u'/' << invalidVerifier;
        QTest::newRow("verifier with =") << kState << QString(42, u'a') + u'=' << invalidVerifier;
        QTest::newRow("verifier with é") << kState << QString(42, u'a') + u'é' << invalidVerifier;
        QTest::newRow("state 42") << QString(42, u'a') << kVerifier << invalidState;
        QTest::newRow("state 44") << QString(44, u'a') << kVerifier << invalidState;
        QTest::newRow("state with space") << QString(42, u'a') + u' ' << kVerifier << invalidState;
        // With both values invalid the state's error is reported, which fixes the order of the
        // checks in make.
        QTest::newRow("both bad: state first") << QString(1, u'a') << QString(1, u'a') << invalidState;
    }
    void validatingInitialiser()
    {
        QFETCH(QString, state);
        QFETCH(QString, verifier);
        QFETCH(int, expected);
        const auto made = DesktopAuthorizationAttempt::make(state, verifier, QDateTime::currentDateTimeUtc());
        if (expected < 0) {
            QVERIFY(made.ok());
            // The challenge stays at 43 characters even for a 128-character verifier, because the
            // digest has a fixed size.
            QCOMPARE(made.value().codeChallenge().size(), 43);
        } else {
            QVERIFY(!made.ok());
            QCOMPARE(int(made.error()), expected);
        }
    }

    void signInUrlCarriesTheFourItemsInOrder()
    {
        const auto attempt = attemptAt(QDateTime::currentDateTimeUtc());
        // Only scheme and host of the given address should survive; the path and query here are
        // present to show that they are replaced.
        const QUrl url = attempt.signInURL(QUrl(QStringLiteral("https://pellora.app/ignored/path?x=1")));
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.host(), QStringLiteral("pellora.app"));
        QCOMPARE(url.path(), QStringLiteral("/api/auth/desktop/start"));
        // The query is passed on still encoded, so that the parser splits the items before
        // decoding them. Comparing by index makes the order part of the contract.
        const auto items = UrlQueryItems::parse(url.query(QUrl::FullyEncoded));
        QCOMPARE(items.size(), 4);
        QCOMPARE(items.at(0), (UrlQueryItem{QStringLiteral("source"), QStringLiteral("dmg")}));
        QCOMPARE(items.at(1), (UrlQueryItem{QStringLiteral("state"), kState}));
        QCOMPARE(items.at(2), (UrlQueryItem{QStringLiteral("code_challenge"), attempt.codeChallenge()}));
        QCOMPARE(items.at(3), (UrlQueryItem{QStringLiteral("redirect_uri"), QStringLiteral("pellora://auth/callback")}));
        // The verifier never appears in the page's address.
        QVERIFY(!url.toString().contains(kVerifier));
    }

    void signInUrlNeedsAnOrigin()
    {
        // An empty origin yields an invalid address instead of a relative one, while leaving the
        // argument out uses a default that is valid.
        QVERIFY(!attemptAt(QDateTime::currentDateTimeUtc()).signInURL(QUrl()).isValid());
        QVERIFY(attemptAt(QDateTime::currentDateTimeUtc()).signInURL().isValid());
    }

    void callbackParsing_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("parses");

        const QString good = QStringLiteral("pellora://auth/callback?code=") + kCode + QStringLiteral("&state=") + kState;
        QTest::newRow("plain") << good << true;
        QTest::newRow("state before code") << QStringLiteral("pellora://auth/callback?state=") + kState + QStringLiteral("&code=") + kCode << true;
        // QUrl lowercases scheme and host when it parses but keeps the case of the path. That is
        // why this row is accepted and "/Callback" below is refused.
        QTest::newRow("capital scheme and host")
            << QStringLiteral("PELLORA://AUTH/callback?code=") + kCode + QStringLiteral("&state=") + kState << true;
        // %63 is the letter c and mid(1) drops the first character of kCode, so the row decodes
        // back to kCode only while that constant begins with c.
        QTest::newRow("percent-encoded code") << QStringLiteral("pellora://auth/callback?code=%63") + kCode.mid(1) + QStringLiteral("&state=") + kState
                                              << true;
        QTest::newRow("other scheme") << QStringLiteral("https://auth/callback?code=") + kCode + QStringLiteral("&state=") + kState << false;
        QTest::newRow("other host") << QStringLiteral("pellora://login/callback?code=") + kCode + QStringLiteral("&state=") + kState << false;
        // With a single slash the address has no authority part, so its host is empty and
        // "callback" belongs to the path.
        QTest::newRow("no host") << QStringLiteral("pellora:/callback?code=") + kCode + QStringLiteral("&state=") + kState << false;
        QTest::newRow("path in capitals") << QStringLiteral("pellora://auth/Callback?code=") + kCode + QStringLiteral("&state=") + kState << false;
        QTest::newRow("trailing slash") << QStringLiteral("pellora://auth/callback/?code=") + kCode + QStringLiteral("&state=") + kState << false;
        QTest::newRow("extra item") << good + QStringLiteral("&extra=1") << false;
        // The trailing & adds an empty third item. The parser wants exactly one code and one
        // state, so even an item without content is refused.
        QTest::newRow("empty item") << good + QStringLiteral("&") << false;
        QTest::newRow("repeated state") << good + QStringLiteral("&state=") + kState << false;
        QTest::newRow("missing state") << QStringLiteral("pellora://auth/callback?code=") + kCode << false;
        QTest::newRow("no query") << QStringLiteral("pellora://auth/callback") << false;
        QTest::newRow("fragment") << good + QStringLiteral("#x") << false;
        // QUrl tells an empty fragment from an absent one, so a bare # at the end is enough for
        // refusal.
        QTest::newRow("empty fragment") << good + QStringLiteral("#") << false;
        QTest::newRow("port") << QStringLiteral("pellora://auth:8080/callback?code=") + kCode + QStringLiteral("&state=") + kState << false;
        QTest::newRow("user") << QStringLiteral("pellora://eve@auth/callback?code=") + kCode + QStringLiteral("&state=") + kState << false;
        QTest::newRow("user and password")
            << QStringLiteral("pellora://eve:pw@auth/callback?code=") + kCode + QStringLiteral("&state=") + kState << false;
        QTest::newRow("code 42") << QStringLiteral("pellora://auth/callback?code=") + kCode.left(42) + QStringLiteral("&state=") + kState << false;
        QTest::newRow("code 44") << QStringLiteral("pellora://auth/callback?code=") + kCode + QStringLiteral("a&state=") + kState << false;
        QTest::newRow("code with =") << QStringLiteral("pellora://auth/callback?code=") + kCode.left(42) + QStringLiteral("=&state=") + kState
                                     << false;
        QTest::newRow("code with +") << QStringLiteral("pellora://auth/callback?code=") + kCode.left(42) + QStringLiteral("+&state=") + kState
                                     << false;
        QTest::newRow("code without value") << QStringLiteral("pellora://auth/callback?code&state=") + kState << false;
        QTest::newRow("state 42") << QStringLiteral("pellora://auth/callback?code=") + kCode + QStringLiteral("&state=") + kState.left(42) << false;
    }
    void callbackParsing()
    {
        QFETCH(QString, url);
        QFETCH(bool, parses);
        const auto callback = BrowserAuthCallback::parse(QUrl(url));
        QCOMPARE(callback.has_value(), parses);
        // The comparison above leaves the function when it fails, so the optional is known to hold
        // a value before it is dereferenced here.
        if (parses) {
            QCOMPARE(callback->code, kCode);
            QCOMPARE(callback->state, kState);
        }
    }

    void codeIsGivenOnlyToAFreshAttemptWithItsState()
    {
        ManualClock clock;
        const auto attempt = attemptAt(clock.now());
        const BrowserAuthCallback callback{kCode, kState};

        // The same attempt and callback are used throughout, so handing out the code doesn't use
        // the attempt up; only its age changes the answer.
        QCOMPARE(attempt.authorizationCode(callback, clock.now()), std::optional<QString>(kCode));
        clock.advance(299'900ms);
        QCOMPARE(attempt.authorizationCode(callback, clock.now()), std::optional<QString>(kCode));
        // 299.9 s plus 0.1 s makes the age exactly 300 s, which is already too old: the code is
        // given only while the age is below the limit.
        clock.advance(100ms); // exactly 300 seconds
        QCOMPARE(attempt.authorizationCode(callback, clock.now()), std::nullopt);
        clock.advance(1h);
        QCOMPARE(attempt.authorizationCode(callback, clock.now()), std::nullopt);
    }

    void clockSetBackCountsAsFresh()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto attempt = attemptAt(now);
        // The age here is -60 s. A clock set back during sign-in must not cost the user the
        // attempt, so a negative age passes.
        QCOMPARE(attempt.authorizationCode({kCode, kState}, now.addSecs(-60)), std::optional<QString>(kCode));
        // An invalid date gives no usable age and is refused, although the state matches.
        QCOMPARE(attempt.authorizationCode({kCode, kState}, QDateTime()), std::nullopt);
    }

    void stateMustMatchExactly()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto attempt = attemptAt(now);
        QString otherCase = kState;
        // Only the case of one letter differs, so a comparison that ignores case would wrongly
        // pass. The check needs a kState that doesn't begin with a capital S.
        otherCase[0] = u'S';
        QCOMPARE(attempt.authorizationCode({kCode, otherCase}, now), std::nullopt);
        QCOMPARE(attempt.authorizationCode({kCode, kState.left(42)}, now), std::nullopt);
        QCOMPARE(attempt.authorizationCode({kCode, QString()}, now), std::nullopt);
    }
};

// The class is defined in a .cpp file, so the moc output has to be included after it; without that
// include the Q_OBJECT members have no definitions and linking fails.
PELLORA_TEST_GUILESS_MAIN(TestDesktopAuthorization)
#include "tst_desktopauthorization.moc"
