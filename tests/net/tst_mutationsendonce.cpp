#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"

#include <QRegularExpression>
#include <QSet>

// A mutation reaches the server at most once per attempt. When the server closes a
// kept-alive connection just after reading the request, the network layer must not send
// it again on its own: the server may have acted on it and lost only the answer. The app
// sees a transport failure, and an attempt it chooses to make carries a new request id.

namespace {

const QString warmPath = QStringLiteral("/api/roleseek/me");
const QString mutationPath = QStringLiteral("/api/tracker/jobs/7/notes");

Result<APIClient::DataResponse, APIError> mutate(APIClient &api, const QString &method, bool withBody)
{
    APIClient::DataRequestOptions options;
    options.method = method;
    if (withBody)
        options.body = QJsonObject{{"content", "call back on Monday"}};
    return await(api.makeDataRequest(mutationPath, options));
}

} // namespace

class TestMutationSendOnce : public QObject
{
    Q_OBJECT
private slots:
    void aDroppedAnswerIsOneTransportFailure_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("withBody");
        QTest::newRow("POST with body") << QStringLiteral("POST") << true;
        QTest::newRow("POST without body") << QStringLiteral("POST") << false;
        QTest::newRow("PUT") << QStringLiteral("PUT") << true;
        QTest::newRow("PATCH") << QStringLiteral("PATCH") << true;
        QTest::newRow("DELETE") << QStringLiteral("DELETE") << false;
        QTest::newRow("DELETE with body") << QStringLiteral("DELETE") << true;
    }
    void aDroppedAnswerIsOneTransportFailure()
    {
        QFETCH(QString, method);
        QFETCH(bool, withBody);
        // Quietly: a dropped answer once made Qt report its error twice on stderr.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        f.backend.on("GET", warmPath, FakeReply::json(200, ok()));
        f.backend.on(method, mutationPath, FakeReply::json(200, ok()));
        // A read first, so that the mutation goes out on a kept-alive connection.
        QVERIFY(await(f.client->makeRequest<QJsonObject>(warmPath)).ok());
        f.backend.dropReusedConnectionOn(method);

        const auto first = mutate(*f.client, method, withBody);
        QVERIFY(!first.ok());
        QVERIFY2(first.error().is(APIError::Kind::Transport), qPrintable(first.error().errorDescription()));
        QCOMPARE(first.error().errorDescription(),
                 QStringLiteral("The network connection was lost before the server answered."));
        QCOMPARE(f.backend.requestCount(method, mutationPath), 1);
        QVERIFY(f.backend.requests(method, mutationPath).first().indexOnConnection > 0);

        // The app's own retry: a new request with a new id.
        QVERIFY(mutate(*f.client, method, withBody).ok());
        const QList<RecordedRequest> sent = f.backend.requests(method, mutationPath);
        QCOMPARE(sent.size(), 2);
        QVERIFY(!sent.at(0).header("X-Request-Id").isEmpty());
        QVERIFY(sent.at(0).header("X-Request-Id") != sent.at(1).header("X-Request-Id"));
        if (withBody)
            QCOMPARE(sent.at(1).jsonObject().value("content").toString(), QStringLiteral("call back on Monday"));
        QVERIFY(f.client->isAuthenticated());
    }

    // A read may still be resent by the network layer: repeating it changes nothing.
    void aReadIsStillRepeatedOnAFreshConnection()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        f.backend.on("GET", warmPath, FakeReply::json(200, ok()));
        QVERIFY(await(f.client->makeRequest<QJsonObject>(warmPath)).ok());
        f.backend.dropReusedConnectionOn("GET");
        QVERIFY(await(f.client->makeRequest<QJsonObject>(warmPath)).ok());
        QCOMPARE(f.backend.requestCount("GET", warmPath), 3);
    }
};

#include "tst_mutationsendonce.moc"
PELLORA_TEST_GUILESS_MAIN(TestMutationSendOnce)
