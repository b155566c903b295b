// Sending the queued revocation proofs to the loopback backend: settled proofs leave the
// queue, retryable ones stay, concurrent callers share one pass.
#include "push/PushEndpoints.h"
#include "harness/TestRegistry.h"
#include "push/PushFixture.h"

namespace {

// The body is an empty object in each answer, so the status alone tells the cases apart.
FakeReply proofAnswer(int status) { return FakeReply::json(status, QJsonObject{}); }

} // namespace

// Every test builds its own PushFixture, so queue and request counts start fresh. Tests of
// overlapping calls follow one order: script a held answer, start the pass, wait until its request
// has arrived, act, then release the gate. Without that wait the second step could run before the
// pass is in flight.
class TestRevocationProofs : public QObject
{
    Q_OBJECT

private slots:
    void anEmptyQueueIsSettledWithoutARequest()
    {
        PushFixture f;
        QVERIFY(await(f.coordinator->retryPendingRevocationProofs()));
        QCOMPARE(f.proofSubmissions(), 0);
    }

    void settledProofsLeaveTheQueueAndRetryableOnesStay()
    {
        PushFixture f;
        f.queueProofs(3);
        // Copied before the pass, because the pass removes settled proofs and the checks below
        // need the original order.
        const auto queued = f.identity->pendingRevocationProofs().value();
        // The proofs get 200, 503 and 404 in queue order. 200 and 404 both settle a proof, 503
        // keeps it, so only queued.at(1) remains and the pass reports false. All three are sent: a
        // retryable answer does not stop the pass.
        f.backend.enqueue("POST", revokeProofPath, {proofAnswer(200), proofAnswer(503), proofAnswer(404)});
        QVERIFY(!await(f.coordinator->retryPendingRevocationProofs()));
        QCOMPARE(f.proofSubmissions(), 3);
        QCOMPARE(f.identity->pendingRevocationProofs().value(), QList<InstallationRevocationProof>{queued.at(1)});
        const auto sent = f.backend.requests("POST", revokeProofPath);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(sent.at(i).jsonObject().value("revocationSecret").toString(), queued.at(i).revocationSecret);
            // The proof travels with its secret in the body and must go out without the account's
            // authorization.
            QVERIFY(!sent.at(i).hasHeader("Authorization"));
        }
    }

    void allAcceptedEmptiesTheQueue()
    {
        PushFixture f;
        f.queueProofs(2);
        f.backend.on("POST", revokeProofPath, proofAnswer(200));
        QVERIFY(await(f.coordinator->retryPendingRevocationProofs()));
        QCOMPARE(f.queuedProofs(), 0);
    }

    void concurrentCallersShareOnePass()
    {
        int waits = 0;
        DeviceTokenRegistrationCoordinator::Options options;
        // Captures waits by reference; waits is declared before the fixture and so outlives the
        // coordinator that holds the observer.
        options.pendingProofRetryWaitObserver = [&waits] { ++waits; };
        PushFixture f(options);
        f.queueProofs(2);
        f.backend.on("POST", revokeProofPath, proofAnswer(200).heldUntil("answer"));
        Pending<bool> first(f.coordinator->retryPendingRevocationProofs());
        Pending<bool> second(f.coordinator->retryPendingRevocationProofs());
        QVERIFY(f.backend.waitForRequestCount(1));
        f.backend.releaseGate("answer");
        QVERIFY(first.result());
        QVERIFY(second.result());
        // Two proofs give two submissions; separate passes could send four. Only the second caller
        // had to wait, so the observer fires once.
        QCOMPARE(f.proofSubmissions(), 2);
        QCOMPARE(waits, 1);
    }

    void aLogoutWaitsForTheSharedPassAndSendsWhatIsLeft_data()
    {
        QTest::addColumn<int>("sharedAnswer");
        QTest::addColumn<int>("ownSubmissions");
        QTest::addColumn<bool>("settled");
        QTest::newRow("shared pass settles the queue") << 200 << 0 << true;
        // The 503 leaves the proof queued, so the logout sends it once itself and gets the
        // standing 200: the shared pass reports false, the logout true.
        QTest::newRow("shared pass leaves a proof") << 503 << 1 << true;
    }
    void aLogoutWaitsForTheSharedPassAndSendsWhatIsLeft()
    {
        QFETCH(int, sharedAnswer);
        QFETCH(int, ownSubmissions);
        QFETCH(bool, settled);
        PushFixture f;
        f.queueProofs(1);
        // The queued answer serves the first request; the standing answer set next serves any
        // later one.
        f.backend.enqueue("POST", revokeProofPath, proofAnswer(sharedAnswer).heldUntil("answer"));
        f.backend.on("POST", revokeProofPath, proofAnswer(200));
        Pending<bool> shared(f.coordinator->retryPendingRevocationProofs());
        QVERIFY(f.backend.waitForRequestCount(1));
        int own = 0;
        APIClient *client = f.client.get();
        // This caller brings its own sender, which counts its calls before posting to the same
        // endpoint, so own shows what the logout sent apart from the shared pass.
        Pending<bool> logout(f.coordinator->retryPendingRevocationProofs([&own, client](InstallationRevocationProof p) {
            ++own;
            return PushEndpoints::submitRevocationProof(*client, p);
        }));
        QCOMPARE(own, 0); // it waits for the pass in flight
        f.backend.releaseGate("answer");
        QCOMPARE(shared.result(), sharedAnswer == 200);
        QCOMPARE(logout.result(), settled);
        QCOMPARE(own, ownSubmissions);
        QCOMPARE(f.queuedProofs(), 0);
    }

    void anUnreadableIdentityIsReported()
    {
        PushFixture f;
        f.queueProofs(1);
        // Set after queueing, so a proof is there to send. An empty queue would report true; an
        // unreadable one must report false and leave a diagnostic.
        f.keychainStore->setReadFailure(KeychainStatus::notAvailable);
        QVERIFY(!await(f.coordinator->retryPendingRevocationProofs()));
        QCOMPARE(f.store().registrationDiagnostic(),
                 std::optional(DeviceTokenRegistrationDiagnostic::SecureInstallationIdentityUnavailable));
        QCOMPARE(f.proofSubmissions(), 0);
    }

    void aProofQueuedDuringAPassKeepsItUnsettled()
    {
        PushFixture f;
        f.queueProofs(1);
        f.backend.enqueue("POST", revokeProofPath, proofAnswer(200).heldUntil("answer"));
        Pending<bool> pass(f.coordinator->retryPendingRevocationProofs());
        QVERIFY(f.backend.waitForRequestCount(1));
        // The second proof arrives while the first one's answer is held. The pass settles the
        // first but does not send the second, so it reports false and one proof remains.
        f.queueProofs(1);
        f.backend.releaseGate("answer");
        QVERIFY(!pass.result());
        QCOMPARE(f.queuedProofs(), 1);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestRevocationProofs)
#include "tst_revocationproofs.moc"
