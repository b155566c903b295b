// The persisted device-token state: tokens read trimmed, the repair and rotation markers,
// diagnostics handed out once each, and what an account change forgets.
#include "harness/TestRegistry.h"
#include "push/DeviceTokenRegistrationStore.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"

#include <QtTest>

using Diagnostic = DeviceTokenRegistrationDiagnostic;

class TestDeviceTokenStore : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Members are built in this order and destroyed in reverse. The store is given the
        // defaults and a pointer to the clock, so it must come last.
        std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
        ManualClock clock;
        DeviceTokenRegistrationStore store{*defaults, &clock};
    };

private slots:
    void tokensAreStoredTrimmedAndBlanksIgnored()
    {
        Fixture f;
        f.store.storePendingToken(QStringLiteral("  abc \n"));
        QCOMPARE(f.store.pendingToken(), std::optional<QString>("abc"));
        // A blank token is not an error and clears nothing: the stored "abc" stays.
        f.store.storePendingToken(QStringLiteral("   "));
        QCOMPARE(f.store.pendingToken(), std::optional<QString>("abc"));
        // Written by something else: blank reads as none.
        f.defaults->setValue(DeviceTokenRegistrationStore::lastRegisteredTokenKey(), QStringLiteral(" \t"));
        QVERIFY(!f.store.lastRegisteredToken());
        // Text that is no date reads as no date at all.
        f.defaults->setValue(DeviceTokenRegistrationStore::lastRegisteredAtKey(), QStringLiteral("yesterday"));
        QVERIFY(!f.store.lastRegisteredAt());
    }

    void theTokensToUnregister_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("pending");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("expected");
        // Duplicates are compared after trimming, so " t " adds nothing to "t". The order is last
        // registered, pending, extra, and blanks are left out.
        QTest::newRow("one token everywhere") << "t" << "t" << " t " << QStringList{"t"};
        QTest::newRow("nothing") << "" << "" << "" << QStringList{};
        QTest::newRow("in order") << "a" << "b" << "c" << QStringList{"a", "b", "c"};
        QTest::newRow("blank extra") << "" << "b" << "  " << QStringList{"b"};
    }
    void theTokensToUnregister()
    {
        QFETCH(QString, last);
        QFETCH(QString, pending);
        QFETCH(QString, extra);
        QFETCH(QStringList, expected);
        Fixture f;
        if (!last.isEmpty())
            f.store.markRegistered(last, f.clock.now());
        // An empty pending value is passed on unguarded, since the store ignores blanks.
        f.store.storePendingToken(pending);
        // An empty extra becomes no value, while the row with two spaces does reach the store as
        // text.
        QCOMPARE(f.store.tokensToUnregister(extra.isEmpty() ? std::nullopt : std::optional(extra)), expected);
    }

    void completionIsAuthorisedOnlyDuringARepair()
    {
        Fixture f;
        // Authorising needs a repair to apply to; without one the call leaves no authorisation
        // behind.
        f.store.authorizeOwnershipRepairCompletion();
        QVERIFY(!f.store.ownershipRepairCompletionAuthorized());
        f.store.markOwnershipRepairPending(f.clock.now());
        f.store.authorizeOwnershipRepairCompletion();
        QVERIFY(f.store.ownershipRepairCompletionAuthorized());
        // A new start withdraws it.
        f.store.markOwnershipRepairPending(f.clock.now());
        QVERIFY(!f.store.ownershipRepairCompletionAuthorized());
        f.store.clearOwnershipRepairPending();
        QVERIFY(!f.store.ownershipRepairStartedAt());
    }

    void anAccountChangeStartsARepairOnlyWithAToken()
    {
        Fixture f;
        // Nothing has been stored here yet, so there is no registration to repair.
        f.store.clearAll(true);
        QVERIFY(!f.store.ownershipRepairStartedAt());
        f.store.markRegistered(QStringLiteral("t"), f.clock.now());
        f.store.storePendingToken(QStringLiteral("p"));
        f.store.markIdentityRotationPending();
        f.store.clearAll(true);
        QCOMPARE(f.store.ownershipRepairStartedAt(), std::optional(f.clock.now()));
        QVERIFY(!f.store.pendingToken());
        QVERIFY(!f.store.lastRegisteredToken());
        QVERIFY(!f.store.lastRegisteredAt());
        // The rotation marker outlives the change: the coordinator still has to replace the secret
        // at its next registration.
        QVERIFY(f.store.identityRotationPending());
    }

    void anAccountChangeForgetsOnlyTheAccountsDiagnostic_data()
    {
        QTest::addColumn<int>("recorded");
        QTest::addColumn<bool>("kept");
        // The installation limit is forgotten with the account; the other two concern the
        // installed app and keep standing for the next account.
        QTest::newRow("installation limit") << int(Diagnostic::InstallationLimitReached) << false;
        QTest::newRow("entitlement") << int(Diagnostic::InvalidSignedAPNSEntitlement) << true;
        QTest::newRow("identity") << int(Diagnostic::SecureInstallationIdentityUnavailable) << true;
    }
    void anAccountChangeForgetsOnlyTheAccountsDiagnostic()
    {
        QFETCH(int, recorded);
        QFETCH(bool, kept);
        Fixture f;
        f.store.recordRegistrationDiagnostic(Diagnostic(recorded));
        // Handing the diagnostic out sets the presented mark, which the last check of the test
        // depends on.
        QVERIFY(f.store.registrationDiagnosticToPresent());
        f.store.clearAll(false);
        QCOMPARE(f.store.registrationDiagnostic().has_value(), kept);
        // The presented mark goes with it, or stays with it.
        f.store.recordRegistrationDiagnostic(Diagnostic(recorded));
        // For the installation limit the mark is gone, so the diagnostic is handed out again. For
        // the other two the mark stayed, so recording the same one yields nothing.
        QCOMPARE(f.store.registrationDiagnosticToPresent().has_value(), !kept);
    }

    void eachDiagnosticIsHandedOutOnce()
    {
        Fixture f;
        f.store.recordRegistrationDiagnostic(Diagnostic::InstallationLimitReached);
        QCOMPARE(f.store.registrationDiagnosticToPresent(), std::optional(Diagnostic::InstallationLimitReached));
        QVERIFY(!f.store.registrationDiagnosticToPresent());
        // Recording the same diagnostic again does not reset the mark; a different one is handed
        // out.
        f.store.recordRegistrationDiagnostic(Diagnostic::InstallationLimitReached);
        QVERIFY(!f.store.registrationDiagnosticToPresent());
        f.store.recordRegistrationDiagnostic(Diagnostic::InvalidSignedAPNSEntitlement);
        QCOMPARE(f.store.registrationDiagnosticToPresent(), std::optional(Diagnostic::InvalidSignedAPNSEntitlement));
        // A success clears it; the same problem is then shown again.
        f.store.clearRegistrationDiagnostic();
        f.store.recordRegistrationDiagnostic(Diagnostic::InvalidSignedAPNSEntitlement);
        QCOMPARE(f.store.registrationDiagnosticToPresent(), std::optional(Diagnostic::InvalidSignedAPNSEntitlement));
    }

    void anUnknownDiagnosticIsNeverPresented()
    {
        Fixture f;
        // A code the store does not know reads as no diagnostic, for the plain reader as for the
        // one that hands it out.
        f.defaults->setValue(DeviceTokenRegistrationStore::registrationDiagnosticKey(), QStringLiteral("future_code"));
        QVERIFY(!f.store.registrationDiagnostic());
        QVERIFY(!f.store.registrationDiagnosticToPresent());
    }

    void copiesShareTheirValues()
    {
        Fixture f;
        // A copy has no values of its own; it works on the same UserDefaults, so what it writes
        // shows at once through the first store.
        DeviceTokenRegistrationStore copy = f.store;
        copy.storePendingToken(QStringLiteral("t"));
        copy.markRegistered(QStringLiteral("t"), f.clock.now());
        QCOMPARE(f.store.pendingToken(), std::optional<QString>("t"));
        QCOMPARE(f.store.lastRegisteredAt(), std::optional(f.clock.now()));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestDeviceTokenStore)
#include "tst_devicetokenstore.moc"
