// Sign-out of the registration coordinator against the loopback backend on a manual clock:
// the plan captured before the sign-in is cleared, the local sign-out within the 2-second
// gate, the server clean-up afterwards, and the variants for an unreadable identity and a
// deleted account.
#include "push/PushEndpoints.h"
#include "harness/TestRegistry.h"
#include "push/PushFixture.h"

#include <QCoroSignal>

using Coordinator = DeviceTokenRegistrationCoordinator;

namespace {

// Stands for an installation call that was not confirmed: it answers false without contacting the
// backend.
QCoro::Task<bool> refused(QString) { co_return false; }

QCoro::Task<> waitFor(SharedTaskSignal *signal)
{
    // The awaiter is a named local so that it lives in the coroutine frame across the suspension.
    // The signal object must outlive the returned task.
    auto finished = qCoro(signal, &SharedTaskSignal::finished);
    co_await finished;
}

// What the account settings hand the logout: the client's calls with the credentials taken
// before the sign-out, and an application sign-out that clears the tokens and the push state.
struct SignOut
{
    // The optional authorization is dereferenced here, so the client must hold credentials when a
    // SignOut is built. Create it before the logout finishes, because finish() clears the tokens.
    explicit SignOut(PushFixture &fixture) : f(fixture), authorization(*fixture.client->deviceTokenLogoutAuthorization())
    {}

    // The returned callback captures this, so the SignOut object must stay alive for as long as
    // the coordinator may still call it.
    Coordinator::FinishSignOut finish()
    {
        return [this] {
            ++signOuts;
            f.client->clearTokens(false);
            f.service->clearRegistrationState(false);
            // Read directly after the registration state is cleared, this records the store before
            // the coordinator puts the plan's pending token back.
            pendingTokenAfterSignOut = f.store().pendingToken();
        };
    }
    Coordinator::UnregisterInstallation installation()
    {
        // The authorization is copied into the callback, so the request can still be signed after
        // the sign-out has removed the tokens from the client.
        return [c = f.client.get(), a = authorization](QString id) { return c->unregisterInstallation(id, a); };
    }
    Coordinator::UnregisterTokens tokens()
    {
        return [c = f.client.get(), a = authorization](QStringList t) { return c->unregisterDeviceTokens(t, a); };
    }
    Coordinator::SubmitRevocationProof submit()
    {
        // No authorization is passed: the proof carries the installation id and its secret, so it
        // can be sent after the credentials are gone.
        return [c = f.client.get()](InstallationRevocationProof p) { return PushEndpoints::submitRevocationProof(*c, p); };
    }
    QCoro::Task<> finishLogout(const Coordinator::LogoutPlan &plan)
    {
        return f.coordinator->finishLogout(plan, finish(), installation(), tokens(), submit());
    }

    PushFixture &f;
    DeviceTokenLogoutAuthorization authorization;
    // Counts how often the local sign-out ran. The clean-up and the 2-second gate can both trigger
    // it, and the tests expect exactly one run per finished logout.
    int signOuts = 0;
    std::optional<QString> pendingTokenAfterSignOut;
};

// Answers the installation and the token deletions with their own statuses.
void answerDeletes(FakeBackend &backend, int installationStatus, const QString &installationGate = {})
{
    // Both deletions use the same method and path, so the body tells them apart: without
    // "installationId" it is the token deletion, which gets 204. The installation deletion gets
    // the given status, held back while a named gate is closed.
    backend.on("DELETE", deviceTokenPath, [=](const RecordedRequest &request) {
        if (!request.jsonObject().contains("installationId"))
            return FakeReply::empty(204);
        const FakeReply reply = FakeReply::json(installationStatus, QJsonObject{});
        return installationGate.isEmpty() ? reply : reply.heldUntil(installationGate);
    });
}

// Selects recorded DELETE requests by a key in their body: "installationId" for the installation
// call, "deviceToken" for the token calls. The order of arrival is kept.
QList<RecordedRequest> deletes(const FakeBackend &backend, const QString &key)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : backend.requests("DELETE", deviceTokenPath))
        if (r.jsonObject().contains(key))
            out.append(r);
    return out;
}

} // namespace

class TestLogoutPlans : public QObject
{
    Q_OBJECT

private slots:
    void aQuietLogoutCreatesNoRepairMarker()
    {
        PushFixture f;
        f.signIn();
        const auto plan = f.coordinator->beginLogout();
        QVERIFY(plan.ok());
        // No registration is in flight and no repair was running, so the plan has nothing to
        // repair and leaves the store unmarked.
        QVERIFY(!plan.value().createdRepairMarker);
        QVERIFY(!plan.value().repairStartedAt);
        QVERIFY(!f.store().ownershipRepairStartedAt());
        QVERIFY(f.coordinator->isSigningOut());
        // Notifications are blocked from the start of the logout, before the local sign-out has
        // run.
        QVERIFY(!f.coordinator->canPresentNotifications());
        QCOMPARE(plan.value().identity, f.identity->currentIdentity().value());
        f.coordinator->cancelLogout(plan.value());
        QVERIFY(!f.coordinator->isSigningOut());
    }

    void aRunningRepairIsCarriedByThePlan()
    {
        PushFixture f;
        const QDateTime started = f.clock.now();
        f.store().markOwnershipRepairPending(started);
        f.store().authorizeOwnershipRepairCompletion();
        // Moving the clock makes the start of the repair differ from now, so the checks below show
        // that the plan keeps the original time and does not stamp a new one.
        f.clock.advance(5s);
        const auto plan = f.coordinator->beginLogout().value();
        QCOMPARE(plan.repairStartedAt, std::optional(started));
        QVERIFY(!plan.createdRepairMarker);
        QCOMPARE(f.store().ownershipRepairStartedAt(), std::optional(started));
        // Starting a logout withdraws the permission to complete the repair, although the marker
        // itself stays.
        QVERIFY(!f.store().ownershipRepairCompletionAuthorized());
        // Cancelling keeps a marker the plan did not create.
        f.coordinator->cancelLogout(plan);
        QCOMPARE(f.store().ownershipRepairStartedAt(), std::optional(started));
    }

    void aRegistrationInFlightMakesThePlanStartARepair()
    {
        PushFixture f;
        Pending<bool> registration = f.startHeldRegistration();
        QVERIFY(f.backend.waitForRequestCount(1));
        // The held registration is for "aa", so the plan has to cover two tokens: the newly
        // pending one first, then the one the server may be about to accept.
        f.store().storePendingToken("bb");
        const auto plan = f.coordinator->beginLogout().value();
        QVERIFY(plan.createdRepairMarker);
        // The outcome of the running registration is unknown, so the plan opens a repair at the
        // current time and records that it did.
        QCOMPARE(plan.repairStartedAt, std::optional(f.clock.now()));
        QCOMPARE(f.store().ownershipRepairStartedAt(), std::optional(f.clock.now()));
        QCOMPARE(plan.tokens, (QStringList{"bb", "aa"}));
        QCOMPARE(plan.pendingToken, std::optional<QString>("bb"));
        f.coordinator->cancelLogout(plan);
        // This plan created the marker, so cancelling removes it again.
        QVERIFY(!f.store().ownershipRepairStartedAt());
        // Let the held registration finish before the fixture is destroyed, so no coroutine is
        // left waiting on it.
        f.backend.releaseGate("reg");
        registration.result();
    }

    void aConfirmedCleanupSignsOutAtOnceWithoutAProof()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        // Registers "aa" for real, so the logout has a token to delete on the server. This is also
        // the one registration counted at the end.
        QVERIFY(await(f.attempt()));
        const auto before = f.identity->currentIdentity().value();
        answerDeletes(f.backend, 200);
        SignOut signOut(f);
        const auto plan = f.coordinator->beginLogout().value();
        // The task completes without moving the manual clock: a confirmed installation call
        // triggers the local sign-out ahead of the 2-second gate.
        await(signOut.finishLogout(plan));
        QCOMPARE(signOut.signOuts, 1);
        QVERIFY(!f.client->isAuthenticated());
        // The sign-out cleared the pending token; the plan puts it back for the next sign-in.
        QVERIFY(!signOut.pendingTokenAfterSignOut);
        QCOMPARE(f.store().pendingToken(), std::optional<QString>("aa"));
        const auto after = f.identity->currentIdentity().value();
        QCOMPARE(after.installationId, before.installationId);
        // The installation id stays and the secret changes. The server confirmed the deletion with
        // 200, so the old secret needs no proof and the queue is empty.
        QVERIFY(after.revocationSecret != before.revocationSecret);
        QCOMPARE(f.queuedProofs(), 0);
        QVERIFY(!f.store().ownershipRepairStartedAt());
        QCOMPARE(deletes(f.backend, "installationId").first().jsonObject().value("installationId").toString(),
                 before.installationId);

        await(f.coordinator->waitForLogoutCompletion());
        QCOMPARE(deletes(f.backend, "deviceToken").size(), 1);
        // The client's tokens are already cleared by now; the header comes from the authorization
        // captured in SignOut.
        QCOMPARE(deletes(f.backend, "deviceToken").first().headerText("Authorization"), QStringLiteral("Bearer access"));
        QVERIFY(!f.coordinator->isSigningOut());
        // The gate was cancelled: nothing more happens when it would have fired.
        f.clock.advance(2s);
        QCOMPARE(signOut.signOuts, 1);
        QCOMPARE(f.registrations(), 1);
    }

    void aSlowCleanupStillSignsOutAfterTwoSeconds()
    {
        PushFixture f;
        Pending<bool> registration = f.startHeldRegistration();
        QVERIFY(f.backend.waitForRequestCount(1));
        answerDeletes(f.backend, 200);
        f.backend.on("POST", revokeProofPath, FakeReply::json(200, QJsonObject{}));
        SignOut signOut(f);
        const QDateTime started = f.clock.now();
        const auto plan = f.coordinator->beginLogout().value();
        Pending<void> finished(signOut.finishLogout(plan));
        // Gives the tasks a chance to run. The clean-up is waiting for the held registration and
        // the clock has not moved, so the logout must still be open.
        QCoreApplication::processEvents();
        QVERIFY(!finished.done());

        f.clock.advance(2s);
        finished.result();
        QCOMPARE(signOut.signOuts, 1);
        // The gate fired before the server confirmed anything, so the old secret is queued as a
        // proof.
        QCOMPARE(f.queuedProofs(), 1);
        // The local sign-out stamps the repair again: the plan opened it at 0 s, and the marker
        // now reads 2 s.
        QCOMPARE(f.store().ownershipRepairStartedAt(), std::optional(started.addSecs(2)));
        QCOMPARE(f.store().pendingToken(), std::optional<QString>("aa"));
        QCOMPARE(deletes(f.backend, "installationId").size(), 0); // still waiting for the registration

        // The registration answers at 3 s; the clean-up goes on, its own local step does nothing.
        f.clock.advance(1s);
        f.backend.releaseGate("reg");
        // The server answered the registration, but the result is false because the sign-out came
        // in between.
        QVERIFY(!registration.result());
        await(f.coordinator->waitForLogoutCompletion());
        QCOMPARE(signOut.signOuts, 1);
        QCOMPARE(deletes(f.backend, "installationId").size(), 1);
        QCOMPARE(deletes(f.backend, "deviceToken").size(), 1);
        // The proof queued at 2 s is sent once by the clean-up, and the 200 reply removes it from
        // the queue.
        QCOMPARE(f.proofSubmissions(), 1);
        QCOMPARE(f.queuedProofs(), 0);
        // The registration's answer came after the sign-out and is not trusted, so the repair
        // must run its course.
        QVERIFY(!f.store().ownershipRepairCompletionAuthorized());
        QVERIFY(f.store().ownershipRepairStartedAt());
        // The token from the late answer must not be remembered as registered, or a later sign-in
        // could take it for a finished registration.
        QVERIFY(!f.store().lastRegisteredToken());
        QCOMPARE(f.registrations(), 1);
    }

    void aRegistrationThatLandsBeforeTheSignOutLetsTheRepairEnd()
    {
        PushFixture f;
        Pending<bool> registration = f.startHeldRegistration();
        QVERIFY(f.backend.waitForRequestCount(1));
        answerDeletes(f.backend, 200);
        SignOut signOut(f);
        const QDateTime started = f.clock.now();
        const auto plan = f.coordinator->beginLogout().value();
        Pending<void> finished(signOut.finishLogout(plan));
        // One second is still inside the 2-second gate. Releasing the registration lets the
        // clean-up go on, so the logout finishes at 1 s through the server's confirmation.
        f.clock.advance(1s);
        f.backend.releaseGate("reg");
        finished.result();
        QVERIFY(!registration.result()); // it landed while signing out
        await(f.coordinator->waitForLogoutCompletion());
        QCOMPARE(signOut.signOuts, 1);
        QCOMPARE(f.queuedProofs(), 0);
        // The repair this logout started stays, but the server side is confirmed: the next
        // registration may end it at once.
        QCOMPARE(f.store().ownershipRepairStartedAt(), std::optional(started));
        QVERIFY(f.store().ownershipRepairCompletionAuthorized());
    }

    void aRefusedInstallationCallQueuesTheOldSecret()
    {
        PushFixture f;
        f.signIn();
        // The 500 leaves the installation deletion unconfirmed, and the 503 below keeps the proof
        // from being settled, so both fallbacks are exercised.
        answerDeletes(f.backend, 500);
        f.backend.on("POST", revokeProofPath, FakeReply::json(503, QJsonObject{}));
        SignOut signOut(f);
        const auto before = f.identity->currentIdentity().value();
        const auto plan = f.coordinator->beginLogout().value();
        await(signOut.finishLogout(plan));
        // Built from the identity read before the logout: the queued proof must hold the secret
        // the server knows, not the rotated one.
        const InstallationRevocationProof oldSecret{before.installationId, before.revocationSecret};
        QCOMPARE(f.identity->pendingRevocationProofs().value(), QList<InstallationRevocationProof>{oldSecret});
        // The plan of a quiet logout opens no repair; the marker is set during the sign-out
        // because the server did not confirm.
        QCOMPARE(f.store().ownershipRepairStartedAt(), std::optional(f.clock.now()));
        await(f.coordinator->waitForLogoutCompletion());
        // The proof could not be settled: it stays for the later retries, nothing is authorised.
        QCOMPARE(f.proofSubmissions(), 1);
        QCOMPARE(f.queuedProofs(), 1);
        QVERIFY(!f.store().ownershipRepairCompletionAuthorized());
    }

    void withoutCredentialsNoServerCallIsMade()
    {
        PushFixture f;
        f.store().storePendingToken("aa");
        int signOuts = 0;
        const auto plan = f.coordinator->beginLogout().value();
        // SignOut needs an authorization, so the callbacks are given by hand: an installation call
        // that is refused, an empty token callback and a sender that accepts the proof.
        await(f.coordinator->finishLogout(plan, [&signOuts] { ++signOuts; }, refused, {},
                                          [](InstallationRevocationProof) -> QCoro::Task<RevocationProofResult> {
                                              co_return RevocationProofResult::Accepted;
                                          }));
        await(f.coordinator->waitForLogoutCompletion());
        QCOMPARE(signOuts, 1);
        QCOMPARE(f.backend.requestCount(), 0);
        QCOMPARE(f.queuedProofs(), 0); // settled through the given sender
    }

    void waitersResumeInOrderOnceTheLocalPartIsDone()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        answerDeletes(f.backend, 200, "installation");
        SignOut signOut(f);
        const auto plan = f.coordinator->beginLogout().value();
        Pending<void> finished(signOut.finishLogout(plan));
        QStringList order;
        // The lambda captures nothing because the frame of a lambda coroutine does not keep its
        // captures alive. Parameters are copied into the frame, so the name is passed by value,
        // while the pointed-to objects must outlive the waiters.
        auto waiter = [](Coordinator *c, DeviceTokenRegistrationStore *store, QStringList *order,
                         QString name) -> QCoro::Task<> {
            auto waitTask = c->waitForLocalLogoutCompletion();
            co_await waitTask;
            order->append(name + u':' + store->pendingToken().value_or(QString()));
        };
        Pending<void> first(waiter(f.coordinator.get(), &f.store(), &order, "first"));
        Pending<void> second(waiter(f.coordinator.get(), &f.store(), &order, "second"));
        QVERIFY(f.backend.waitForRequestCount(1));
        // The installation reply is held and the clock stands still, so the local part cannot have
        // run and neither waiter may resume.
        QVERIFY(order.isEmpty());
        f.backend.releaseGate("installation");
        first.result();
        second.result();
        finished.result();
        // Resumed in arrival order, after the pending token was put back.
        QCOMPARE(order, (QStringList{"first:aa", "second:aa"}));
        await(f.coordinator->waitForLogoutCompletion());
    }

    void onlyTheCurrentPlanCanBeCancelled()
    {
        PushFixture f;
        const auto older = f.coordinator->beginLogout().value();
        const auto newer = f.coordinator->beginLogout().value();
        // The second beginLogout replaced the first plan, so cancelling the older one has no
        // effect and the sign-out stays in progress.
        f.coordinator->cancelLogout(older);
        QVERIFY(f.coordinator->isSigningOut());
        f.coordinator->cancelLogout(newer);
        QVERIFY(!f.coordinator->isSigningOut());
    }

    // --- identity failure ---

    void anUnreadableIdentityStillSignsOut()
    {
        PushFixture f;
        f.signIn();
        f.keychainStore->setReadFailure(KeychainStatus::notAvailable);
        QCOMPARE(f.coordinator->beginLogout().error(), InstallationIdentityError::SecureStorageUnavailable);
        // A failed beginLogout leaves no logout open, which is why the caller goes on with
        // finishLogoutAfterIdentityFailure, a route that needs no plan.
        QVERIFY(!f.coordinator->isSigningOut());
        SignOut signOut(f);
        const QDateTime started = f.clock.now();
        // Nothing to unregister: the local part runs at once from the clean-up.
        await(f.coordinator->finishLogoutAfterIdentityFailure(signOut.finish(), signOut.tokens()));
        QCOMPARE(signOut.signOuts, 1);
        // The secret cannot be rotated while the keychain refuses reads, so the store notes that a
        // rotation is still owed.
        QVERIFY(f.store().identityRotationPending());
        QCOMPARE(f.store().ownershipRepairStartedAt(), std::optional(started));
        QCOMPARE(f.backend.requestCount(), 0);
        await(f.coordinator->waitForLogoutCompletion());
        QVERIFY(!f.coordinator->isSigningOut());
        // Passing the gate time afterwards shows that no leftover timer runs the sign-out a second
        // time.
        f.clock.advance(2s);
        QCOMPARE(signOut.signOuts, 1);
    }

    void anUnreadableIdentityMarksEverythingBeforeTheNetwork()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.keychainStore->setReadFailure(KeychainStatus::notAvailable);
        f.backend.on("DELETE", deviceTokenPath, FakeReply::empty(204).heldUntil("tokens"));
        SignOut signOut(f);
        const QDateTime started = f.clock.now();
        Pending<void> finished(f.coordinator->finishLogoutAfterIdentityFailure(signOut.finish(), signOut.tokens()));
        // QCoro tasks start eagerly, so the part before the first suspension has already run. Both
        // marks must be stored by now, so that they would outlast an end of the process during the
        // network call.
        QVERIFY(f.store().identityRotationPending());
        QCOMPARE(f.store().ownershipRepairStartedAt(), std::optional(started));
        QVERIFY(f.backend.waitForRequestCount(1));
        QCOMPARE(signOut.signOuts, 0);
        f.clock.advance(2s);
        finished.result();
        QCOMPARE(signOut.signOuts, 1);
        QCOMPARE(f.store().pendingToken(), std::optional<QString>("aa"));
        // As with a planned logout, a sign-out through the gate moves the start of the repair from
        // 0 s to 2 s.
        QCOMPARE(f.store().ownershipRepairStartedAt(), std::optional(started.addSecs(2)));
        f.backend.releaseGate("tokens");
        await(f.coordinator->waitForLogoutCompletion());
        // The late token reply ends the clean-up, whose own local step must not sign out again.
        QCOMPARE(signOut.signOuts, 1);
        QVERIFY(!f.coordinator->isSigningOut());
    }

    void aRegistrationThatNeverEndsDoesNotHoldTheSignOut()
    {
        PushFixture f;
        Pending<bool> registration = f.startHeldRegistration();
        QVERIFY(f.backend.waitForRequestCount(1));
        f.keychainStore->setReadFailure(KeychainStatus::notAvailable);
        SignOut signOut(f);
        Pending<void> finished(f.coordinator->finishLogoutAfterIdentityFailure(signOut.finish(), signOut.tokens()));
        // Neither the registration nor the clean-up waiting for it has ended, so the gate alone
        // completes the logout.
        f.clock.advance(2s);
        finished.result();
        QCOMPARE(signOut.signOuts, 1);
        QVERIFY(f.coordinator->isSigningOut()); // until the clean-up ends
        f.backend.releaseGate("reg");
        QVERIFY(!registration.result());
        await(f.coordinator->waitForLogoutCompletion());
        QVERIFY(!f.coordinator->isSigningOut());
    }

    void aLateCleanupDoesNotEndANewerLogout()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        f.keychainStore->setReadFailure(KeychainStatus::notAvailable);
        SharedTaskSignal tokensAnswered;
        QList<QStringList> unregistered;
        // The list is recorded when the call is made, but the task ends when the test emits the
        // signal. That keeps the first clean-up open for as long as the test needs.
        Coordinator::UnregisterTokens slowTokens = [&](QStringList tokens) {
            unregistered.append(tokens);
            return waitFor(&tokensAnswered);
        };
        SignOut signOut(f);
        Pending<void> finished(f.coordinator->finishLogoutAfterIdentityFailure(signOut.finish(), slowTokens));
        f.clock.advance(2s);
        finished.result();
        QCOMPARE(unregistered, QList<QStringList>{{"aa"}});

        // The keychain works again and the user signs out once more before the first clean-up ends.
        f.keychainStore->setReadFailure(0);
        const auto newer = f.coordinator->beginLogout();
        QVERIFY(newer.ok());
        // The older clean-up ends while the newer logout is in progress. It must leave the
        // signing-out state alone, since that now belongs to the newer plan.
        emit tokensAnswered.finished();
        await(f.coordinator->waitForLogoutCompletion());
        QVERIFY(f.coordinator->isSigningOut());
        f.coordinator->cancelLogout(newer.value());
        QVERIFY(!f.coordinator->isSigningOut());
    }

    // --- deleted account ---

    void aDeletedAccountSignsOutWithoutServerCalls()
    {
        PushFixture f;
        f.signIn();
        f.store().storePendingToken("aa");
        int signOuts = 0;
        const auto before = f.identity->currentIdentity().value();
        const auto plan = f.coordinator->beginLogout().value();
        // No registration is in flight, so there is no repair; the checks after the sign-out
        // confirm that none is added later.
        QVERIFY(!plan.repairStartedAt);
        // This call is not a coroutine: the callback has run and the logout is closed when it
        // returns, with no gate or clean-up to await.
        f.coordinator->finishDeletedAccountLogout(plan, [&] {
            ++signOuts;
            f.service->clearRegistrationState(false);
        });
        QCOMPARE(signOuts, 1);
        QVERIFY(!f.coordinator->isSigningOut());
        QVERIFY(!f.store().ownershipRepairStartedAt());
        QCOMPARE(f.queuedProofs(), 0);
        // The secret is rotated although nothing was sent, and the old one is not queued as a
        // proof.
        QVERIFY(f.identity->currentIdentity().value().revocationSecret != before.revocationSecret);
        // The callback cleared the registration state, so "aa" is back because the plan restored
        // it.
        QCOMPARE(f.store().pendingToken(), std::optional<QString>("aa"));
        QCOMPARE(f.backend.requestCount(), 0);
    }

    void aStalePlanCannotEndTheDeletion()
    {
        PushFixture f;
        const auto older = f.coordinator->beginLogout().value();
        QVERIFY(f.coordinator->beginLogout().ok());
        int signOuts = 0;
        // The plan was replaced by a second beginLogout, so the call does nothing: the callback is
        // not run and the newer logout stays open.
        f.coordinator->finishDeletedAccountLogout(older, [&] { ++signOuts; });
        QCOMPARE(signOuts, 0);
        QVERIFY(f.coordinator->isSigningOut());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestLogoutPlans)
#include "tst_logoutplans.moc"
