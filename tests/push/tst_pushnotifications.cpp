// The push service against the loopback backend on a manual clock: safe delivery and its
// 121-second recovery, device tokens from the platform, the diagnostics shown once, the
// wipe on sign-out, and the whole sign-out as the account settings run it.
#include "shell/ServiceWiring.h"
#include "push/PushEndpoints.h"
#include "harness/TestRegistry.h"
#include "push/PushFixture.h"
#include "state/PendingNavigation.h"
#include "auth/AuthService.h"
#include "push/DesktopNotificationCenter.h"
#include "push/LinuxRemoteNotificationPlatform.h"
#include "core/UITestMode.h"

#include <QSignalSpy>

using Status = RemoteNotificationPlatform::AuthorizationStatus;

// Each test builds its own PushFixture, so tokens, proofs and counters start empty. Time moves
// only through f.clock.advance(), which can fire a due timer, but the requests that timer starts
// still need the event loop. That is why an advance is followed by spinUntil wherever a result is
// expected.
class TestPushNotifications : public QObject
{
    Q_OBJECT

private slots:
    // Only Authorized leads to a token request; provisional and ephemeral permission count as no
    // permission here. The tokenRequests column is per call, not per test.
    void launchEstablishesDeliveryOnlyWhenAuthorised_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("tokenRequests");
        QTest::newRow("authorised") << int(Status::Authorized) << 1;
        QTest::newRow("not determined") << int(Status::NotDetermined) << 0;
        QTest::newRow("denied") << int(Status::Denied) << 0;
        QTest::newRow("provisional") << int(Status::Provisional) << 0;
        QTest::newRow("ephemeral") << int(Status::Ephemeral) << 0;
    }
    // Launch and sign-in both go through delivery, and each asks the platform on its own: an
    // authorised row ends with two token requests, the others with none.
    void launchEstablishesDeliveryOnlyWhenAuthorised()
    {
        QFETCH(int, status);
        QFETCH(int, tokenRequests);
        PushFixture f;
        f.signIn();
        f.platform.status = Status(status);
        await(f.service->bootstrapOnLaunch());
        await(f.service->ensureReadyAfterSignIn());
        // No token is pending yet: the platform is asked for one, and nothing is registered.
        QCOMPARE(f.platform.tokenRequests, 2 * tokenRequests);
        QCOMPARE(f.registrations(), 0);
        QVERIFY(!f.service->hasPendingDeliveryRecovery());
    }

    void permission_data()
    {
        QTest::addColumn<int>("grant"); // -1: the request failed
        QTest::addColumn<bool>("result");
        QTest::newRow("granted") << 1 << true;
        QTest::newRow("refused") << 0 << false;
        QTest::newRow("failed") << -1 << false;
    }
    // A failed request is reported to the caller just like a refusal, as false.
    void permission()
    {
        QFETCH(int, grant);
        QFETCH(bool, result);
        PushFixture f;
        f.signIn();
        // Maps the column to the platform's three answers: -1 gives no value, 0 gives false and 1
        // gives true.
        f.platform.grant = grant < 0 ? std::nullopt : std::optional<bool>(grant == 1);
        QCOMPARE(await(f.service->requestPermission()), result);
        // On a grant, safe delivery has run before the answer.
        QCOMPARE(f.platform.tokenRequests, result ? 1 : 0);
    }

    // The queued proof and the pending token would each cause a request for a signed-in user.
    // Signed out, neither does, and no recovery is scheduled that could send them later.
    void nothingHappensWhileSignedOut()
    {
        PushFixture f;
        f.queueProofs(1);
        f.store().storePendingToken("aa");
        await(f.service->bootstrapOnLaunch());
        QCOMPARE(f.backend.requestCount(), 0);
        QCOMPARE(f.platform.tokenRequests, 0);
        QVERIFY(!f.service->hasPendingDeliveryRecovery());
    }

    // The timeline in seconds: attempts at 0 and 60 fail, the recovery from the first one fires at
    // 121 and fails too, and the next fires at 242 and succeeds.
    void unsettledProofsAreRetriedEvery121Seconds()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.queueProofs(1);
        f.backend.on("POST", revokeProofPath, FakeReply::json(503, QJsonObject{}));
        await(f.service->bootstrapOnLaunch());
        QCOMPARE(f.proofSubmissions(), 1);
        // Proofs go first: while one is unsettled, the pending token is not registered.
        QCOMPARE(f.registrations(), 0);
        QVERIFY(f.service->hasPendingDeliveryRecovery());
        // A second failure keeps the one recovery and its first wake-up time.
        f.clock.advance(60s);
        await(f.service->ensureReadyAfterSignIn());
        QCOMPARE(f.proofSubmissions(), 2);

        // Now at 120 seconds, one short of the wake-up. Had the second failure restarted the
        // timer, it would fire at 181 instead, and the next step would see no third submission.
        f.clock.advance(60s);
        QCOMPARE(f.proofSubmissions(), 2);
        f.clock.advance(1s);
        spinUntil([&] { return f.proofSubmissions() == 3; });
        // The next recovery is scheduled only after the failed reply has been handled. Advancing
        // the clock before that would use up the time before the new timer exists.
        spinUntil([&] { return f.service->hasPendingDeliveryRecovery(); });
        f.clock.advance(120s);
        // 120 seconds after the third attempt, so the new recovery waits the full 121 seconds as
        // well.
        QCOMPARE(f.proofSubmissions(), 3);

        // The backend settles the proof: the token is registered and a fresh one asked for.
        f.backend.on("POST", revokeProofPath, FakeReply::json(200, QJsonObject{}));
        f.clock.advance(1s);
        spinUntil([&] { return f.platform.tokenRequests == 1; });
        QCOMPARE(f.proofSubmissions(), 4);
        QCOMPARE(f.registrations(), 1);
        QCOMPARE(f.queuedProofs(), 0);
        QVERIFY(!f.service->hasPendingDeliveryRecovery());
        // Nearly five intervals pass without another submission, so success ends the cycle instead
        // of merely skipping a turn.
        f.clock.advance(600s);
        QCOMPARE(f.proofSubmissions(), 4);
    }

    // Covers the other cause of recovery: no proofs are queued, but the registration itself fails.
    void aFailedRegistrationIsRecovered()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        // The queued reply is used up by the first registration, so the retry gets the fixture's
        // normal answer.
        f.backend.enqueue("POST", deviceTokenPath, FakeReply::json(503, QJsonObject{}));
        await(f.service->bootstrapOnLaunch());
        QCOMPARE(f.registrations(), 1);
        QVERIFY(f.service->hasPendingDeliveryRecovery());
        // A fresh token is asked for only after a registration has succeeded.
        QCOMPARE(f.platform.tokenRequests, 0);
        f.clock.advance(121s);
        spinUntil([&] { return f.platform.tokenRequests == 1; });
        // Counts attempts, the failed one included.
        QCOMPARE(f.registrations(), 2);
        QCOMPARE(f.store().lastRegisteredToken(), std::optional<QString>("aa"));
        QVERIFY(!f.service->hasPendingDeliveryRecovery());
    }

    // Holds the reply to "aa" while "bb" becomes the pending token. When the reply arrives, it no
    // longer concerns the current token, so the platform is not asked for another.
    void aTokenReplacedDuringRegistrationIsNotRefreshed()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.backend.enqueue("POST", deviceTokenPath, FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("reg"));
        // Starts the call without waiting for it. Awaiting here would hang, as the reply is held
        // until the gate is released below.
        Pending<void> ready(f.service->ensureReadyAfterSignIn());
        // The request must have left with "aa" before the token is replaced; otherwise "bb" could
        // be the one registered.
        QVERIFY(f.backend.waitForRequestCount(1));
        f.store().storePendingToken("bb");
        f.backend.releaseGate("reg");
        ready.result();
        QCOMPARE(f.platform.tokenRequests, 0);
    }

    // Both attempts succeed, so the registration result does not decide this. A recovery stays
    // scheduled while an ownership repair is pending, and the next attempt after the repair is
    // cleared removes it.
    void recoveryFollowsWhetherNotificationsMayBeShown()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.store().markOwnershipRepairPending(f.clock.now());
        QVERIFY(await(f.service->attemptRegisterIfPossible()));
        QVERIFY(f.service->hasPendingDeliveryRecovery());
        f.store().clearOwnershipRepairPending();
        QVERIFY(await(f.service->attemptRegisterIfPossible(true)));
        QVERIFY(!f.service->hasPendingDeliveryRecovery());
    }

    void aDeviceTokenFromThePlatformIsRegisteredAsHex()
    {
        PushFixture f;
        f.signIn();
        // The explicit length matters: the first byte is zero, and without a length QByteArray
        // would stop there and be empty. The hex form must keep leading zeros as well: 00, ab, 10
        // become "00ab10".
        f.platform.issueToken(QByteArray("\x00\xab\x10", 3));
        // The platform's signal starts the registration, so there is no task to await.
        spinUntil([&] { return f.store().lastRegisteredToken().has_value(); });
        QCOMPARE(f.lastRegisteredDeviceToken(), QStringLiteral("00ab10"));
        // Registering does not use up the pending token; it stays stored next to the last
        // registered one.
        QCOMPARE(f.store().pendingToken(), std::optional<QString>("00ab10"));
        const QJsonObject body = f.backend.lastRequest().jsonObject();
        QCOMPARE(body.value("apnsEnvironment").toString(), QStringLiteral("sandbox"));
        QCOMPARE(body.value("appVersion").toString(), QStringLiteral("1.0.0"));
        QCOMPARE(body.value("appBuild").toString(), QStringLiteral("7"));
    }

    // The 409 reply is reported once as an analytics event and once as a message for the user. The
    // second attempt still returns false but adds no event.
    void aRegistrationProblemIsShownOnce()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.backend.on("POST", deviceTokenPath, FakeReply::json(409, QJsonObject{}));
        QVERIFY(!await(f.service->attemptRegisterIfPossible()));
        const auto shown = f.eventsNamed("apns_registration_configuration_error");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().properties.value("code").toString(), QStringLiteral("installation_limit_reached"));
        QCOMPARE(f.appState->pendingNavigation(),
                 std::optional(PendingNavigation::infoMessage(
                     "This account has reached its Pellora device limit. Sign out on another device and try again.")));
        // The problem is staged as a navigation of its own and not as a toast attached to one.
        QVERIFY(!f.appState->pendingInfoToast());
        QVERIFY(!await(f.service->attemptRegisterIfPossible(true)));
        QCOMPARE(f.eventsNamed("apns_registration_configuration_error").size(), 1);
        // Network failures are not shown at all.
        PushFixture quiet;
        quiet.signIn();
        quiet.store().storePendingToken("aa");
        // A dropped connection carries no HTTP status, so it fails the attempt without counting as
        // a configuration problem.
        quiet.backend.on("POST", deviceTokenPath, FakeReply::dropConnection());
        QVERIFY(!await(quiet.service->attemptRegisterIfPossible()));
        QVERIFY(quiet.eventsNamed("apns_registration_configuration_error").isEmpty());
    }

    // Starts from a scheduled recovery, so the test can tell cancelling it from never having had
    // one.
    void clearingWipesTheAccountsNotificationsAndCancelsRecovery()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.queueProofs(1);
        f.backend.on("POST", revokeProofPath, FakeReply::json(503, QJsonObject{}));
        await(f.service->bootstrapOnLaunch());
        QVERIFY(f.service->hasPendingDeliveryRecovery());
        f.service->clearRegistrationState();
        // The list comparison fixes the order of the platform calls too, not just which ones are
        // made.
        QCOMPARE(f.platform.actions, (QStringList{"delivered", "pending", "unregister", "badge"}));
        QVERIFY(!f.service->hasPendingDeliveryRecovery());
        QVERIFY(!f.store().pendingToken());
        // Well past the 121 seconds at which the cancelled recovery would have submitted the proof
        // again.
        f.clock.advance(300s);
        QCOMPARE(f.proofSubmissions(), 1);
    }

    // In this mode every entry point gives up early, clearing included: "aa" is still stored at
    // the end and the platform has seen no action.
    void aUnitTestHostStandsDown()
    {
        UITestMode::setUnitTestHost(true);
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        await(f.service->bootstrapOnLaunch());
        QVERIFY(!await(f.service->requestPermission()));
        QVERIFY(!await(f.service->attemptRegisterIfPossible()));
        f.service->clearRegistrationState(true);
        // The flag is static and outlives the fixture. It is cleared ahead of the comparisons
        // below because a failing QCOMPARE returns at once and would leave it set for the tests
        // that follow.
        UITestMode::setUnitTestHost(false);
        QCOMPARE(f.backend.requestCount(), 0);
        QVERIFY(f.platform.actions.isEmpty());
        QCOMPARE(f.store().pendingToken(), std::optional<QString>("aa"));
    }

    void linuxHasNoRemoteDelivery()
    {
        LinuxRemoteNotificationPlatform platform;
        QSignalSpy tokens(&platform, &RemoteNotificationPlatform::deviceTokenReceived);
        // Allowed exactly when a notification server answers on the session bus.
        const bool serverAnswers = await(DesktopNotificationCenter::shared().isServerAvailable());
        // The expected status is worked out at run time, so the test holds both on a desktop and
        // on a machine without a notification server.
        QCOMPARE(await(platform.authorizationStatus()), serverAnswers ? Status::Authorized : Status::Denied);
        platform.registerForRemoteNotifications();
        platform.registerForRemoteNotifications();
        // Gives a token signal that was queued rather than emitted directly the chance to reach
        // the spy.
        QCoreApplication::processEvents();
        QCOMPARE(tokens.count(), 0);

        // So a signed-in launch registers nothing.
        PushFixture f;
        f.signIn();
        // The fixture's fake platform is not handed to this service. The client, coordinator,
        // state and clock are the fixture's, so its counters still see what the service does.
        PushNotificationsService::Dependencies dependencies;
        dependencies.api = f.client.get();
        dependencies.coordinator = f.coordinator.get();
        dependencies.appState = f.appState.get();
        dependencies.clock = &f.clock;
        PushNotificationsService service(dependencies);
        await(service.bootstrapOnLaunch());
        QCOMPARE(f.registrations(), 0);
        QVERIFY(!f.store().pendingToken());
    }

    // --- the application's sign-out ---

    void theSignOutTellsThePushServiceWhetherOwnershipNeedsRepair_data()
    {
        QTest::addColumn<bool>("cleanupEstablished");
        QTest::newRow("plain sign-out") << false;
        QTest::newRow("after a logout plan") << true;
    }
    // The platform is wiped the same way in both rows; only what stays stored differs. A plain
    // sign-out keeps the token, starts a repair and queues one proof, while a sign-out after a
    // plan leaves none of these.
    void theSignOutTellsThePushServiceWhetherOwnershipNeedsRepair()
    {
        QFETCH(bool, cleanupEstablished);
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        // Registers the token first, so that there is an ownership on the server to give up.
        QVERIFY(await(f.attempt()));
        auto auth = makeAuthService(f);
        auth->signOut(cleanupEstablished);
        QCOMPARE(f.platform.actions, (QStringList{"delivered", "pending", "unregister", "badge"}));
        // Without a plan the token may still deliver this account's notifications: it is kept
        // for re-registration and notifications are held back.
        QCOMPARE(f.store().pendingToken().has_value(), !cleanupEstablished);
        QCOMPARE(f.store().ownershipRepairStartedAt().has_value(), !cleanupEstablished);
        QCOMPARE(f.queuedProofs(), cleanupEstablished ? 0 : 1);
    }

    // Walks the logout in the order it depends on, with a backend that does not answer in time.
    void theSettingsSignOutRunsThePlanWithinTheGate()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        QVERIFY(await(f.attempt()));
        auto auth = makeAuthService(f);
        f.backend.on("DELETE", deviceTokenPath, FakeReply::json(200, QJsonObject{}).heldUntil("server"));
        f.backend.on("POST", revokeProofPath, FakeReply::json(200, QJsonObject{}));

        // 1. credentials before anything is cleared; 2. the plan; 3. the logout.
        const auto authorization = *f.client->deviceTokenLogoutAuthorization();
        const auto plan = f.coordinator->beginLogout();
        QVERIFY(plan.ok());
        APIClient *client = f.client.get();
        AuthService *authService = auth.get();
        // Passes the local sign-out and the three server calls as callbacks, so the coordinator
        // decides when each runs. Pending starts it without blocking, because the test itself must
        // advance the clock.
        Pending<void> local(f.coordinator->finishLogout(
            plan.value(), [authService] { authService->signOut(true); },
            [client, authorization](QString id) { return client->unregisterInstallation(id, authorization); },
            [client, authorization](QStringList t) { return client->unregisterDeviceTokens(t, authorization); },
            [client](InstallationRevocationProof p) { return PushEndpoints::submitRevocationProof(*client, p); }));
        spinUntil([&] { return f.backend.requestCount("DELETE", deviceTokenPath) == 1; });
        // The server has been called, yet the user is still signed in: the local sign-out waits
        // for the clean-up or the time limit, whichever comes first.
        QVERIFY(auth->isAuthenticated());

        // The server is slow: the gate signs the user out at 2 seconds.
        f.clock.advance(2s);
        local.result();
        QVERIFY(!auth->isAuthenticated());
        QVERIFY(!f.client->isAuthenticated());
        // Running out of time keeps the token and one proof for later, and notifications are held
        // back meanwhile.
        QCOMPARE(f.store().pendingToken(), std::optional<QString>("aa"));
        QCOMPARE(f.queuedProofs(), 1);
        QVERIFY(!f.coordinator->canPresentNotifications());

        // 4. the clean-up ends (the client gave up on the held calls); 5. registration is retried.
        f.backend.releaseGate("server");
        // The local sign-out finished earlier than the clean-up, which has its own completion to
        // wait for; retrying before it ends would overlap with it.
        await(f.coordinator->waitForLogoutCompletion());
        await(f.service->retryRegistrationAfterLogout());
        QCOMPARE(f.proofSubmissions(), 1);
        QCOMPARE(f.queuedProofs(), 0);
        // The one registration is the attempt made before signing out, so the retry settles the
        // proof but registers nothing.
        QCOMPARE(f.registrations(), 1); // nobody is signed in
        // Both kinds of DELETE use the same path and are told apart by their body: the
        // installation goes first, the device token last.
        const auto deletes = f.backend.requests("DELETE", deviceTokenPath);
        QCOMPARE(deletes.first().jsonObject().value("installationId").toString(),
                 plan.value().identity.installationId);
        QCOMPARE(deletes.last().jsonObject().value("deviceToken").toString(), QStringLiteral("aa"));
    }

private:
    // Builds a real AuthService on the fixture's parts, so that signOut reaches the push service
    // and the fake platform. It holds raw pointers into f, so f must outlive the result; callers
    // declare f first.
    static std::unique_ptr<AuthService> makeAuthService(PushFixture &f)
    {
        AuthService::Dependencies dependencies;
        dependencies.api = f.client.get();
        // Runs before the keychain, clock and push callback are assigned, so the fixture's values
        // win over anything it sets for them.
        ServiceWiring::bindApplicationState(dependencies);
        dependencies.keychain = f.keychain.get();
        dependencies.clock = &f.clock;
        // The flag is the reverse of signOut's argument: signOut(false) has no plan behind it, so
        // it asks for an ownership repair.
        dependencies.clearPushRegistrationState = [service = f.service.get()](bool requiresOwnershipRepair) {
            service->clearRegistrationState(requiresOwnershipRepair);
        };
        return std::make_unique<AuthService>(dependencies);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestPushNotifications)
#include "tst_pushnotifications.moc"
