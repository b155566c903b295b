// Registration of the device token against the loopback backend: one request at a time,
// re-validation of every answer, the freshness shortcut, diagnostics, and the ownership
// repair after an account change, on a manual clock.
#include "harness/TestRegistry.h"
#include "push/PushFixture.h"

using Diagnostic = DeviceTokenRegistrationDiagnostic;

namespace {

// The backend's accepting answer. Chained with heldUntil it keeps the request open until
// releaseGate, which lets a test change state between the sending and the answer.
FakeReply registered() { return FakeReply::json(200, QJsonObject{{"success", true}}); }

} // namespace

// Each test body builds a PushFixture of its own. Time moves when a test advances f.clock, so
// stored dates can be compared exactly and scheduled retries fire at a known moment.
class TestDeviceTokenRegistration : public QObject
{
    Q_OBJECT

private slots:
    void concurrentCallersShareOneRequest()
    {
        int waits = 0;
        DeviceTokenRegistrationCoordinator::Options options;
        // The observer writes to waits, so waits must outlive the fixture that is given the
        // options.
        options.activeRegistrationWaitObserver = [&waits] { ++waits; };
        PushFixture f(options);
        f.signIn();
        f.store().storePendingToken("aa");
        f.backend.enqueue("POST", deviceTokenPath, registered().heldUntil("answer"));
        Pending<bool> first(f.attempt());
        QVERIFY(f.backend.waitForRequestCount(1));
        Pending<bool> second(f.attempt());
        // Checked while the gate is still closed: the second caller is then known to be waiting
        // for the first request, not to have come after its answer and found the token fresh.
        QCOMPARE(waits, 1);
        f.backend.releaseGate("answer");
        QVERIFY(first.result());
        QVERIFY(second.result());
        QCOMPARE(f.registrations(), 1);
        QCOMPARE(f.store().lastRegisteredToken(), std::optional<QString>("aa"));
        QCOMPARE(f.store().lastRegisteredAt(), std::optional(f.clock.now()));
        // The body carries the hash of the revocation secret; the search over the raw bytes proves
        // that the secret itself is nowhere in it.
        const QJsonObject body = f.backend.lastRequest().jsonObject();
        const auto identity = f.identity->currentIdentity().value();
        QCOMPARE(body.value("installationId").toString(), identity.installationId);
        QCOMPARE(body.value("revocationSecretHash").toString(), identity.revocationSecretHash());
        QVERIFY(!f.backend.lastRequest().body.contains(identity.revocationSecret.toUtf8()));
    }

    void aWaiterTriesAgainAfterAFailedRequest()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        // One failure is queued, so the first caller gets the 500 and reports false. The waiter
        // does not inherit that result: it sends a request of its own, the second counted below,
        // and succeeds.
        f.backend.enqueue("POST", deviceTokenPath, FakeReply::json(500, QJsonObject{}).heldUntil("answer"));
        Pending<bool> first(f.attempt());
        QVERIFY(f.backend.waitForRequestCount(1));
        Pending<bool> second(f.attempt());
        f.backend.releaseGate("answer");
        QVERIFY(!first.result());
        QVERIFY(second.result());
        QCOMPARE(f.registrations(), 2);
    }

    void aNewerTokenGetsAForcedAttemptOfItsOwn()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.backend.enqueue("POST", deviceTokenPath, registered().heldUntil("answer"));
        Pending<bool> first(f.attempt());
        QVERIFY(f.backend.waitForRequestCount(1));
        f.store().storePendingToken("bb");
        // Fresh enough to skip an unforced request.
        f.store().markRegistered("bb", f.clock.now());
        // "bb" now looks freshly registered, so an unforced attempt would return true without
        // sending. The second request counted below proves that the waiter forced its own.
        Pending<bool> second(f.attempt());
        f.backend.releaseGate("answer");
        QVERIFY(!first.result()); // the token changed while it was sent
        QVERIFY(second.result());
        QCOMPARE(f.registrations(), 2);
        QCOMPARE(f.lastRegisteredDeviceToken(), QStringLiteral("bb"));
    }

    void aRecentRegistrationIsNotRepeated_data()
    {
        QTest::addColumn<int>("ageHours");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("repairing");
        QTest::addColumn<int>("requests");
        // With the token already registered, 5 hours is still fresh and exactly 6 hours is not.
        // Forcing, or a running repair, sends a request even at 5 hours.
        QTest::newRow("5 hours") << 5 << false << false << 0;
        QTest::newRow("6 hours") << 6 << false << false << 1;
        QTest::newRow("forced") << 5 << true << false << 1;
        QTest::newRow("repair running") << 5 << false << true << 1;
    }
    void aRecentRegistrationIsNotRepeated()
    {
        QFETCH(int, ageHours);
        QFETCH(bool, force);
        QFETCH(bool, repairing);
        QFETCH(int, requests);
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.store().markRegistered("aa", f.clock.now());
        f.clock.advance(std::chrono::hours(ageHours));
        if (repairing)
            f.store().markOwnershipRepairPending(f.clock.now());
        // The attempt succeeds in every row: a registration that is still fresh counts as success
        // though nothing is sent.
        QVERIFY(await(f.attempt(force)));
        QCOMPARE(f.registrations(), requests);
    }

    void nothingIsSentWhenRegistrationIsNotSafe_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("signed out") << "signed out";
        QTest::newRow("signing out") << "signing out";
        QTest::newRow("no token") << "no token";
        // Both proof rows start with one queued proof. The first forbids submitting it, the second
        // submits it but the backend refuses, and in both the proof still queued blocks the
        // registration.
        QTest::newRow("proof queued, not retried") << "proof not retried";
        QTest::newRow("proof left queued by the retry") << "proof left";
    }
    void nothingIsSentWhenRegistrationIsNotSafe()
    {
        QFETCH(QString, situation);
        PushFixture f;
        if (situation != u"signed out")
            f.signIn();
        if (situation != u"no token")
            f.store().storePendingToken("aa");
        if (situation == u"signing out")
            QVERIFY(f.coordinator->beginLogout().ok());
        if (situation.startsWith(u"proof"))
            f.queueProofs(1);
        f.backend.on("POST", revokeProofPath, FakeReply::json(503, QJsonObject{}));
        // The third argument allows queued proofs to be submitted first. It is true in the rows
        // without a proof as well, yet "proof left" is the one row where a submission is counted.
        QVERIFY(!await(f.attempt(false, false, situation != u"proof not retried")));
        QCOMPARE(f.registrations(), 0);
        QCOMPARE(f.proofSubmissions(), situation == u"proof left" ? 1 : 0);
    }

    void anAnswerIsTrustedOnlyIfNothingChangedMeanwhile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("signed out") << "signed out";
        QTest::newRow("token replaced") << "token replaced";
        QTest::newRow("proof queued") << "proof queued";
        QTest::newRow("rotation pending") << "rotation pending";
    }
    void anAnswerIsTrustedOnlyIfNothingChangedMeanwhile()
    {
        QFETCH(QString, change);
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.backend.enqueue("POST", deviceTokenPath, registered().heldUntil("answer"));
        Pending<bool> attempt(f.attempt());
        QVERIFY(f.backend.waitForRequestCount(1));
        // The change is made once the request has reached the backend, so the checks before
        // sending have passed and refusing is left to the check after the answer.
        if (change == u"signed out")
            f.client->clearTokens();
        else if (change == u"token replaced")
            f.store().storePendingToken("bb");
        else if (change == u"proof queued")
            f.queueProofs(1);
        else
            f.store().markIdentityRotationPending();
        f.backend.releaseGate("answer");
        // The backend accepted, yet the attempt fails and no token is stored as registered.
        QVERIFY(!attempt.result());
        QVERIFY(!f.store().lastRegisteredToken());
    }

    void failuresRecordTheirDiagnostic_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("diagnostic"); // -1: none
        // The status alone picks the diagnostic: a 409 means the limit with or without an error
        // text, and a 500 records none.
        QTest::newRow("409") << 409 << QJsonObject{} << int(Diagnostic::InstallationLimitReached);
        QTest::newRow("409 with a message") << 409 << QJsonObject{{"success", false}, {"error", "Too many devices"}}
                                            << int(Diagnostic::InstallationLimitReached);
        QTest::newRow("500") << 500 << QJsonObject{} << -1;
    }
    void failuresRecordTheirDiagnostic()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(int, diagnostic);
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.backend.on("POST", deviceTokenPath, FakeReply::json(status, body));
        QVERIFY(!await(f.attempt()));
        QVERIFY(!f.store().lastRegisteredToken());
        if (diagnostic < 0)
            QVERIFY(!f.store().registrationDiagnostic());
        else
            QCOMPARE(f.store().registrationDiagnostic(), std::optional(Diagnostic(diagnostic)));
        // The next success clears it.
        f.backend.on("POST", deviceTokenPath, registered());
        QVERIFY(await(f.attempt()));
        QVERIFY(!f.store().registrationDiagnostic());
    }

    // The service refuses by its status; a 2xx body saying "success": false still registers.
    void anyBasicAnswerIn2xxRegisters()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.backend.on("POST", deviceTokenPath, FakeReply::json(200, QJsonObject{{"success", false}, {"error", "No"}}));
        QVERIFY(await(f.attempt()));
        QCOMPARE(f.store().lastRegisteredToken(), std::optional<QString>("aa"));
        // One request: the failure text in the body does not trigger a second try.
        QCOMPARE(f.backend.requestCount("POST", deviceTokenPath), 1);
    }

    void anUnsupportedEnvironmentSendsNothing()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        // Signed in and with a token pending, so the environment "staging" is the ground for
        // refusing, and it is found before anything is sent.
        QVERIFY(!await(f.coordinator->attemptRegisterIfPossible(false, f.isAuthenticated(), f.registerToken("staging"),
                                                                false, true)));
        QCOMPARE(f.registrations(), 0);
        QCOMPARE(f.store().registrationDiagnostic(), std::optional(Diagnostic::InvalidSignedAPNSEntitlement));
    }

    void anAccountChangeHoldsNotificationsBackUntilTheRegistrationIsStable()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        QVERIFY(await(f.attempt()));
        QVERIFY(f.coordinator->canPresentNotifications());
        const QString oldSecret = f.identity->currentIdentity().value().revocationSecret;

        f.coordinator->clearAll(true);
        QVERIFY(!f.coordinator->canPresentNotifications());
        // The store's own clearAll(true) drops the pending token; the coordinator's ends with it
        // still pending, so the next attempt has a token to register.
        QCOMPARE(f.store().pendingToken(), std::optional<QString>("aa"));
        QCOMPARE(f.store().ownershipRepairStartedAt(), std::optional(f.clock.now()));
        QVERIFY(!f.store().identityRotationPending());
        // The old secret is rotated away; its proof lets the backend revoke the old registration.
        QCOMPARE(f.identity->pendingRevocationProofs().value().first().revocationSecret, oldSecret);

        f.clock.advance(30s);
        // The queued proof has to go out before the registration. Success does not end the repair
        // yet: notifications stay held back and a retry is scheduled.
        QVERIFY(await(f.attempt()));
        QCOMPARE(f.proofSubmissions(), 1);
        QCOMPARE(f.registrations(), 2);
        QVERIFY(!f.coordinator->canPresentNotifications());
        QVERIFY(f.coordinator->hasScheduledRepairRetry());

        // 30 + 89 = 119 seconds after the repair began nothing more is sent; one second later, at
        // 120, the retry registers a third time and ends the repair.
        f.clock.advance(89s);
        QCOMPARE(f.registrations(), 2);
        f.clock.advance(1s);
        // Advancing the clock wakes the retry, but its request and answer still need the event
        // loop.
        spinUntil([&] { return !f.store().ownershipRepairStartedAt().has_value(); });
        QCOMPARE(f.registrations(), 3);
        QVERIFY(f.coordinator->canPresentNotifications());
        QVERIFY(!f.coordinator->hasScheduledRepairRetry());
    }

    void aRepairEndsAtOnceWhenAllowed_data()
    {
        QTest::addColumn<bool>("authorized");
        QTest::newRow("authorised by a logout") << true;
        QTest::newRow("allowed by the caller") << false;
    }
    void aRepairEndsAtOnceWhenAllowed()
    {
        QFETCH(bool, authorized);
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.store().markOwnershipRepairPending(f.clock.now());
        if (authorized)
            f.store().authorizeOwnershipRepairCompletion();
        // Each row uses one of the two permissions: the mark in the store, or the second argument.
        // With neither, a success leaves the repair open and schedules a retry, as in the tests
        // before and after this one.
        QVERIFY(await(f.attempt(false, !authorized)));
        QVERIFY(!f.store().ownershipRepairStartedAt());
        QVERIFY(!f.coordinator->hasScheduledRepairRetry());
    }

    void anAccountChangeCancelsTheScheduledRetry()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.store().markOwnershipRepairPending(f.clock.now());
        QVERIFY(await(f.attempt()));
        QVERIFY(f.coordinator->hasScheduledRepairRetry());
        // A second success does not schedule another retry.
        QVERIFY(await(f.attempt(true)));
        // One sleep on the clock means the forced success kept the first retry instead of adding
        // another.
        QCOMPARE(f.clock.pendingSleeps(), 1);
        f.coordinator->clearAll(false);
        QVERIFY(!f.coordinator->hasScheduledRepairRetry());
        QVERIFY(!f.store().pendingToken());
        // 200 seconds is past the 120 at which a repair's retry was seen to fire. The count stays
        // at the two requests made above.
        f.clock.advance(200s);
        QCOMPARE(f.registrations(), 2);
    }

    void anAccountChangeDuringARepairKeepsItsStart()
    {
        PushFixture f;
        // Kept for comparison: 10 seconds later clearAll must not move the start, or repeated
        // account changes could put off the end of the repair again and again.
        const QDateTime started = f.clock.now();
        f.store().markOwnershipRepairPending(started);
        f.store().storePendingToken("aa");
        f.clock.advance(10s);
        f.coordinator->clearAll(true);
        QCOMPARE(f.store().ownershipRepairStartedAt(), std::optional(started));
        QCOMPARE(f.store().pendingToken(), std::optional<QString>("aa"));
        // No proof is queued: a repair already running gets no second rotation.
        QCOMPARE(f.queuedProofs(), 0);
    }

    void aKeychainFailureDuringAnAccountChangeIsRetriedAtTheNextRegistration()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        // Creates the identity while the keychain still works, so the late rotation has a stored
        // secret to replace and to queue as a proof.
        QVERIFY(f.identity->currentIdentity().ok());
        f.keychainStore->setReadFailure(KeychainStatus::notAvailable);
        f.coordinator->clearAll(true);
        QVERIFY(f.store().ownershipRepairStartedAt());
        // The rotation fails but the account change still goes through: the marker keeps the
        // rotation owed, and while the keychain stays unreadable the attempt below sends nothing.
        QVERIFY(f.store().identityRotationPending());
        QCOMPARE(f.store().registrationDiagnostic(), std::optional(Diagnostic::SecureInstallationIdentityUnavailable));
        QCOMPARE(f.store().pendingToken(), std::optional<QString>("aa"));
        QVERIFY(!await(f.attempt()));
        QCOMPARE(f.registrations(), 0);

        // Zero lifts the failure. The next attempt then rotates, submits the proof and registers,
        // in that order.
        f.keychainStore->setReadFailure(0);
        QVERIFY(await(f.attempt()));
        QVERIFY(!f.store().identityRotationPending());
        QCOMPARE(f.proofSubmissions(), 1); // the proof queued by the late rotation
        QCOMPARE(f.registrations(), 1);
    }

    void anAccountChangeWithoutRepairForgetsTheToken()
    {
        PushFixture f;
        f.store().storePendingToken("aa");
        f.store().markRegistered("aa", f.clock.now());
        // With false no repair starts: both tokens are forgotten and no proof is queued, so
        // nothing is left to send.
        f.coordinator->clearAll(false);
        QVERIFY(!f.store().pendingToken());
        QVERIFY(!f.store().lastRegisteredToken());
        QVERIFY(!f.store().ownershipRepairStartedAt());
        QCOMPARE(f.queuedProofs(), 0);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestDeviceTokenRegistration)
#include "tst_devicetokenregistration.moc"
