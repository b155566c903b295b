/*
 * Checks the requests that remove a device's registrations around a sign-out, using a fake backend
 * that answers by token and body. The deletes run on an authorization taken from the client while
 * it is signed in, so they can go on after the session is cleared. The tests cover the shared
 * refresh after a 401, the cases that end without one, and the time limit. The revocation proof at
 * the end is sent without an access token and judged by its status.
 */
#include "push/PushEndpoints.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "push/InstallationRevocationProof.h"

#include <QElapsedTimer>

// The sign-out clean-up: status-only deletes on the logout session, one fresh access token
// per generation after a 401, and the 2-second bound.

namespace {
const QString deviceToken = QStringLiteral("/api/roleseek/device-token");
}

class TestLogoutCleanup : public QObject
{
    Q_OBJECT
private slots:
    void noAccessTokenMeansNoAuthorization()
    {
        ClientFixture f;
        QVERIFY(!f.client->deviceTokenLogoutAuthorization());
        QVERIFY(f.client->setTokens("a", "r", false));
        const auto authorization = f.client->deviceTokenLogoutAuthorization();
        QCOMPARE(authorization->accessToken, QStringLiteral("a"));
        // The first setTokens() on a new client gives generation 1.
        QCOMPARE(authorization->generation.value, quint64(1));
    }

    void anExpiredTokenIsRenewedOnceForAllCleanups()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("old", "r", false));
        // Must be taken before clearTokens(), since a client without an access token gives no
        // authorization.
        const auto authorization = *f.client->deviceTokenLogoutAuthorization();
        f.client->clearTokens(); // the local sign-out may come first
        // With the fresh token any delete succeeds. With the old one t500 gets 500 and everything
        // else 401, so just the 401 deletes have a reason to refresh.
        f.backend.on("DELETE", deviceToken, [](const RecordedRequest &r) {
            if (r.headerText("Authorization") == u"Bearer fresh")
                return FakeReply::empty(204);
            const QString token = r.jsonObject().value("deviceToken").toString();
            return token == u"t500" ? FakeReply::json(500, QJsonObject{}) : FakeReply::json(401, QJsonObject{});
        });
        // The handler above compares with exactly "Bearer fresh", so the spaces around the token
        // must be trimmed before it is used. The delay keeps the refresh pending while the other
        // clean-up gets its 401.
        f.backend.on("POST", "/api/auth/refresh",
                     FakeReply::json(200, QJsonObject{{"token", " fresh "}}).withDelay(30));
        // Both clean-ups are started before either is awaited, so that they overlap and have to
        // share one refresh.
        auto installation = f.client->unregisterInstallation("inst-1", authorization);
        auto tokens = f.client->unregisterDeviceTokens({"t401", "t500"}, authorization);
        QVERIFY(await(std::move(installation)));
        await(std::move(tokens));
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/refresh"), 1);
        const auto refresh = f.backend.requests("POST", "/api/auth/refresh").first();
        QVERIFY(!refresh.hasHeader("Authorization"));
        QCOMPARE(refresh.headerText("X-Pellora-Client"), QStringLiteral("macos"));
        int t500 = 0;
        for (const RecordedRequest &r : f.backend.requests("DELETE", deviceToken))
            t500 += r.jsonObject().value("deviceToken").toString() == u"t500";
        QCOMPARE(t500, 1); // only the 401 token goes again
        // The renewed token serves the clean-up alone and does not sign the client in again.
        QVERIFY(!f.client->isAuthenticated());
    }

    void aBlankRefreshTokenEndsTheCleanupWithoutARefresh()
    {
        ClientFixture f;
        f.backend.on("DELETE", deviceToken, FakeReply::json(401, QJsonObject{}));
        // Built by hand, as this client has no session. The refresh token is two spaces, which
        // counts as none, so the 401 is final and the call returns false.
        const DeviceTokenLogoutAuthorization authorization{"a", QStringLiteral("  "), {1}};
        QVERIFY(!await(f.client->unregisterInstallation("inst", authorization)));
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/refresh"), 0);
        // Both conditions are needed: 1 with "r" refreshes, while 0 with "r" and 1 with a blank
        // token do not.
        QVERIFY(!APIClient::shouldRefreshDeviceTokenLogout(1, QStringLiteral(" ")));
        QVERIFY(!APIClient::shouldRefreshDeviceTokenLogout(0, QStringLiteral("r")));
        QVERIFY(APIClient::shouldRefreshDeviceTokenLogout(1, QStringLiteral("r")));
    }

    void aServerThatNeverAnswersIsGivenUpAfterTwoSeconds()
    {
        ClientFixture f;
        f.backend.on("DELETE", deviceToken, FakeReply::noResponse());
        const DeviceTokenLogoutAuthorization authorization{"a", QStringLiteral("r"), {1}};
        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(!await(f.client->unregisterInstallation("inst", authorization)));
        // Twice the 2-second limit, in milliseconds, which leaves room for a slow machine.
        QVERIFY(elapsed.elapsed() < 4000);
    }

    void revocationProofOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("result");
        QTest::newRow("201") << 201 << int(RevocationProofResult::Accepted);
        // The status class alone does not decide: 404 and 429 are both 4xx, yet 429 may be tried
        // again, like 503.
        QTest::newRow("404") << 404 << int(RevocationProofResult::PermanentFailure);
        QTest::newRow("429") << 429 << int(RevocationProofResult::RetryableFailure);
        QTest::newRow("503") << 503 << int(RevocationProofResult::RetryableFailure);
    }
    void revocationProofOutcomes()
    {
        QFETCH(int, status);
        QFETCH(int, result);
        ClientFixture f;
        // The client holds a token here, so the missing Authorization header below shows that the
        // proof leaves it out, not that there was none to send.
        QVERIFY(f.client->setTokens("a", "r", false));
        f.backend.on("POST", "/api/roleseek/device-token/revoke-proof", FakeReply::json(status, QJsonObject{}));
        QCOMPARE(int(await(PushEndpoints::submitRevocationProof(*f.client, {"inst", "secret"}))), result);
        QVERIFY(!f.backend.lastRequest().hasHeader("Authorization"));
        QCOMPARE(f.backend.lastRequest().jsonObject().value("revocationSecret").toString(), QStringLiteral("secret"));
    }
};

#include "tst_logoutcleanup.moc"
PELLORA_TEST_GUILESS_MAIN(TestLogoutCleanup)
