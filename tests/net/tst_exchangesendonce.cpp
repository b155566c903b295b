/*
 * Runs token exchanges against a fake backend that drops the connection, and checks that the
 * caller gets one transport error while the stored session stays as it was. A data table pairs
 * each exchange path with a callable that performs the exchange and reduces its outcome to an
 * APIError, so one test body serves all rows. A second test lets one refresh fail this way and the
 * next succeed, then compares the request ids the backend recorded.
 */
#include "auth/AuthEndpoints.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include "auth/AuthResponse.h"
#include "auth/DesktopAuthorizationCodeExchange.h"

#include <QSet>

// Token exchanges reach the server at most once per attempt: when the connection drops
// after the request was read, the network layer must not send it again on its own (the
// server may have rotated the refresh token and lost only the answer).

namespace {

const QString sendOnceUserPath = QStringLiteral("/api/roleseek/me");

using ExchangeCall = std::function<APIError(APIClient &)>;

// A success carries no error to return, so it becomes stale() and goes through the same Transport
// check as a real failure.
APIError sendOnceFailure(Result<AuthResponse, APIError> result) { return result.ok() ? APIError::stale() : result.error(); }

} // namespace

class TestExchangeSendOnce : public QObject
{
    Q_OBJECT
private slots:
    void aDroppedAnswerIsOneTransportFailure_data()
    {
        QTest::addColumn<QString>("exchangePath");
        QTest::addColumn<ExchangeCall>("call");
        // The refresh is not called directly: the 401 to this read makes the client start it. The
        // error checked is therefore the read's own, which must be the refresh's transport failure
        // and not the 401.
        QTest::newRow("refresh") << QStringLiteral("/api/auth/refresh") << ExchangeCall([](APIClient &api) {
            const auto answer = await(api.makeRequest<QJsonObject>(sendOnceUserPath));
            return answer.ok() ? APIError::stale() : answer.error();
        });
        QTest::newRow("desktop exchange") << QStringLiteral("/api/auth/desktop/exchange") << ExchangeCall([](APIClient &api) {
            const auto answer = await(AuthEndpoints::exchangeDesktopAuthorizationCode(api, "code", "verifier", std::nullopt));
            return answer.ok() ? APIError::stale() : answer.error();
        });
        QTest::newRow("google sign-in") << QStringLiteral("/api/auth/mobile") << ExchangeCall([](APIClient &api) {
            return sendOnceFailure(await(AuthEndpoints::authenticateWithGoogle(api, "id-token", false)));
        });
        QTest::newRow("review sign-in") << QStringLiteral("/api/auth/mobile") << ExchangeCall([](APIClient &api) {
            return sendOnceFailure(await(AuthEndpoints::authenticateWithReview(api, "e@x", "pw")));
        });
    }
    void aDroppedAnswerIsOneTransportFailure()
    {
        QFETCH(QString, exchangePath);
        QFETCH(ExchangeCall, call);
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        f.backend.on("GET", sendOnceUserPath, FakeReply::json(401, QJsonObject{}));
        // What a server that processed the first request says to a resend of it.
        f.backend.enqueue("POST", exchangePath, FakeReply::dropConnection());
        // Enqueued answers go out before the standing one, so the first POST is dropped and a
        // second would get this 401. A resend would raise the request count to 2.
        f.backend.on("POST", exchangePath, FakeReply::json(401, QJsonObject{}));

        const APIError error = call(*f.client);
        QVERIFY2(error.is(APIError::Kind::Transport), qPrintable(error.errorDescription()));
        QCOMPARE(f.backend.requestCount("POST", exchangePath), 1);
        // Losing the answer is no sign-out: the session and its refresh token stay, so a later
        // attempt can still use them.
        QVERIFY(f.client->isAuthenticated());
        QCOMPARE(f.client->authSessionSnapshot().refreshToken, std::optional<QString>("refresh-1"));
    }

    void everyAttemptOfTheClientCarriesANewRequestId()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        // Five requests in all: GET 401, refresh dropped, GET 401, refresh 200, GET 200.
        f.backend.enqueue("GET", sendOnceUserPath, FakeReply::json(401, QJsonObject{}));
        f.backend.enqueue("GET", sendOnceUserPath, FakeReply::json(401, QJsonObject{}));
        f.backend.on("GET", sendOnceUserPath, FakeReply::json(200, ok()));
        f.backend.enqueue("POST", "/api/auth/refresh", FakeReply::dropConnection());
        f.backend.on("POST", "/api/auth/refresh",
                     FakeReply::json(200, QJsonObject{{"token", "access-2"}, {"refreshToken", "refresh-2"}}));

        QVERIFY(!await(f.client->makeRequest<QJsonObject>(sendOnceUserPath)).ok());
        QVERIFY(await(f.client->makeRequest<QJsonObject>(sendOnceUserPath)).ok());

        const QList<RecordedRequest> refreshes = f.backend.requests("POST", "/api/auth/refresh");
        QCOMPARE(refreshes.size(), 2);
        QSet<QByteArray> ids;
        for (const RecordedRequest &request : f.backend.requests()) {
            // Checked apart from the set, where a single missing id would still count as one
            // distinct value.
            QVERIFY(!request.header("X-Request-Id").isEmpty());
            ids.insert(request.header("X-Request-Id"));
        }
        QCOMPARE(ids.size(), f.backend.requestCount());
        // The dropped refresh brought no new token, so the second attempt sends refresh-1 again;
        // only its answer replaces it with refresh-2.
        QCOMPARE(refreshes.at(1).jsonObject().value("refreshToken").toString(), QStringLiteral("refresh-1"));
        QCOMPARE(f.client->authSessionSnapshot().refreshToken, std::optional<QString>("refresh-2"));
    }
};

#include "tst_exchangesendonce.moc"
PELLORA_TEST_GUILESS_MAIN(TestExchangeSendOnce)
