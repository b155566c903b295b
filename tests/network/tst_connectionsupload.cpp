/*
 * Scripts replies on a loopback backend, uploads through a real APIClient, then checks both the
 * outcome and the requests the backend recorded. Helpers in the unnamed namespace build reply
 * bodies, wait for an upload to end, read the announced boundary out of a request, and fill or
 * look into the connections cache. Replies have to be set before the upload starts, because the
 * helper returns once the call has ended. Test functions create their own fixture, so tokens,
 * cache and recorded requests do not carry over. Table-driven tests take their rows from the slot
 * of the same name ending in `_data`.
 */
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "network/NetworkCaches.h"
#include "network/NetworkEndpoints.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// The connections upload over a real loopback server: the multipart body and headers byte
// for byte, the file name made safe for its header, the reply's outcomes, and the request
// road it shares with every call (one refresh and one repeat after a 401, the repeat's own
// failure reaching the caller, maintenance, the monthly limit, the "api_error" record).

namespace {

const QString vaultPath = QStringLiteral("/api/linkedin/import/connections-vault");
// Anchored at both ends, so a further parameter after the boundary fails the match. The capture
// group takes the boundary alone.
const QRegularExpression boundaryHeader(QStringLiteral("^multipart/form-data; boundary=(Boundary-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})$"));
// Lower case, unlike the UUID inside the boundary. Neither expression ignores case, so a change of
// case on either side fails.
const QRegularExpression lowerUuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));

// The body of a successful refresh; `access` is what the repeated upload must then carry as its
// bearer token.
QJsonObject tokens(const QString &access, const QString &refresh)
{
    return QJsonObject{{"token", access}, {"refreshToken", refresh}};
}

// The count sits inside `import`, beside `success`: stored(3) has to come back as a storedCount()
// of 3.
QJsonObject stored(int count)
{
    return QJsonObject{{"success", true}, {"import", QJsonObject{{"stored_connections", count}}}};
}

// Waits for the upload to finish and hands back its result, so calls made through here run one
// after another. It passes no progress callback; the progress test calls the endpoint directly for
// that.
Result<VaultImportResponse, APIError> upload(APIClient &client, const QString &name = QStringLiteral("Connections.csv"),
                                             const QByteArray &data = QByteArray("First Name\n"))
{
    return await(NetworkEndpoints::importConnectionsVault(client, name, data));
}

// The boundary the request announced.
QByteArray boundaryOf(const RecordedRequest &request)
{
    // A header that does not fit gives an empty array, not a failure. A test that wants two
    // boundaries to differ must also check that they are not empty, or a missing one would pass as
    // different.
    const auto match = boundaryHeader.match(request.headerText("Content-Type"));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

bool hasCachedPeople(APIClient &client)
{
    return client.withCache([](CacheStorage &caches) { return caches.of<NetworkCaches>().connectionsCache.size() > 0; });
}

// Stores an entry for job 7 without any request. The time comes from the client's own cache clock,
// and the generation is read in the same withCache call as the store, so the entry counts as fresh
// and current.
void cachePeopleAtCompany(APIClient &client)
{
    client.withCache([&client](CacheStorage &caches) {
        auto &cache = caches.of<NetworkCaches>().connectionsCache;
        cache.store(7, ConnectionsResponse{true}, client.cacheNow(), cache.generation());
    });
}

} // namespace

// Qt Test runs the private slots as tests, and a slot with a `_data` partner once per row. Columns
// are fetched by name, so a column renamed in one of the two must be renamed in the other.
class TestConnectionsUpload : public QObject
{
    Q_OBJECT

private slots:
    void oneCsvPartWithTheFileUnchanged()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        f.backend.on("POST", vaultPath, FakeReply::json(200, stored(2)));
        const QByteArray data("First Name,Last Name\r\n\"A\",B\0\xff\n", 27);
        QVERIFY(upload(*f.client, QStringLiteral("Connections.csv"), data).ok());

        const RecordedRequest sent = f.backend.lastRequest();
        const QByteArray boundary = boundaryOf(sent);
        // `Boundary-` has 9 characters and a UUID with its hyphens 36, together 45. An empty
        // boundary stops the test here, before the expected body is built from it.
        QCOMPARE(boundary.size(), 45);
        // The line break after the data belongs to the closing delimiter and not to the file, so
        // the file's own last bytes stay as they were. Comparing the whole body also catches an
        // extra part or a changed header order.
        const QByteArray expected = "--" + boundary + "\r\n"
                                    "Content-Disposition: form-data; name=\"file\"; filename=\"Connections.csv\"\r\n"
                                    "Content-Type: text/csv\r\n\r\n" + data + "\r\n--" + boundary + "--\r\n";
        QCOMPARE(sent.body, expected);
        QVERIFY(lowerUuid.match(sent.headerText("X-Request-Id")).hasMatch());
        QCOMPARE(sent.headerText("Authorization"), QStringLiteral("Bearer access-1"));
        // Only the presence of these two headers is checked, not their values; the header's name
        // is the failure message.
        for (const char *header : {"X-Pellora-Client", "X-Pellora-Capabilities"})
            QVERIFY2(sent.hasHeader(header), header);

        // Each call its own boundary and request id; signed out, no Authorization.
        f.client->clearTokens(false);
        QVERIFY(upload(*f.client).ok());
        const RecordedRequest second = f.backend.lastRequest();
        // Checked first, since an empty boundary would also differ from the first one.
        QVERIFY(!boundaryOf(second).isEmpty());
        QVERIFY(boundaryOf(second) != boundary);
        QVERIFY(second.headerText("X-Request-Id") != sent.headerText("X-Request-Id"));
        QVERIFY(!second.hasHeader("Authorization"));
    }

    void fileNamesCannotEndTheirHeader_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("sent");
        // Quote, CR and LF are dropped and the rest closes up. Left in, the quote would end the
        // quoted name early and the line break would start a new header line.
        QTest::newRow("quote and line break inside") << QStringLiteral("a\"b\r\nc.csv") << QByteArray("abc.csv");
        // Nothing is left after the dropping, so the name falls back to a lower-case
        // `connections.csv`, the same as for an empty name.
        QTest::newRow("only breaks and quotes") << QStringLiteral("\"\r\n") << QByteArray("connections.csv");
        QTest::newRow("empty") << QString() << QByteArray("connections.csv");
        // The two UTF-8 bytes go out raw between the quotes, with no percent-encoding.
        QTest::newRow("non-ASCII as UTF-8") << QStringLiteral("é.csv") << QByteArray("\xc3\xa9.csv");
        QTest::newRow("a plain-text file is still text/csv") << QStringLiteral("export.txt") << QByteArray("export.txt");
    }
    void fileNamesCannotEndTheirHeader()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, sent);
        ClientFixture f;
        f.backend.on("POST", vaultPath, FakeReply::json(200, stored(1)));
        QVERIFY(upload(*f.client, name).ok());
        const QByteArray body = f.backend.lastRequest().body;
        // The text searched for runs on through the blank line, so the quote after the name must
        // be the one that closes it.
        QVERIFY2(body.contains("; filename=\"" + sent + "\"\r\nContent-Type: text/csv\r\n\r\n"), body.constData());
    }

    void replies_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<int>("errorKind"); // -1: a reply
        QTest::addColumn<qint64>("storedCount");
        QTest::addColumn<bool>("cacheEmptied");
        QTest::addColumn<QString>("message");
        // The one row that empties the cache: newly stored connections make the people already
        // cached for a job out of date.
        QTest::newRow("stored") << FakeReply::json(200, stored(3)) << -1 << qint64(3) << true << "";
        QTest::newRow("refused is a reply, cache kept")
            << FakeReply::json(200, QJsonObject{{"success", false}, {"error", "Not a CSV"}}) << -1 << qint64(0) << false
            << "";
        // A missing `success` counts as not successful, not as a malformed reply, and an empty
        // `import` gives a count of 0.
        QTest::newRow("no success, cache kept") << FakeReply::json(200, QJsonObject{{"import", QJsonObject{}}}) << -1
                                                << qint64(0) << false << "";
        // A key of the wrong type is treated more strictly than a missing one: the text "true" is
        // a decoding error.
        QTest::newRow("success as text")
            << FakeReply::json(200, QJsonObject{{"success", "true"}}) << int(APIError::Kind::DecodingError) << qint64(0)
            << false << "";
        QTest::newRow("not JSON") << FakeReply::text(200, "<html>") << int(APIError::Kind::DecodingError) << qint64(0)
                                  << false << "";
        // With both keys present the caller sees "Vault offline", not "m"; the next row shows
        // `message` used when it stands alone.
        QTest::newRow("error wins over message")
            << FakeReply::json(500, QJsonObject{{"error", "Vault offline"}, {"message", "m"}})
            << int(APIError::Kind::ServerErrorDetailed) << qint64(0) << false << "Vault offline";
        QTest::newRow("message alone") << FakeReply::json(400, QJsonObject{{"message", "Too many rows"}})
                                       << int(APIError::Kind::ServerErrorDetailed) << qint64(0) << false
                                       << "Too many rows";
        QTest::newRow("monthly limit")
            << FakeReply::json(429, QJsonObject{{"code", "MONTHLY_ACTION_LIMIT_REACHED"}, {"message", "Limit hit"}})
            << int(APIError::Kind::MonthlyActionLimit) << qint64(0) << false << "Limit hit";
        QTest::newRow("maintenance")
            << FakeReply::json(503, QJsonObject{{"code", "maintenance_mode"}, {"message", "Back soon"}})
            << int(APIError::Kind::Maintenance) << qint64(0) << false << "Back soon";
    }
    void replies()
    {
        QFETCH(FakeReply, reply);
        QFETCH(int, errorKind);
        QFETCH(qint64, storedCount);
        QFETCH(bool, cacheEmptied);
        QFETCH(QString, message);
        ClientFixture f;
        QVERIFY(f.client->setTokens("a", "r", false));
        // Filled before the upload, so that a cache found empty afterwards was emptied by the
        // upload itself.
        cachePeopleAtCompany(*f.client);
        f.backend.on("POST", vaultPath, reply);
        // The spy has to be connected before the upload, or a signal sent during it would be
        // missed.
        QSignalSpy maintenance(f.client.get(), &APIClient::maintenanceObserved);
        const auto result = upload(*f.client);
        // Folds both outcomes into one number: -1 for a reply, otherwise the error's kind.
        QCOMPARE(result.ok() ? -1 : int(result.error().kind()), errorKind);
        QCOMPARE(hasCachedPeople(*f.client), !cacheEmptied);
        if (result.ok()) {
            QCOMPARE(result.value().storedCount(), storedCount);
            QVERIFY(f.eventsNamed("api_error").isEmpty());
            return;
        }
        QCOMPARE(result.error().serverMessage().value_or(QString()), message);
        // A 200 whose body cannot be decoded is an error for the caller but not a failed status,
        // so the two DecodingError rows expect no record, while the 400, 429, 500 and 503 rows
        // expect one.
        const bool failedStatus = reply.status >= 300;
        const auto recorded = f.eventsNamed("api_error");
        // A wrong count ends the test here, so `recorded[0]` exists when it is read below.
        QCOMPARE(recorded.size(), failedStatus ? 1 : 0);
        if (failedStatus) {
            QCOMPARE(recorded[0].properties.value("endpoint").toString(), vaultPath);
            QCOMPARE(recorded[0].properties.value("method").toString(), QStringLiteral("POST"));
            QCOMPARE(recorded[0].properties.value("status_code").toInt(), reply.status);
        }
        // Keeps the event loop running until the count fits or time runs out, so a signal
        // delivered after the result still counts.
        QTRY_COMPARE(maintenance.count(), errorKind == int(APIError::Kind::Maintenance) ? 1 : 0);
    }

    void everyMonthlyLimitIsANewRecord()
    {
        ClientFixture f;
        // The same refusal answers both uploads, so the differing ids come from the client and not
        // from the server.
        f.backend.on("POST", vaultPath, FakeReply::json(429, QJsonObject{{"code", "MONTHLY_ACTION_LIMIT_REACHED"}}));
        const auto first = upload(*f.client);
        const auto second = upload(*f.client);
        QVERIFY(first.error().monthlyLimit() && second.error().monthlyLimit());
        QVERIFY(first.error().monthlyLimit()->id != second.error().monthlyLimit()->id);
    }

    void anExpiredTokenIsRefreshedOnceAndTheUploadRepeated()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("access-1", "refresh-1", false));
        // Queued replies are used up in order: the first upload gets the 401, its repeat the 200.
        // The refresh has a standing reply, so a second refresh would be answered too and show up
        // in the count below.
        f.backend.enqueue("POST", vaultPath, FakeReply::json(401, QJsonObject{}));
        f.backend.enqueue("POST", vaultPath, FakeReply::json(200, stored(4)));
        f.backend.on("POST", "/api/auth/refresh", FakeReply::json(200, tokens("access-2", "refresh-2")));
        const auto result = upload(*f.client);
        QVERIFY(result.ok());
        QCOMPARE(result.value().storedCount(), qint64(4));
        QCOMPARE(f.backend.requestCount("POST", "/api/auth/refresh"), 1);
        const auto sent = f.backend.requests("POST", vaultPath);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].headerText("Authorization"), QStringLiteral("Bearer access-2"));
        QVERIFY(sent[1].headerText("X-Request-Id") != sent[0].headerText("X-Request-Id"));
        // The repeat is a new upload: a boundary of its own, announced and used, around the
        // same part.
        const QByteArray boundary = boundaryOf(sent[0]);
        const QByteArray repeated = boundaryOf(sent[1]);
        QVERIFY(!boundary.isEmpty());
        QVERIFY(!repeated.isEmpty());
        QVERIFY(repeated != boundary);
        QVERIFY(sent[1].body.startsWith("--" + repeated + "\r\n"));
        QVERIFY(sent[1].body.endsWith("\r\n--" + repeated + "--\r\n"));
        // With the new boundary swapped for the old one, the two bodies must be equal byte for
        // byte, which shows that the file was sent again in full.
        QCOMPARE(QByteArray(sent[1].body).replace(repeated, boundary), sent[0].body);
    }

    // The repeat's own failure is the call's failure, with its words, and the sign-in stays.
    void theRepeatsFailureReachesTheCaller_data()
    {
        QTest::addColumn<FakeReply>("repeat");
        QTest::addColumn<int>("errorKind");
        QTest::addColumn<QString>("message");
        QTest::newRow("500") << FakeReply::json(500, QJsonObject{{"error", "Boom"}})
                             << int(APIError::Kind::ServerErrorDetailed) << "Boom";
        QTest::newRow("503 maintenance")
            << FakeReply::json(503, QJsonObject{{"code", "maintenance_mode"}, {"message", "Back soon"}})
            << int(APIError::Kind::Maintenance) << "Back soon";
    }
    void theRepeatsFailureReachesTheCaller()
    {
        QFETCH(FakeReply, repeat);
        QFETCH(int, errorKind);
        QFETCH(QString, message);
        ClientFixture f;
        QVERIFY(f.client->setTokens("a", "r", false));
        f.backend.enqueue("POST", vaultPath, FakeReply::json(401, QJsonObject{}));
        f.backend.enqueue("POST", vaultPath, repeat);
        f.backend.on("POST", "/api/auth/refresh", FakeReply::json(200, tokens("b", "r2")));
        const auto result = upload(*f.client);
        QCOMPARE(int(result.error().kind()), errorKind);
        QCOMPARE(result.error().serverMessage().value_or(QString()), message);
        QVERIFY(f.client->isAuthenticated());
        QCOMPARE(f.backend.requestCount("POST", vaultPath), 2);
        // One record for the whole call, although the server answered two uploads with an error
        // status.
        QCOMPARE(f.eventsNamed("api_error").size(), 1);
    }

    void aRefreshTheServerCouldNotAnswerKeepsTheSignIn()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("a", "r", false));
        // A standing 401, so an upload repeated without a new token would be answered and raise
        // the count above 1.
        f.backend.on("POST", vaultPath, FakeReply::json(401, QJsonObject{}));
        f.backend.on("POST", "/api/auth/refresh", FakeReply::json(503, QJsonObject{{"error", "busy"}}));
        const auto result = upload(*f.client);
        QVERIFY(!result.ok());
        // A 503 from the refresh says nothing about whether the refresh token is still good, so
        // the error must not read as a lost sign-in.
        QVERIFY(!result.error().is(APIError::Kind::Unauthorized));
        QVERIFY(f.client->isAuthenticated());
        QCOMPARE(f.backend.requestCount("POST", vaultPath), 1);
    }

    void aRefusedRefreshTokenSignsOut()
    {
        ClientFixture f;
        QVERIFY(f.client->setTokens("a", "r", false));
        f.backend.on("POST", vaultPath, FakeReply::json(401, QJsonObject{}));
        // Here the server itself turns the refresh token down, unlike the 503 above: the tokens
        // are dropped and the upload is not repeated.
        f.backend.on("POST", "/api/auth/refresh", FakeReply::json(401, QJsonObject{}));
        QVERIFY(upload(*f.client).error().is(APIError::Kind::Unauthorized));
        QVERIFY(!f.client->isAuthenticated());
        QCOMPARE(f.backend.requestCount("POST", vaultPath), 1);
    }

    void progressIsReportedAsTheBodyGoesOut()
    {
        ClientFixture f;
        f.backend.on("POST", vaultPath, FakeReply::json(200, stored(1)));
        QList<QPair<qint64, qint64>> reports;
        const QByteArray data(256 * 1024, 'x');
        // The callback writes to the local `reports` by reference, which holds because the call is
        // awaited before the function returns.
        const auto result = await(NetworkEndpoints::importConnectionsVault(
            *f.client, QStringLiteral("Connections.csv"), data,
            [&reports](qint64 sent, qint64 total) { reports.append({sent, total}); }));
        QVERIFY(result.ok());
        QVERIFY(!reports.isEmpty());
        QCOMPARE(reports.last().first, reports.last().second);
        // The total covers the whole multipart body, so it exceeds the file's 262144 bytes by the
        // delimiters and part headers.
        QVERIFY(reports.last().second > data.size());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp and not
// in a header.
PELLORA_TEST_GUILESS_MAIN(TestConnectionsUpload)
#include "tst_connectionsupload.moc"
