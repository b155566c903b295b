/*
 * Checks the support code behind the entry screens without a window or a server. One test follows
 * a stored notice through two readers of the same defaults object, from writing to
 * acknowledgement. Two table-driven tests feed emails and error codes to static rule functions and
 * compare the yes or no answers. The last tests pin the early-access address and label, then tie
 * the developer sign-in offer to the configured base URL.
 */
#include "harness/TestRegistry.h"
#include "core/ApplicationInfo.h"
#include "core/UserDefaults.h"
#include "auth/PendingAppleRevocationMessage.h"
#include "auth/SignInAuthSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The entry screens' support: the stored Apple-revocation notice and the access rules.
class TestEntrySupport : public QObject
{
    Q_OBJECT

private slots:
    void revocationNoticeLivesInUserDefaults()
    {
        // Declared first so that it is destroyed last: both notice objects are built on a
        // reference to it.
        std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
        PendingAppleRevocationMessage notice(*defaults);
        QSignalSpy changed(&notice, &PendingAppleRevocationMessage::messageChanged);
        QVERIFY(!notice.isPending());

        // Written by the account settings after a deletion; a notice of spaces still shows.
        defaults->setValue(PendingAppleRevocationMessage::storageKey, QStringLiteral("   "));
        // Nothing waits for an event loop here, so the signal has to arrive before setValue
        // returns.
        QCOMPARE(changed.count(), 1);
        QVERIFY(notice.isPending());
        QCOMPARE(notice.message(), QStringLiteral("   "));

        // A second reader (the next start) sees it until it is acknowledged.
        PendingAppleRevocationMessage nextStart(*defaults);
        QVERIFY(nextStart.isPending());
        nextStart.acknowledge();
        QVERIFY(!notice.isPending());
        // The "unset" argument differs from the expected text, so a fallback cannot pass for the
        // cleared value.
        QCOMPARE(defaults->stringValue(PendingAppleRevocationMessage::storageKey, QStringLiteral("unset")), QString());
        // The spy keeps a running total: one change for the write, one for the acknowledgement
        // made through the other object.
        QCOMPARE(changed.count(), 2);

        nextStart.acknowledge(); // nothing left to clear
        QCOMPARE(changed.count(), 2);
    }

    void accessEmailRule_data()
    {
        // Column names and types must match the QFETCH calls in the test function, which runs once
        // for each row.
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QStringLiteral("ana@example.com") << true;
        // Whitespace around the address, even a line break, is tolerated; the "space inside" row
        // shows that inner whitespace is not.
        QTest::newRow("spaces and capitals") << QStringLiteral("  Ana@Example.COM \n") << true;
        QTest::newRow("no at sign") << QStringLiteral("ana.example.com") << false;
        QTest::newRow("no dot after the at sign") << QStringLiteral("ana@example") << false;
        QTest::newRow("space inside") << QStringLiteral("a na@example.com") << false;
        // The domain part with its at sign is 12 characters, so 242 + 12 = 254 is the longest
        // length accepted and 243 + 12 = 255 is refused.
        QTest::newRow("254 characters") << QString(242, u'a') + QStringLiteral("@example.com") << true;
        QTest::newRow("255 characters") << QString(243, u'a') + QStringLiteral("@example.com") << false;
    }
    void accessEmailRule()
    {
        QFETCH(QString, email);
        QFETCH(bool, valid);
        QCOMPARE(SignInAuthSupport::isValidAccessEmail(email), valid);
    }

    void terminalSignupIntentCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("terminal");
        QTest::newRow("required") << QStringLiteral("INVITATION_REQUIRED") << true;
        // An exact comparison with upper-case, underscored names would fail this row.
        QTest::newRow("invalid, dashed lower case") << QStringLiteral("invitation-invalid") << true;
        QTest::newRow("redeemed") << QStringLiteral("INVITATION_REDEEMED") << true;
        QTest::newRow("expired") << QStringLiteral("SIGNUP_INTENT_EXPIRED") << true;
        QTest::newRow("batch full") << QStringLiteral("ACCESS_BATCH_FULL") << false;
        QTest::newRow("check unavailable") << QStringLiteral("ACCESS_CHECK_UNAVAILABLE") << false;
        // A code that is not recognised must count as not terminal.
        QTest::newRow("unknown") << QStringLiteral("SOMETHING_ELSE") << false;
    }
    void terminalSignupIntentCodes()
    {
        QFETCH(QString, code);
        QFETCH(bool, terminal);
        QCOMPARE(SignInAuthSupport::isTerminalSignupIntentCode(code), terminal);
    }

    void earlyAccessPageIsOnThePublicOrigin()
    {
        QCOMPARE(SignInAuthSupport::earlyAccessURL(), QUrl(QStringLiteral("https://pellora.app/early-access")));
        QCOMPARE(SignInAuthSupport::earlyAccessLabel(), QStringLiteral("pellora.app/early-access"));
    }

    void developerSignInOnlyAgainstALoopbackBackend()
    {
        QVERIFY(!ApplicationInfo::isLoopback(ApplicationInfo::apiBaseUrl()));
        QVERIFY(!SignInAuthSupport::offersDeveloperSignIn());
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
        // This changes static state that nothing here restores, so the check of the default URL
        // has to come before it.
        QVERIFY(ApplicationInfo::applyCommandLine({QStringLiteral("pellora"), QStringLiteral("--api-base-url"),
                                                   QStringLiteral("http://127.0.0.1:8787")}));
        QVERIFY(SignInAuthSupport::offersDeveloperSignIn());
#endif
    }
};

PELLORA_TEST_GUILESS_MAIN(TestEntrySupport)
#include "tst_entrysupport.moc"
