#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "network/NetworkCaches.h"
#include "network/NetworkEndpoints.h"

#include <QTest>

// The vault status, people, coverage and removal calls over a real loopback server: what
// goes on the wire, and how each reply is read.

namespace {

const QString statusPath = QStringLiteral("/api/linkedin/import/connections-vault/status");
const QString peoplePath = QStringLiteral("/api/network/people");
const QString coveragePath = QStringLiteral("/api/network/coverage");
const QString importsPath = QStringLiteral("/api/linkedin/imports");

QJsonObject contact(int id, const QString &name)
{
    return QJsonObject{{"id", id}, {"name", name}, {"source_table", "linkedin_vault"}};
}

} // namespace

class TestNetworkEndpoints : public QObject
{
    Q_OBJECT

private slots:
    void searchQueries_data()
    {
        QTest::addColumn<std::optional<QString>>("search");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("none") << std::optional<QString>() << QByteArray("/api/network/people") << QString();
        QTest::newRow("empty") << std::optional<QString>("") << QByteArray("/api/network/people") << QString();
        QTest::newRow("ampersand") << std::optional<QString>("a&b") << QByteArray("/api/network/people?search=a%26b")
                                   << "a&b";
        QTest::newRow("spaces kept, encoded") << std::optional<QString>(" Ada Lovelace ")
                                              << QByteArray("/api/network/people?search=%20Ada%20Lovelace%20")
                                              << " Ada Lovelace ";
        QTest::newRow("query characters") << std::optional<QString>("x=1+2?#")
                                          << QByteArray("/api/network/people?search=x%3D1%2B2%3F%23") << "x=1+2?#";
    }
    // A search text cannot split the query or add a parameter.
    void searchQueries()
    {
        QFETCH(std::optional<QString>, search);
        QFETCH(QByteArray, target);
        QFETCH(QString, decoded);
        ClientFixture f;
        f.backend.on("GET", peoplePath, FakeReply::json(200, QJsonObject{{"success", true}}));
        QVERIFY(await(NetworkEndpoints::getNetworkPeople(*f.client, search)).ok());
        const RecordedRequest sent = f.backend.lastRequest();
        QCOMPARE(sent.target, target);
        QCOMPARE(sent.queryValue("search"), decoded);
        QCOMPARE(sent.query.queryItems().size(), decoded.isNull() ? 0 : 1);
    }

    void peopleReplies_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<int>("listed"); // -1: a decoding failure
        QTest::newRow("success false still lists")
            << QJsonObject{{"success", false}, {"contacts", QJsonArray{contact(1, "Ada"), contact(2, "Bo")}}} << 2;
        QTest::newRow("no contacts") << QJsonObject{{"success", true}} << 0;
        QTest::newRow("one without a store")
            << QJsonObject{{"success", true}, {"contacts", QJsonArray{contact(1, "Ada"), QJsonObject{{"id", 2}, {"name", "Bo"}}}}}
            << -1;
    }
    void peopleReplies()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(int, listed);
        ClientFixture f;
        f.backend.on("GET", peoplePath, FakeReply::json(200, reply));
        const auto result = await(NetworkEndpoints::getNetworkPeople(*f.client, std::nullopt));
        if (listed < 0) {
            QVERIFY(result.error().is(APIError::Kind::DecodingError));
            return;
        }
        QCOMPARE(result.value().size(), listed);
    }

    void statusIsStrict()
    {
        ClientFixture f;
        f.backend.enqueue("GET", statusPath, FakeReply::json(200, QJsonObject{{"active", true}}));
        f.backend.enqueue("GET", statusPath, FakeReply::json(200, QJsonObject{{"active", true}, {"total_connections", 12}}));
        QVERIFY(await(NetworkEndpoints::getConnectionsVaultStatus(*f.client)).error().is(APIError::Kind::DecodingError));
        const auto loaded = await(NetworkEndpoints::getConnectionsVaultStatus(*f.client));
        QVERIFY(loaded.ok());
        QCOMPARE(loaded.value().totalConnections, qint64(12));
    }

    void coverageIsLenientByField()
    {
        ClientFixture f;
        f.backend.on("GET", coveragePath,
                     FakeReply::json(200, QJsonObject{{"active", "yes"}, {"total_connections", 12}, {"recent_days", "x"}}));
        const auto loaded = await(NetworkEndpoints::getNetworkCoverage(*f.client));
        QVERIFY(loaded.ok());
        QVERIFY(!loaded.value().active);
        QCOMPARE(loaded.value().totalConnections, qint64(12));
        QCOMPARE(loaded.value().recentDays, qint64(90));
    }

    void removal_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("message");
        QTest::newRow("removed") << QJsonObject{{"success", true}} << true << "";
        QTest::newRow("refused with its reason") << QJsonObject{{"success", false}, {"error", "Vault locked"}} << false
                                                 << "Vault locked";
        QTest::newRow("refused without one") << QJsonObject{{"success", false}} << false << "";
    }
    // A refusal is a failure of status 200 with the service's words; only a removal empties
    // the people-at-company cache.
    void removal()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(bool, removed);
        QFETCH(QString, message);
        ClientFixture f;
        f.client->withCache([&f](CacheStorage &caches) {
            auto &cache = caches.of<NetworkCaches>().connectionsCache;
            cache.store(3, ConnectionsResponse{true}, f.client->cacheNow(), cache.generation());
        });
        f.backend.on("DELETE", importsPath, FakeReply::json(200, reply));
        const auto result = await(NetworkEndpoints::clearConnectionsVault(*f.client));
        QCOMPARE(result.ok(), removed);
        if (!removed) {
            QVERIFY(result.error().isServerStatus(200));
            QCOMPARE(result.error().serverMessage().value_or(QString()), message);
            QCOMPARE(result.error().requestId(), std::nullopt);
        }
        const qsizetype cached =
            f.client->withCache([](CacheStorage &caches) { return caches.of<NetworkCaches>().connectionsCache.size(); });
        QCOMPARE(cached, removed ? 0 : 1);
        QCOMPARE(f.backend.requestCount("DELETE", importsPath), 1);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestNetworkEndpoints)
#include "tst_networkendpoints.moc"
