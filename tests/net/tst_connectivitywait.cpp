#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "net/Connectivity.h"

#include <QTimer>

// A request that finds no network, on a session that waits for one, goes out again once the
// machine is back online; other sessions and a machine that is online fail it at once, and
// a cancel ends the wait.

namespace {

const QString heldPath = QStringLiteral("/api/roleseek/me");

using HeldOutcome = std::optional<Result<QJsonObject, APIError>>;

QCoro::Task<> runHeldCall(APIClient *client, APIClient::RequestOptions options, std::shared_ptr<HeldOutcome> out)
{
    auto call = client->makeRequest<QJsonObject>(heldPath, options);
    out->emplace(co_await call);
}

// The machine's network while it is down: a request fails as a lookup fails, unsent; or,
// when the link went away with the request already written, as a socket fails.
class NoNetworkReply final : public QNetworkReply
{
public:
    NoNetworkReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request, bool written,
                   QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(operation);
        open(QIODevice::ReadOnly);
        QTimer::singleShot(0, this, [this, written] {
            const NetworkError error = written ? UnknownNetworkError : HostNotFoundError;
            if (written)
                emit requestSent();
            setError(error, QStringLiteral("No network"));
            emit errorOccurred(error);
            setFinished(true);
            emit finished();
        });
    }
    void abort() override {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

class SwitchableNetwork final : public QNetworkAccessManager
{
public:
    bool down = true;
    // The link is lost only once the request has gone out.
    bool lostAfterWriting = false;

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &request, QIODevice *data) override
    {
        if (down)
            return new NoNetworkReply(operation, request, lostAfterWriting, this);
        return QNetworkAccessManager::createRequest(operation, request, data);
    }
};

// The client's requests go through `network`, down at first, and wait on `connectivity`.
struct OfflineFixture : ClientFixture
{
    explicit OfflineFixture(bool waits = true)
    {
        Connectivity::setWaitsForConnectivity(&network, waits);
        Connectivity::setFor(*client, &connectivity);
        connectivity.setOffline(true);
        backend.on("GET", heldPath, FakeReply::json(200, ok()));
        backend.on("POST", heldPath, FakeReply::json(200, ok()));
        if (!client->setTokens("access-1", "refresh-1", false))
            qFatal("no tokens");
    }

    APIClient::RequestOptions throughNetwork() const
    {
        APIClient::RequestOptions options;
        options.urlSession = const_cast<SwitchableNetwork *>(&network);
        return options;
    }

    void comeBack()
    {
        network.down = false;
        connectivity.setOffline(false);
    }

    ManualConnectivity connectivity;
    SwitchableNetwork network;
};

} // namespace

class TestConnectivityWait : public QObject
{
    Q_OBJECT
private slots:
    void aRequestThatFindsNoNetworkGoesOutWhenItComesBack()
    {
        OfflineFixture f;
        auto held = std::make_shared<HeldOutcome>();
        runHeldCall(f.client.get(), f.throughNetwork(), held);
        // Another request, on a session that does not wait, is answered meanwhile.
        QVERIFY(await(f.client->makeRequest<QJsonObject>(heldPath)).ok());
        QVERIFY(!held->has_value());

        f.comeBack();
        QTRY_VERIFY(held->has_value());
        QVERIFY((*held)->ok());
        QCOMPARE(f.backend.requestCount("GET", heldPath), 2);
    }

    // Failed at once: a session that does not wait, or a machine the desktop says is online
    // (the server's own address is what failed).
    void noWaitWhereTheSessionOrTheMachineSaysNo_data()
    {
        QTest::addColumn<bool>("waits");
        QTest::addColumn<bool>("offline");
        QTest::newRow("session does not wait") << false << true;
        QTest::newRow("machine online") << true << false;
    }
    void noWaitWhereTheSessionOrTheMachineSaysNo()
    {
        QFETCH(bool, waits);
        QFETCH(bool, offline);
        OfflineFixture f(waits);
        f.connectivity.setOffline(offline);
        auto outcome = await(f.client->makeRequest<QJsonObject>(heldPath, f.throughNetwork()));
        QVERIFY(!outcome.ok());
        QVERIFY(outcome.error().is(APIError::Kind::Transport));
        QCOMPARE(f.backend.requestCount("GET", heldPath), 0);
    }

    // A mutation whose request went out before the link was lost may have been acted on:
    // it fails rather than being sent again. A read, or a mutation that never went out, is
    // sent once the network is back.
    void onlyWhatCannotHaveReachedTheServerGoesOutAgain_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("expectedRepeats");
        QTest::newRow("POST never written") << "POST" << false << 1;
        QTest::newRow("POST written, then lost") << "POST" << true << 0;
        QTest::newRow("GET written, then lost") << "GET" << true << 1;
    }
    void onlyWhatCannotHaveReachedTheServerGoesOutAgain()
    {
        QFETCH(QString, method);
        QFETCH(bool, written);
        QFETCH(int, expectedRepeats);
        OfflineFixture f;
        f.network.lostAfterWriting = written;
        APIClient::RequestOptions options = f.throughNetwork();
        options.method = method;
        auto held = std::make_shared<HeldOutcome>();
        runHeldCall(f.client.get(), options, held);
        QVERIFY(await(f.client->makeRequest<QJsonObject>(heldPath)).ok());
        f.comeBack();
        QTRY_VERIFY(held->has_value());
        QCOMPARE((*held)->ok(), expectedRepeats == 1);
        QCOMPARE(f.backend.requestCount(method, heldPath), expectedRepeats + (method == u"GET" ? 1 : 0));
    }

    // A sign-out while the request waits for the network ends it: it was the signed-in
    // user's, and goes out for nobody.
    void aSignOutWhileWaitingSendsNothing()
    {
        OfflineFixture f;
        auto held = std::make_shared<HeldOutcome>();
        runHeldCall(f.client.get(), f.throughNetwork(), held);
        QVERIFY(await(f.client->makeRequest<QJsonObject>(heldPath)).ok());
        f.client->clearTokens(false);
        f.comeBack();
        QTRY_VERIFY(held->has_value());
        QVERIFY(!(*held)->ok());
        QVERIFY((*held)->error().isStale());
        QCOMPARE(f.backend.requestCount("GET", heldPath), 1);
    }

    void aCancelEndsTheWaitWithNothingSent()
    {
        OfflineFixture f;
        CancellationToken cancel;
        APIClient::RequestOptions options = f.throughNetwork();
        options.cancel = cancel;
        auto held = std::make_shared<HeldOutcome>();
        runHeldCall(f.client.get(), options, held);
        QVERIFY(await(f.client->makeRequest<QJsonObject>(heldPath)).ok());
        QVERIFY(!held->has_value());
        cancel.cancel();
        QTRY_VERIFY(held->has_value());
        QVERIFY(!(*held)->ok());
        f.comeBack();
        QCoreApplication::processEvents();
        QCOMPARE(f.backend.requestCount("GET", heldPath), 1);
    }

    void aClientGoneWhileWaitingSendsNothing()
    {
        OfflineFixture f;
        auto held = std::make_shared<HeldOutcome>();
        runHeldCall(f.client.get(), f.throughNetwork(), held);
        QVERIFY(await(f.client->makeRequest<QJsonObject>(heldPath)).ok());
        f.client.reset();
        f.comeBack();
        QTRY_VERIFY(held->has_value());
        QVERIFY(!(*held)->ok());
        QCOMPARE(f.backend.requestCount("GET", heldPath), 1);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestConnectivityWait)
#include "tst_connectivitywait.moc"
