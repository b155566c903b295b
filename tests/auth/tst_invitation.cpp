/*
 * Tests the rules around invited access: which links count as invitations, how access codes and
 * email addresses are normalised, and which failures end a signup intent. It also covers how a
 * pending intent is written to text with its expiry and restored later. Links, codes and emails
 * are checked as plain input and output; the restart test moves a manual clock past the expiry.
 */
#include "harness/TestRegistry.h"
#include "auth/InvitationValues.h"
#include "net/PelloraAccessCode.h"
#include "auth/PelloraInvitationLink.h"
#include "auth/PendingSignupIntent.h"
#include "auth/AccessGatePolicy.h"
#include "core/ManualClock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QTest>

using namespace std::chrono_literals;


class TestInvitation : public QObject
{
    Q_OBJECT
private slots:
    void invitationLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("isLink");
        QTest::addColumn<QString>("token");  // "-" = absent
        QTest::addColumn<QString>("intent"); // "-" = absent

        // The plain "-" literals arrive in the QString columns as QString, because Qt Test
        // converts C strings on insertion.
        QTest::newRow("token") << QStringLiteral("https://pellora.app/invite#token=") + kToken << true << kToken << "-";
        QTest::newRow("www host") << QStringLiteral("https://www.pellora.app/invite#token=") + kToken << true << kToken << "-";
        QTest::newRow("host in capitals") << QStringLiteral("HTTPS://PELLORA.APP/invite#token=") + kToken << true << kToken << "-";
        QTest::newRow("both") << QStringLiteral("https://pellora.app/invite#token=") + kToken + QStringLiteral("&signupIntent=") + kIntent << true
                              << kToken << kIntent;
        QTest::newRow("intent only") << QStringLiteral("https://pellora.app/invite#signupIntent=") + kIntent << true << "-" << kIntent;
        // Repeated names aren't an error here, in contrast to the desktop callback, which refuses
        // a second state.
        QTest::newRow("first token wins") << QStringLiteral("https://pellora.app/invite#token=a&token=b") << true << "a" << "-";
        // The fragment is split at & before the values are decoded. Decoding first would turn %26
        // into a separator and cut the token down to "a".
        QTest::newRow("encoded value") << QStringLiteral("https://pellora.app/invite#token=a%26b") << true << "a&b"
                                       << "-";
        // A name without a value counts as absent, and a link needs at least one of token and
        // signupIntent, so nothing is left to accept.
        QTest::newRow("token without value") << QStringLiteral("https://pellora.app/invite#token") << false << "-" << "-";
        QTest::newRow("query, not fragment") << QStringLiteral("https://pellora.app/invite?token=") + kToken << false << "-" << "-";
        QTest::newRow("http") << QStringLiteral("http://pellora.app/invite#token=") + kToken << false << "-" << "-";
        // The host has to match as a whole. A prefix test would let this row through, and a suffix
        // test the next one.
        QTest::newRow("other host") << QStringLiteral("https://pellora.app.evil.com/invite#token=") + kToken << false << "-" << "-";
        QTest::newRow("sub host") << QStringLiteral("https://api.pellora.app/invite#token=") + kToken << false << "-" << "-";
        QTest::newRow("trailing slash") << QStringLiteral("https://pellora.app/invite/#token=") + kToken << false << "-" << "-";
        QTest::newRow("path case") << QStringLiteral("https://pellora.app/Invite#token=") + kToken << false << "-" << "-";
        QTest::newRow("scheme link") << QStringLiteral("pellora://auth/invite#token=") + kToken << false << "-" << "-";
        QTest::newRow("names exact") << QStringLiteral("https://pellora.app/invite#Token=") + kToken << false << "-" << "-";
        QTest::newRow("no fragment") << QStringLiteral("https://pellora.app/invite") << false << "-" << "-";
    }
    void invitationLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, isLink);
        QFETCH(QString, token);
        QFETCH(QString, intent);
        const auto link = PelloraInvitationLink::parse(QUrl(url));
        QCOMPARE(link.has_value(), isLink);
        // For a refused link the token and intent columns have no meaning, and the empty optional
        // must not be dereferenced below.
        if (!link)
            return;
        // Turns the "-" marker into nullopt, so that an absent value is told apart from an empty
        // one.
        auto expected = [](const QString &v) { return v == u"-" ? std::nullopt : std::optional<QString>(v); };
        QCOMPARE(link->invitation, expected(token));
        QCOMPARE(link->signupIntent, expected(intent));
    }

    void accessCodesAreNormalised()
    {
        QCOMPARE(PelloraAccessCode::knownCodes().size(), 7);
        // Normalising puts the code in capitals and turns hyphens into underscores, so
        // "invitation-redeemed" and "INVITATION_REDEEMED" are one code.
        QCOMPARE(PelloraAccessCode::normalized(u"invitation-redeemed"), QStringLiteral("INVITATION_REDEEMED"));
        QVERIFY(PelloraAccessCode::contains(u"access-batch-full"));
        // The lookup normalises its argument too, so callers may pass the code in whatever
        // spelling they received.
        QVERIFY(PelloraAccessCode::contains(u"Already_Requested"));
        QVERIFY(!PelloraAccessCode::contains(u"VALIDATION_ERROR"));
        QVERIFY(!PelloraAccessCode::contains(u""));
    }

    void recoveryTextsAndTerminalCodes()
    {
        QCOMPARE(AccessGatePolicy::accessRecoveryCopy(u"invitation_redeemed"),
                 QStringLiteral("This invitation has already been used. Sign in with the account that redeemed it or "
                                "request access."));
        const QString unavailable = QStringLiteral(
            "Pellora could not verify access right now. Your invitation was not redeemed; please try again.");
        QCOMPARE(AccessGatePolicy::accessRecoveryCopy(u"ACCESS_CHECK_UNAVAILABLE"), unavailable);
        // ALREADY_REQUESTED is a known code but has no text of its own here; it shares the general
        // message with codes nobody has heard of, such as SOMETHING_NEW.
        QCOMPARE(AccessGatePolicy::accessRecoveryCopy(u"ALREADY_REQUESTED"), unavailable);
        QCOMPARE(AccessGatePolicy::accessRecoveryCopy(u"SOMETHING_NEW"), unavailable);
        // A redeemed invitation or an expired intent can't succeed later, so the intent is
        // dropped. A full batch or a failed check may pass on another try, so the intent is kept
        // for it.
        QVERIFY(AccessGatePolicy::shouldDiscardSignupIntent(u"invitation-redeemed"));
        QVERIFY(AccessGatePolicy::shouldDiscardSignupIntent(u"SIGNUP_INTENT_EXPIRED"));
        QVERIFY(!AccessGatePolicy::shouldDiscardSignupIntent(u"ACCESS_BATCH_FULL"));
        QVERIFY(!AccessGatePolicy::shouldDiscardSignupIntent(u"ACCESS_CHECK_UNAVAILABLE"));
    }

    void failuresApplyOnlyToTheirInvitationContext()
    {
        using AccessGatePolicy::authenticationFailureMatchesCurrentIntent;
        // Two absent intents count as a match, so a failure from a sign-in without an invitation
        // still applies while none is held.
        QVERIFY(authenticationFailureMatchesCurrentIntent(std::nullopt, std::nullopt));
        QVERIFY(authenticationFailureMatchesCurrentIntent(kIntent, kIntent));
        QVERIFY(!authenticationFailureMatchesCurrentIntent(kIntent, std::nullopt));
        QVERIFY(!authenticationFailureMatchesCurrentIntent(std::nullopt, kIntent));
        // One added character is enough to separate a late failure from the current invitation, so
        // the comparison must cover the whole value.
        QVERIFY(!authenticationFailureMatchesCurrentIntent(kIntent, kIntent + u'x'));
    }

    void accessEmails_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "ann@example.com" << true;
        // Outer white space, including the line break, and capitals are tolerated, while the inner
        // space further down is refused.
        QTest::newRow("spaces and capitals") << "  Ann@Example.COM \n" << true;
        QTest::newRow("no dot after @") << "ann@example" << false;
        QTest::newRow("two @") << "a@b@example.com" << false;
        QTest::newRow("inner space") << "an n@example.com" << false;
        QTest::newRow("empty") << "" << false;
        // "@example.com" has 12 characters, so 242 letters give 254, the longest address accepted,
        // and 243 give 255.
        QTest::newRow("254") << QString(242, u'a') + QStringLiteral("@example.com") << true;
        QTest::newRow("255") << QString(243, u'a') + QStringLiteral("@example.com") << false;
    }
    void accessEmails()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(AccessGatePolicy::isValidAccessEmail(email), valid);
    }

    void normalisedEmail()
    {
        QCOMPARE(AccessGatePolicy::normalizedAccessEmail(u"  Ann@Example.COM \n"), QStringLiteral("ann@example.com"));
    }

    void earlyAccessStatuses()
    {
        using R = PelloraAccessRequestResult;
        QCOMPARE(AccessGatePolicy::accessRequestResult(u"already-requested"), std::optional(R::alreadyRequested));
        // DUPLICATE is a second name for alreadyRequested, just as pending and submitted share one
        // result. A status outside these sets gives nullopt, so the caller has to handle an
        // unknown answer.
        QCOMPARE(AccessGatePolicy::accessRequestResult(u"DUPLICATE"), std::optional(R::alreadyRequested));
        QCOMPARE(AccessGatePolicy::accessRequestResult(u"pending"), std::optional(R::submitted));
        QCOMPARE(AccessGatePolicy::accessRequestResult(u"submitted"), std::optional(R::submitted));
        QCOMPARE(AccessGatePolicy::accessRequestResult(u"approved"), std::nullopt);
    }

    void intentLengths()
    {
        // Both limits are inclusive: 32 to 512 characters are accepted, 31 and 513 are not.
        QVERIFY(!PendingSignupIntent::hasAcceptedLength(QString(31, u'a')));
        QVERIFY(PendingSignupIntent::hasAcceptedLength(QString(32, u'a')));
        QVERIFY(PendingSignupIntent::hasAcceptedLength(QString(512, u'a')));
        QVERIFY(!PendingSignupIntent::hasAcceptedLength(QString(513, u'a')));
    }

    void storedFormIsBase64JsonWithReferenceDateSeconds()
    {
        // Expiry is stored as seconds since 1 January 2001 UTC, not since 1970. 16 minutes and
        // 40.5 seconds after that date make 960 + 40.5 = 1000.5, and the half second shows that
        // fractions are kept.
        const QDateTime expiry(QDate(2001, 1, 1), QTime(0, 16, 40, 500), QTimeZone::utc());
        const auto stored = PendingSignupIntent::encoded(kIntent, expiry);
        QVERIFY(stored);
        const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromBase64(stored->toLatin1())).object();
        QCOMPARE(object.value(u"value").toString(), kIntent);
        QCOMPARE(object.value(u"expiresAt").toDouble(), 1000.5);
        // Decoding must return the same value and the same instant, milliseconds included.
        QCOMPARE(PendingSignupIntent::decoded(*stored), (PendingSignupIntent{kIntent, expiry}));
        QVERIFY(stored->endsWith(u'=') || stored->size() % 4 == 0); // padded Base64
    }

    void intentSurvivesARestartUntilItExpires()
    {
        // What the keychain holds across the restart is the stored text alone.
        ManualClock clock;
        // The intent lives for 900 s from now. At 899 s it is restored; one second later now
        // equals the expiry and it is gone, so the expiry itself is outside the valid span.
        const auto stored = PendingSignupIntent::encoded(kIntent, clock.now().addSecs(900));
        QVERIFY(stored);

        clock.advance(899s); // the application restarts within the intent's life
        QCOMPARE(PendingSignupIntent::restored(*stored, clock.now()), std::optional<QString>(kIntent));
        clock.advance(1s); // expiry equal to the start-up time: gone
        QCOMPARE(PendingSignupIntent::restored(*stored, clock.now()), std::nullopt);
    }

    void unreadableOrInvalidStoredIntentsAreNotRestored_data()
    {
        QTest::addColumn<QString>("stored");
        // Wraps raw JSON in the Base64 layer, so that a row gets past that step and fails on its
        // content.
        const auto json = [](const QByteArray &j) { return QString::fromLatin1(j.toBase64()); };
        QTest::newRow("not base64") << "%%%";
        QTest::newRow("not json") << json("nope");
        QTest::newRow("no value") << json(R"({"expiresAt": 4000000000})");
        QTest::newRow("date as text") << json(R"({"value": "x", "expiresAt": "2030-01-01"})");
        // 4000000000 seconds after 2001 is far in the future, so this intent hasn't expired. It is
        // refused because "short" has 5 characters where 32 are needed, which shows that restoring
        // checks the length again.
        QTest::newRow("too short") << json(R"({"value": "short", "expiresAt": 4000000000})");
        QTest::newRow("absurd date") << json(R"({"value": "x", "expiresAt": 1e300})");
    }
    void unreadableOrInvalidStoredIntentsAreNotRestored()
    {
        QFETCH(QString, stored);
        // Damaged text gives the same empty result as an expired intent, so a caller needs one
        // path for both.
        QCOMPARE(PendingSignupIntent::restored(stored, QDateTime::currentDateTimeUtc()), std::nullopt);
    }

    void storageAccountName()
    {
        // The name is pinned because it identifies the stored entry; after a change, intents saved
        // under the old name would no longer be found.
        QCOMPARE(PendingSignupIntent::storageAccount, QStringLiteral("pellora_pending_signup_intent"));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestInvitation)
#include "tst_invitation.moc"
