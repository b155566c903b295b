// The loopback fake backend, driven by a real QNetworkAccessManager (and, for the parts
// of HTTP that QNAM does not send by itself, by a raw QTcpSocket).

#include "harness/TestRegistry.h"
#include "FakeBackend.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

// Limit in milliseconds for a wait. Waits end as soon as their condition holds, so a larger value
// slows down only failing tests.
constexpr int waitMs = 3000;

} // namespace

// Each test gets a new backend and a new network manager from init. Client and server share the
// test's thread, so nothing moves unless the event loop runs; that is why the tests wait with
// spies, qWait and the QTRY macros.
class TestFakeBackend : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listensOnLoopbackWithAFreePort();
    void recordsMethodPathQueryHeadersAndBody();
    void announcesEveryRequest();
    void answersWithStatusReasonAndHeaders();
    void answersScalarJson();
    void unknownRouteGives404Json();
    void keepAliveServesSequentialRequestsOnOneConnection();
    void delaysTheReply();
    void sendsAChunkedBody();
    void streamsServerSentEventsAsTheyArrive();
    void connectionDroppedMidBodyIsAnError_data();
    void connectionDroppedMidBodyIsAnError();
    void connectionDroppedBeforeHeadersIsAnError();
    void queuedRepliesAreConsumedInOrder();
    void queueWithoutHandlerFallsBackToDefault();
    void prefixAndRegexRoutes();
    void handlerSeesTheRequest();
    void gateHoldsTheReplyUntilReleased();
    void headRequestGetsNoBody();
    void expect100ContinueOverRawSocket();
    void chunkedRequestBodyOverRawSocket();
    void pipelinedRequestsAreAnsweredInOrder();
    void stopClosesOpenConnections();

private:
    QNetworkReply *send(const QByteArray &method, const QString &pathAndQuery,
                        const QByteArray &body = {},
                        const QList<QPair<QByteArray, QByteArray>> &headers = {});
    bool waitFinished(QNetworkReply *reply, int timeoutMs = waitMs);
    static QByteArray rawExchange(QTcpSocket &socket, const QByteArray &untilMarker, int timeoutMs = waitMs);

    // Members are destroyed in reverse order, so the manager goes before the backend, just as in
    // cleanup.
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<QNetworkAccessManager> m_nam;
};

void TestFakeBackend::init()
{
    m_backend = std::make_unique<FakeBackend>();
    // A failure here ends init, and Qt Test then skips the test function, so no test runs against
    // a backend that is not listening.
    QVERIFY2(m_backend->start(), qPrintable(m_backend->errorString()));
    m_nam = std::make_unique<QNetworkAccessManager>();
    // Keeps an application-wide proxy from coming between the client and the loopback server.
    m_nam->setProxy(QNetworkProxy::NoProxy);
}

void TestFakeBackend::cleanup()
{
    // The client goes first, while the server it is connected to still exists.
    m_nam.reset();
    m_backend.reset();
}

// Sends any method through sendCustomRequest, so that GET, POST and DELETE take the same path. The
// URL is asked of the backend at each call, which keeps it right after a restart on another port.
QNetworkReply *TestFakeBackend::send(const QByteArray &method, const QString &pathAndQuery,
                                     const QByteArray &body,
                                     const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request(m_backend->url(pathAndQuery));
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);
    // POST and PUT pass a body even when it is empty, so they go out as requests with a body of
    // zero bytes; other methods with an empty body are sent with none at all.
    QNetworkReply *reply = body.isEmpty() && method != "POST" && method != "PUT"
        ? m_nam->sendCustomRequest(request, method)
        : m_nam->sendCustomRequest(request, method, body);
    // Takes the reply away from the manager, which would otherwise delete it when cleanup destroys
    // the manager.
    reply->setParent(this);
    return reply;
}

// Returns whether the reply has finished, not whether it succeeded; callers check error() or the
// status themselves.
bool TestFakeBackend::waitFinished(QNetworkReply *reply, int timeoutMs)
{
    // A reply that is already finished will not emit the signal again, and the spy below would
    // wait out the whole timeout.
    if (reply->isFinished())
        return true;
    QSignalSpy spy(reply, &QNetworkReply::finished);
    return spy.wait(timeoutMs) || reply->isFinished();
}

// Gathers what the socket receives until the marker appears or time runs out. It returns the bytes
// read so far in both cases, so a timeout shows up in the caller's comparison. Bytes that follow
// the marker in the same read are returned too.
QByteArray TestFakeBackend::rawExchange(QTcpSocket &socket, const QByteArray &untilMarker, int timeoutMs)
{
    // The backend runs on this thread: wait through the event loop, never block in waitFor*.
    QByteArray received;
    QElapsedTimer timer;
    timer.start();
    while (!received.contains(untilMarker) && timer.elapsed() < timeoutMs) {
        // Runs the event loop in steps of 10 ms, during which the backend can read the request and
        // write its answer.
        QTest::qWait(10);
        received += socket.readAll();
    }
    return received;
}

void TestFakeBackend::listensOnLoopbackWithAFreePort()
{
    QVERIFY(m_backend->isListening());
    QVERIFY(m_backend->port() > 0);
    // Without an argument the URL has no path, not even a closing slash.
    QCOMPARE(m_backend->url(), QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_backend->port())));
    QCOMPARE(m_backend->baseUrl(), m_backend->url());
    QCOMPARE(m_backend->url(QStringLiteral("/api/x?a=1")).toString(),
             m_backend->url().toString() + QStringLiteral("/api/x?a=1"));

    // Started while the first one is still listening, so the two cannot share a port.
    FakeBackend second;
    QVERIFY(second.start());
    QVERIFY(second.port() != m_backend->port());
    second.stop();
    QVERIFY(!second.isListening());
    // The URL depends on listening: after stop it is empty, not the last address used.
    QVERIFY(second.url().isEmpty());
}

void TestFakeBackend::recordsMethodPathQueryHeadersAndBody()
{
    // The route is registered with a plain space while the request below sends "a%20b": routes
    // match the decoded path.
    m_backend->on(QStringLiteral("POST"), QStringLiteral("/api/items/a b"),
                  FakeReply::json(200, QJsonObject{{QStringLiteral("ok"), true}}));

    const QByteArray body = R"({"refreshToken":"r-1","n":2})";
    // The query has a plain value, an encoded space, an encoded slash and an empty value, one for
    // each way of decoding checked below.
    QNetworkReply *reply = send("POST", QStringLiteral("/api/items/a%20b?x=1&name=hello%20world&slash=%2F&empty="),
                                body,
                                {{"Content-Type", "application/json"}, {"X-Pellora-Client", "desktop"}});
    QVERIFY(waitFinished(reply));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->readAll(), QByteArray(R"({"ok":true})"));

    QCOMPARE(m_backend->requestCount(), 1);
    const RecordedRequest r = m_backend->lastRequest();
    QCOMPARE(r.index, 0);
    QCOMPARE(r.method, QStringLiteral("POST"));
    QCOMPARE(r.path, QStringLiteral("/api/items/a b"));
    // The raw fields keep the percent encoding as sent, and the target is the raw path and raw
    // query joined by "?".
    QCOMPARE(r.rawPath, QByteArray("/api/items/a%20b"));
    QCOMPARE(r.rawQuery, QByteArray("x=1&name=hello%20world&slash=%2F&empty="));
    QCOMPARE(r.target, QByteArray("/api/items/a%20b?x=1&name=hello%20world&slash=%2F&empty="));
    QVERIFY(r.hasQuery);
    QCOMPARE(r.queryValue(QStringLiteral("x")), QStringLiteral("1"));
    QCOMPARE(r.queryValue(QStringLiteral("name")), QStringLiteral("hello world"));
    QCOMPARE(r.queryValue(QStringLiteral("slash")), QStringLiteral("/"));
    // An empty value and a missing one are told apart by null: "empty=" gives an empty string that
    // is not null, an absent name gives a null one.
    QVERIFY(!r.queryValue(QStringLiteral("empty")).isNull());
    QVERIFY(r.queryValue(QStringLiteral("empty")).isEmpty());
    QVERIFY(r.queryValue(QStringLiteral("missing")).isNull());
    QCOMPARE(r.query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), QStringLiteral("hello world"));
    QCOMPARE(r.httpVersion, QByteArray("HTTP/1.1"));

    // Case-insensitive header lookup.
    QCOMPARE(r.header("x-pellora-client"), QByteArray("desktop"));
    QCOMPARE(r.header("X-PELLORA-CLIENT"), QByteArray("desktop"));
    QCOMPARE(r.headerText("content-type"), QStringLiteral("application/json"));
    QVERIFY(r.hasHeader("Host"));
    // The port is part of the Host value because it is not the default one for HTTP.
    QCOMPARE(r.header("host"), QStringLiteral("127.0.0.1:%1").arg(m_backend->port()).toUtf8());
    QVERIFY(!r.hasHeader("Authorization"));
    // The client works out the length itself: 28 bytes for this body.
    QCOMPARE(r.header("Content-Length"), QByteArray::number(body.size()));

    QCOMPARE(r.body, body);
    QCOMPARE(r.jsonObject().value(QStringLiteral("refreshToken")).toString(), QStringLiteral("r-1"));
    QCOMPARE(m_backend->requests(QStringLiteral("POST"), QStringLiteral("/api/items/a b")).size(), 1);
    // The method is part of the filter, so the recorded POST does not count as a GET on the same
    // path.
    QCOMPARE(m_backend->requestCount(QStringLiteral("GET"), QStringLiteral("/api/items/a b")), 0);

    m_backend->clearRequests();
    QCOMPARE(m_backend->requestCount(), 0);
    // With nothing recorded, lastRequest still returns a record, marked by index -1; real indexes
    // start at 0.
    QCOMPARE(m_backend->lastRequest().index, -1);
}

void TestFakeBackend::announcesEveryRequest()
{
    QSignalSpy received(m_backend.get(), &FakeBackend::requestReceived);
    // Both requests are out before either is answered, so they may use two connections and arrive
    // in either order. The paths are therefore sorted before the comparison.
    QNetworkReply *first = send("GET", QStringLiteral("/one"));
    QNetworkReply *second = send("DELETE", QStringLiteral("/two"), {}, {{"Idempotency-Key", "k-1"}});
    QVERIFY(waitFinished(first));
    QVERIFY(waitFinished(second));
    QCOMPARE(received.size(), 2);
    QStringList paths;
    // The constant view keeps the loop from detaching the spy's list.
    for (const QList<QVariant> &arguments : std::as_const(received))
        paths << arguments.at(0).value<RecordedRequest>().path;
    paths.sort();
    QCOMPARE(paths, (QStringList{QStringLiteral("/one"), QStringLiteral("/two")}));
    const QList<RecordedRequest> deletes = m_backend->requests(QStringLiteral("DELETE"), QStringLiteral("/two"));
    QCOMPARE(deletes.size(), 1);
    QCOMPARE(deletes.first().header("idempotency-key"), QByteArray("k-1"));
}

void TestFakeBackend::answersWithStatusReasonAndHeaders()
{
    // withHeader is used for single values and withAddedHeader for repeats; the two X-Multi values
    // must both survive.
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/created"),
                  FakeReply::json(201, QJsonObject{{QStringLiteral("id"), 7}})
                      .withHeader("X-Request-Id", "req-123")
                      .withAddedHeader("X-Multi", "a")
                      .withAddedHeader("X-Multi", "b"));
    // The later withStatus supplies a reason phrase of its own and leaves the body as it was.
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/teapot"),
                  FakeReply::text(418, QStringLiteral("short and stout")).withStatus(418, "I'm a teapot"));
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/maintenance"),
                  FakeReply::json(503, QJsonObject{{QStringLiteral("active"), true}})
                      .withHeader("Retry-After", "120")
                      .withHeader("X-Pellora-Maintenance", "planned_maintenance"));

    QNetworkReply *created = send("GET", QStringLiteral("/created"));
    QVERIFY(waitFinished(created));
    QCOMPARE(created->error(), QNetworkReply::NoError);
    QCOMPARE(created->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    // No phrase was given for 201, so "Created" is filled in from the status code.
    QCOMPARE(created->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(), QByteArray("Created"));
    QCOMPARE(created->rawHeader("x-request-id"), QByteArray("req-123"));
    // The client joins repeated headers with a comma and a space.
    QCOMPARE(created->rawHeader("X-Multi"), QByteArray("a, b"));
    QCOMPARE(created->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("application/json"));
    QCOMPARE(QJsonDocument::fromJson(created->readAll()).object().value(QStringLiteral("id")).toInt(), 7);

    QNetworkReply *teapot = send("GET", QStringLiteral("/teapot"));
    QVERIFY(waitFinished(teapot));
    QCOMPARE(teapot->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 418);
    QCOMPARE(teapot->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(), QByteArray("I'm a teapot"));
    // QNetworkReply reports a 4xx status as an error, yet the body can still be read.
    QVERIFY(teapot->error() != QNetworkReply::NoError);
    QCOMPARE(teapot->readAll(), QByteArray("short and stout"));

    QNetworkReply *maintenance = send("GET", QStringLiteral("/maintenance"));
    QVERIFY(waitFinished(maintenance));
    QCOMPARE(maintenance->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 503);
    QCOMPARE(maintenance->error(), QNetworkReply::ServiceUnavailableError);
    QCOMPARE(maintenance->rawHeader("Retry-After"), QByteArray("120"));
    QCOMPARE(maintenance->rawHeader("X-Pellora-Maintenance"), QByteArray("planned_maintenance"));
    QCOMPARE(maintenance->readAll(), QByteArray(R"({"active":true})"));
}

void TestFakeBackend::answersScalarJson()
{
    // The top-level value need not be an object or an array: a number is written bare, a string
    // gets its quotes, and a default QJsonValue is null.
    QCOMPARE(FakeReply::json(200, QJsonValue(42)).body(), QByteArray("42"));
    QCOMPARE(FakeReply::json(200, QJsonValue(QStringLiteral("x"))).body(), QByteArray("\"x\""));
    QCOMPARE(FakeReply::json(200, QJsonArray{1, 2}).body(), QByteArray("[1,2]"));
    QCOMPARE(FakeReply::json(200, QJsonValue()).body(), QByteArray("null"));
}

void TestFakeBackend::unknownRouteGives404Json()
{
    QNetworkReply *reply = send("GET", QStringLiteral("/nowhere"));
    QVERIFY(waitFinished(reply));
    QCOMPARE(reply->error(), QNetworkReply::ContentNotFoundError);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    // The fallback is true, so a body without "success" fails here instead of passing as false.
    QCOMPARE(body.value(QStringLiteral("success")).toBool(true), false);
    QCOMPARE(body.value(QStringLiteral("error")).toString(), QStringLiteral("Not found"));

    // The default handler takes the place of the built-in 404 for requests that no route matches.
    m_backend->setDefaultHandler([](const RecordedRequest &request) {
        return FakeReply::text(200, QStringLiteral("default for ") + request.path);
    });
    QNetworkReply *handled = send("GET", QStringLiteral("/elsewhere"));
    QVERIFY(waitFinished(handled));
    QCOMPARE(handled->readAll(), QByteArray("default for /elsewhere"));

    // Clearing the handler brings the built-in 404 back.
    m_backend->setDefaultHandler(nullptr);
    QNetworkReply *again = send("GET", QStringLiteral("/elsewhere"));
    QVERIFY(waitFinished(again));
    QCOMPARE(again->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
}

void TestFakeBackend::keepAliveServesSequentialRequestsOnOneConnection()
{
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/a"), FakeReply::text(200, QStringLiteral("A")));
    m_backend->on(QStringLiteral("POST"), QStringLiteral("/b"), FakeReply::text(200, QStringLiteral("B")));

    QNetworkReply *first = send("GET", QStringLiteral("/a"));
    QVERIFY(waitFinished(first));
    QCOMPARE(first->readAll(), QByteArray("A"));
    // Sent only once the first reply is complete. Two requests in flight together could open two
    // connections, and the test would no longer show reuse.
    QNetworkReply *second = send("POST", QStringLiteral("/b"), "payload");
    QVERIFY(waitFinished(second));
    QCOMPARE(second->readAll(), QByteArray("B"));

    QCOMPARE(m_backend->requestCount(), 2);
    const QList<RecordedRequest> requests = m_backend->requests();
    // The same connection with positions 0 and 1 shows that the socket was reused and that the
    // index counts per connection.
    QCOMPARE(requests.at(0).connectionId, requests.at(1).connectionId);
    QCOMPARE(requests.at(0).indexOnConnection, 0);
    QCOMPARE(requests.at(1).indexOnConnection, 1);
    QCOMPARE(requests.at(1).body, QByteArray("payload"));
    QCOMPARE(m_backend->connectionCount(), 1);
    // The connection stays open after the second reply, ready for another request.
    QCOMPARE(m_backend->openConnectionCount(), 1);
}

void TestFakeBackend::delaysTheReply()
{
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/slow"),
                  FakeReply::text(200, QStringLiteral("finally")).withDelay(400));
    QSignalSpy received(m_backend.get(), &FakeBackend::requestReceived);
    QElapsedTimer timer;
    timer.start();
    QNetworkReply *reply = send("GET", QStringLiteral("/slow"));
    // Waits until the request is in, so that the check below looks at a reply being delayed and
    // not at a request still on its way.
    QVERIFY(received.wait(waitMs));
    QTest::qWait(100);
    // Some 100 ms of the 400 ms have passed by now.
    QVERIFY(!reply->isFinished());
    // No status is known yet: the delay holds back the headers as well as the body.
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute), QVariant());
    QVERIFY(waitFinished(reply));
    // The bound lies 50 ms below the delay, which leaves room for a timer that fires a little
    // early.
    QVERIFY2(timer.elapsed() >= 350, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(reply->readAll(), QByteArray("finally"));
}

void TestFakeBackend::sendsAChunkedBody()
{
    // In chunked encoding a chunk of length zero ends the body. The empty third part must
    // therefore not go out as such a chunk, or "gamma" would be lost.
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/chunks"),
                  FakeReply::chunks(200, {"alpha-", "beta-", "", "gamma"}, 30, "text/plain"));
    QSignalSpy parts(m_backend.get(), &FakeBackend::replyPartSent);
    QSignalSpy finished(m_backend.get(), &FakeBackend::replyFinished);
    QNetworkReply *reply = send("GET", QStringLiteral("/chunks"));
    QVERIFY(waitFinished(reply));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->readAll(), QByteArray("alpha-beta-gamma"));
    QCOMPARE(reply->rawHeader("Transfer-Encoding"), QByteArray("chunked"));
    // A chunked message states no total length, so the two headers must not appear together.
    QVERIFY(!reply->hasRawHeader("Content-Length"));
    // The empty part is counted as well, although it adds nothing to the body.
    QCOMPARE(parts.size(), 4);
    QCOMPARE(finished.size(), 1);
}

void TestFakeBackend::streamsServerSentEventsAsTheyArrive()
{
    const int gapMs = 300;
    SseEvent doneEvent = SseEvent::named(QStringLiteral("done"), QStringLiteral(R"({"ok":true})"), QStringLiteral("3"));
    doneEvent.retryMs = 1500;
    const QList<SseEvent> events{
        SseEvent::named(QStringLiteral("progress"), QStringLiteral(R"({"step":1})"), QStringLiteral("1")),
        SseEvent::named(QStringLiteral("progress"), QStringLiteral("line one\nline two"), QStringLiteral("2")),
        doneEvent,
    };
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/stream"), FakeReply::sse(events, gapMs));

    int partsSent = 0;
    // Client and server share the thread, so a plain counter is enough to compare what was sent
    // with what was read.
    connect(m_backend.get(), &FakeBackend::replyPartSent, this, [&](int, int) { ++partsSent; });

    QNetworkRequest request(m_backend->url(QStringLiteral("/stream")));
    request.setRawHeader("Accept", "text/event-stream");
    QNetworkReply *reply = m_nam->get(request);
    reply->setParent(this);

    QByteArray received;
    // A value of -1 means that no complete event has been read so far.
    int partsSentWhenFirstEventRead = -1;
    bool finishedWhenFirstEventRead = true;
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        received += reply->readAll();
        // A blank line ends an event, so the first "\n\n" marks the first complete one. The
        // negative check lets the state be noted only once.
        if (partsSentWhenFirstEventRead < 0 && received.contains("\n\n")) {
            partsSentWhenFirstEventRead = partsSent;
            finishedWhenFirstEventRead = reply->isFinished();
        }
    });
    // Three events have two gaps between them, 600 ms in all, which are added to the usual limit.
    QVERIFY(waitFinished(reply, waitMs + 2 * gapMs));
    // Picks up bytes that no readyRead had drained before the reply finished.
    received += reply->readAll();

    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toString(), QStringLiteral("text/event-stream"));
    QCOMPARE(reply->rawHeader("Cache-Control"), QByteArray("no-cache"));
    // The first event was in the client's hands while the last one was still unsent.
    QCOMPARE(partsSentWhenFirstEventRead, 1);
    QVERIFY(!finishedWhenFirstEventRead);
    QCOMPARE(partsSent, 3);
    // Within an event the fields are written as event, id, retry and data, and a field that is not
    // set is left out.
    QCOMPARE(received,
             QByteArray("event: progress\nid: 1\ndata: {\"step\":1}\n\n"
                        "event: progress\nid: 2\ndata: line one\ndata: line two\n\n"
                        "event: done\nid: 3\nretry: 1500\ndata: {\"ok\":true}\n\n"));
}

void TestFakeBackend::connectionDroppedMidBodyIsAnError_data()
{
    QTest::addColumn<FakeReply>("scripted");
    QTest::addColumn<QByteArray>("expectedPrefix");

    const QByteArray body(200, 'x');
    // The headers announce 200 bytes and the connection closes after 60.
    QTest::newRow("content-length") << FakeReply::raw(200, body, "text/plain").droppingAfter(60)
                                    << body.left(60);
    // Nothing is cut from the body here: all 5 bytes are sent, but 100 were announced, so the
    // client sees the close as a loss.
    QTest::newRow("declared-length") << FakeReply::raw(200, "short", "text/plain").withContentLength(100)
                                     << QByteArray("short");
    // "first " takes 6 of the 9 bytes, which leaves 3 for the next chunk: "sec".
    QTest::newRow("chunked-mid-chunk") << FakeReply::chunks(200, {"first ", "second"}, 20).droppingAfter(9)
                                       << QByteArray("first sec");
    // The cut falls exactly at the end of a chunk. What is missing is the closing chunk of length
    // zero, and that alone has to count as an error.
    QTest::newRow("chunked-between-chunks") << FakeReply::chunks(200, {"one ", "two"}, 20).droppingAfter(4)
                                            << QByteArray("one ");
    // The headers arrive complete and announce 10 bytes, of which none follow.
    QTest::newRow("content-length-nothing") << FakeReply::raw(200, {}, "text/plain").withContentLength(10)
                                            << QByteArray();
    // The event is 12 bytes long, far below 1000, so it goes out whole and only the end of the
    // stream is missing.
    QTest::newRow("sse-unended") << FakeReply::sse({SseEvent::message(QStringLiteral("only"))}, 0).droppingAfter(1000)
                                 << QByteArray("data: only\n\n");
}

void TestFakeBackend::connectionDroppedMidBodyIsAnError()
{
    QFETCH(FakeReply, scripted);
    QFETCH(QByteArray, expectedPrefix);
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/drop"), scripted);

    QNetworkReply *reply = send("GET", QStringLiteral("/drop"));
    QByteArray received;
    connect(reply, &QNetworkReply::readyRead, this, [&] { received += reply->readAll(); });
    QVERIFY(waitFinished(reply));
    received += reply->readAll();
    QVERIFY2(reply->error() != QNetworkReply::NoError, "a dropped body must not look like success");
    QCOMPARE(reply->error(), QNetworkReply::RemoteHostClosedError);
    // How many of the sent bytes reach the client before the close is not fixed. Any beginning of
    // the expected text passes, even an empty one; different or extra bytes fail.
    QVERIFY2(expectedPrefix.startsWith(received), received.constData());
    // The client does not send the request again once a response has begun.
    QCOMPARE(m_backend->requestCount(), 1);
    // The backend must also let go of its side of the connection, which takes a turn of the event
    // loop.
    QTRY_COMPARE_WITH_TIMEOUT(m_backend->openConnectionCount(), 0, waitMs);
}

void TestFakeBackend::connectionDroppedBeforeHeadersIsAnError()
{
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/gone"), FakeReply::dropConnection(20));
    QNetworkReply *reply = send("GET", QStringLiteral("/gone"));
    QVERIFY(waitFinished(reply));
    QVERIFY(reply->error() != QNetworkReply::NoError);
    // No header arrived, so there is no status at all, unlike in the drops in mid-body.
    QVERIFY(!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    QVERIFY(m_backend->requestCount() >= 1); // QNAM may resend once on a new connection
}

void TestFakeBackend::queuedRepliesAreConsumedInOrder()
{
    const QString path = QStringLiteral("/api/auth/refresh");
    // The handler is registered before the queue is filled, and the queued replies are still used
    // first.
    m_backend->on(QStringLiteral("POST"), path, FakeReply::text(200, QStringLiteral("handler")));
    m_backend->enqueue(QStringLiteral("POST"), path, FakeReply::text(401, QStringLiteral("first")));
    // A list is added behind the reply queued before it; it does not replace the queue.
    m_backend->enqueue(QStringLiteral("POST"), path,
                       QList<FakeReply>{FakeReply::text(500, QStringLiteral("second")),
                                        FakeReply::text(200, QStringLiteral("third"))});
    QCOMPARE(m_backend->queuedReplyCount(QStringLiteral("POST"), path), 3);

    QList<QPair<int, QByteArray>> answers;
    // Five requests meet three queued replies, so the last two fall through to the handler. Each
    // is awaited before the next is sent, which makes the order certain.
    for (int i = 0; i < 5; ++i) {
        QNetworkReply *reply = send("POST", path, "{}");
        QVERIFY(waitFinished(reply));
        answers.append({reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()});
    }
    const QList<QPair<int, QByteArray>> expected{
        {401, "first"}, {500, "second"}, {200, "third"}, {200, "handler"}, {200, "handler"}};
    QCOMPARE(answers, expected);
    QCOMPARE(m_backend->queuedReplyCount(QStringLiteral("POST"), path), 0);
    QCOMPARE(m_backend->requestCount(QStringLiteral("POST"), path), 5);
}

void TestFakeBackend::queueWithoutHandlerFallsBackToDefault()
{
    m_backend->enqueue(QStringLiteral("GET"), QStringLiteral("/once"), FakeReply::text(200, QStringLiteral("once")));
    // "/once" begins with "/on", so this route matches the same request as the queue.
    m_backend->onPrefix(QStringLiteral("GET"), QStringLiteral("/on"), FakeReply::text(200, QStringLiteral("prefix")));

    QNetworkReply *first = send("GET", QStringLiteral("/once"));
    QVERIFY(waitFinished(first));
    QCOMPARE(first->readAll(), QByteArray("once"));
    // The empty queue passes the request on to the next matching route.
    QNetworkReply *second = send("GET", QStringLiteral("/once"));
    QVERIFY(waitFinished(second));
    QCOMPARE(second->readAll(), QByteArray("prefix"));

    // Removes the prefix route, so that nothing stands behind the queue in the second half.
    m_backend->clearRoutes();
    m_backend->enqueue(QStringLiteral("GET"), QStringLiteral("/once"), FakeReply::text(200, QStringLiteral("again")));
    QNetworkReply *third = send("GET", QStringLiteral("/once"));
    QVERIFY(waitFinished(third));
    QCOMPARE(third->readAll(), QByteArray("again"));
    QNetworkReply *fourth = send("GET", QStringLiteral("/once"));
    QVERIFY(waitFinished(fourth));
    // The one queued reply is spent and no route is left, so the built-in 404 answers.
    QCOMPARE(fourth->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
}

void TestFakeBackend::prefixAndRegexRoutes()
{
    m_backend->onPrefix(QStringLiteral("GET"), QStringLiteral("/api/"), FakeReply::text(200, QStringLiteral("api")));
    // The star matches any method. "/api/jobs/42" fits this prefix and "/api/" alike, and the
    // longer one answers it.
    m_backend->onPrefix(QStringLiteral("*"), QStringLiteral("/api/jobs/"), FakeReply::text(200, QStringLiteral("jobs")));
    // Anchored at both ends and limited to digits, so "/companies/abc" finds no route.
    m_backend->onRegex(QStringLiteral("GET"), QRegularExpression(QStringLiteral("^/companies/\\d+$")),
                       [](const RecordedRequest &request) {
                           // The leading slash makes section 0 empty; section 1 is "companies" and
                           // section 2 the number, 17 in the case below.
                           return FakeReply::text(200, QStringLiteral("company ") + request.path.section(u'/', 2));
                       });
    // An exact path goes before the prefixes that also match it.
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/api/jobs/special"), FakeReply::text(200, QStringLiteral("exact")));

    const QList<QPair<QByteArray, QString>> cases{
        {"GET", QStringLiteral("/api/me")},
        {"GET", QStringLiteral("/api/jobs/42")},
        {"DELETE", QStringLiteral("/api/jobs/42")},
        {"GET", QStringLiteral("/api/jobs/special")},
        {"GET", QStringLiteral("/companies/17")},
        {"GET", QStringLiteral("/companies/abc")},
        {"POST", QStringLiteral("/api/me")},
    };
    QStringList answers;
    for (const auto &c : cases) {
        QNetworkReply *reply = send(c.first, c.second, c.first == "POST" ? QByteArray("{}") : QByteArray());
        QVERIFY(waitFinished(reply));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A status other than 200 stands in for the body, so one list can hold both kinds of
        // outcome.
        answers << (status == 200 ? QString::fromUtf8(reply->readAll()) : QString::number(status));
    }
    // The last case is a 404 although its path begins with "/api/": that prefix was registered for
    // GET only, and the request is a POST.
    QCOMPARE(answers, (QStringList{QStringLiteral("api"), QStringLiteral("jobs"), QStringLiteral("jobs"),
                                   QStringLiteral("exact"), QStringLiteral("company 17"),
                                   QStringLiteral("404"), QStringLiteral("404")}));
}

void TestFakeBackend::handlerSeesTheRequest()
{
    // The handler runs for a request and builds its reply from it. Echoing the header, query and
    // body back shows that all three are filled in by then.
    m_backend->on(QStringLiteral("POST"), QStringLiteral("/echo"), [](const RecordedRequest &request) {
        return FakeReply::json(200, QJsonObject{
                                        {QStringLiteral("auth"), request.headerText("authorization")},
                                        {QStringLiteral("q"), request.queryValue(QStringLiteral("q"))},
                                        {QStringLiteral("body"), request.jsonObject()},
                                    });
    });
    // The "%26" has to be decoded after the query is split; decoded earlier, the ampersand would
    // cut the value down to "a".
    QNetworkReply *reply = send("POST", QStringLiteral("/echo?q=a%26b"), R"({"k":"v"})",
                                {{"Authorization", "Bearer t-1"}, {"Content-Type", "application/json"}});
    QVERIFY(waitFinished(reply));
    const QJsonObject echoed = QJsonDocument::fromJson(reply->readAll()).object();
    QCOMPARE(echoed.value(QStringLiteral("auth")).toString(), QStringLiteral("Bearer t-1"));
    QCOMPARE(echoed.value(QStringLiteral("q")).toString(), QStringLiteral("a&b"));
    QCOMPARE(echoed.value(QStringLiteral("body")).toObject().value(QStringLiteral("k")).toString(), QStringLiteral("v"));
}

void TestFakeBackend::gateHoldsTheReplyUntilReleased()
{
    m_backend->on(QStringLiteral("POST"), QStringLiteral("/api/auth/refresh"),
                  FakeReply::json(200, QJsonObject{{QStringLiteral("token"), QStringLiteral("a2")}})
                      .heldUntil(QStringLiteral("refresh")));
    QNetworkReply *first = send("POST", QStringLiteral("/api/auth/refresh"), "{}");
    QNetworkReply *second = send("POST", QStringLiteral("/api/auth/refresh"), "{}");
    // Both replies share one gate, and both requests must have arrived before the checks mean
    // anything.
    QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldReplyCount(QStringLiteral("refresh")), 2, waitMs);
    QCOMPARE(m_backend->heldReplyCount(), 2);
    QCOMPARE(m_backend->heldReplyCount(QStringLiteral("other")), 0);
    // Gives a reply that is wrongly let through time to arrive.
    QTest::qWait(50);
    QVERIFY(!first->isFinished());
    QVERIFY(!second->isFinished());

    // One release frees every reply waiting at the gate and leaves the gate open.
    m_backend->releaseGate(QStringLiteral("refresh"));
    QVERIFY(waitFinished(first));
    QVERIFY(waitFinished(second));
    QCOMPARE(first->error(), QNetworkReply::NoError);
    QCOMPARE(second->error(), QNetworkReply::NoError);
    QCOMPARE(m_backend->heldReplyCount(), 0);

    // An open gate lets later replies through; closing it holds them again.
    QNetworkReply *third = send("POST", QStringLiteral("/api/auth/refresh"), "{}");
    QVERIFY(waitFinished(third));
    m_backend->closeGate(QStringLiteral("refresh"));
    QNetworkReply *fourth = send("POST", QStringLiteral("/api/auth/refresh"), "{}");
    QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldReplyCount(QStringLiteral("refresh")), 1, waitMs);
    QVERIFY(!fourth->isFinished());
    // When the client gives up, the held reply is discarded: the count falls to zero without a
    // release.
    fourth->abort();
    QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldReplyCount(), 0, waitMs);
}

void TestFakeBackend::headRequestGetsNoBody()
{
    m_backend->on(QStringLiteral("HEAD"), QStringLiteral("/file"), FakeReply::raw(200, "0123456789", "text/plain"));
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/after"), FakeReply::text(200, QStringLiteral("after")));
    QNetworkReply *head = m_nam->head(QNetworkRequest(m_backend->url(QStringLiteral("/file"))));
    head->setParent(this);
    QVERIFY(waitFinished(head));
    QCOMPARE(head->error(), QNetworkReply::NoError);
    // The length is that of the body a GET would receive, although no byte of it is sent.
    QCOMPARE(head->header(QNetworkRequest::ContentLengthHeader).toLongLong(), 10);
    QVERIFY(head->readAll().isEmpty());
    // The connection is still in step for the next request.
    QNetworkReply *after = send("GET", QStringLiteral("/after"));
    QVERIFY(waitFinished(after));
    QCOMPARE(after->readAll(), QByteArray("after"));
    // Body bytes sent after a HEAD would be taken for the start of the next response, so a correct
    // second reply on the same connection shows that there were none.
    QCOMPARE(m_backend->connectionCount(), 1);
}

void TestFakeBackend::expect100ContinueOverRawSocket()
{
    m_backend->on(QStringLiteral("PUT"), QStringLiteral("/upload"), [](const RecordedRequest &request) {
        return FakeReply::text(200, QStringLiteral("got ") + QString::number(request.body.size()));
    });
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_backend->port());
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::ConnectedState, waitMs);
    // Only the headers are sent; the client now waits for permission to send its 5 bytes.
    socket.write("PUT /upload HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n");
    const QByteArray interim = rawExchange(socket, "\r\n\r\n");
    // The exact comparison also shows that no final response was sent along with the interim one.
    QCOMPARE(interim, QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
    // A request is recorded only when its body is complete, not when its headers are.
    QCOMPARE(m_backend->requestCount(), 0);
    socket.write("hello");
    const QByteArray response = rawExchange(socket, "got 5");
    QVERIFY2(response.startsWith("HTTP/1.1 200 OK\r\n"), response.constData());
    // This is the length of the answer "got 5", which happens to equal the size of the upload.
    QVERIFY(response.contains("\r\nContent-Length: 5\r\n"));
    QCOMPARE(m_backend->lastRequest().body, QByteArray("hello"));
}

void TestFakeBackend::chunkedRequestBodyOverRawSocket()
{
    m_backend->on(QStringLiteral("POST"), QStringLiteral("/chunked"), FakeReply::empty(204));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_backend->port());
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::ConnectedState, waitMs);
    socket.write("POST /chunked HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                 "5\r\nhello\r\n");
    // Pushes the first part out on its own, so that the backend meets an unfinished body.
    socket.flush();
    QTest::qWait(50);
    QCOMPARE(m_backend->requestCount(), 0);
    // The size 7 covers ", world", and the extension after the semicolon is ignored. A chunk of
    // length zero and a trailer line end the body, and neither ends up in it.
    socket.write("7;ext=1\r\n, world\r\n0\r\nX-Trailer: t\r\n\r\n");
    const QByteArray response = rawExchange(socket, "\r\n\r\n");
    QVERIFY2(response.startsWith("HTTP/1.1 204 No Content\r\n"), response.constData());
    // A 204 response has no body, and HTTP does not allow it a Content-Length.
    QVERIFY(!response.contains("Content-Length"));
    QCOMPARE(m_backend->requestCount(), 1);
    QCOMPARE(m_backend->lastRequest().body, QByteArray("hello, world"));
    QVERIFY(m_backend->lastRequest().chunkedBody);
}

void TestFakeBackend::pipelinedRequestsAreAnsweredInOrder()
{
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/slow"), FakeReply::text(200, QStringLiteral("slow")).withDelay(100));
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/fast"), FakeReply::text(200, QStringLiteral("fast")));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_backend->port());
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::ConnectedState, waitMs);
    // Both requests go out in one write, before any answer. Only the second asks for the
    // connection to be closed.
    socket.write("GET /slow HTTP/1.1\r\nHost: x\r\n\r\nGET /fast HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    // "fast" is the last body expected, so waiting for it covers both responses.
    QByteArray response = rawExchange(socket, "fast");
    // The close has to come from the backend, since the test does not close the socket itself.
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, waitMs);
    response += socket.readAll();
    const qsizetype slowAt = response.indexOf("slow");
    const qsizetype fastAt = response.indexOf("fast");
    // The second reply is ready at once but must wait for the first, which is delayed by 100 ms;
    // otherwise the client would pair the answers with the wrong requests.
    QVERIFY2(slowAt > 0 && fastAt > slowAt, response.constData());
    QVERIFY(response.contains("Connection: close\r\n"));
    QCOMPARE(m_backend->requestCount(), 2);
    // Indexes on a connection start at 0, so this is the second request on the same one.
    QCOMPARE(m_backend->requests().at(1).indexOnConnection, 1);
}

void TestFakeBackend::stopClosesOpenConnections()
{
    // A request that is never answered keeps its connection open, which gives stop something to
    // close.
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/hang"), FakeReply::noResponse());
    QNetworkReply *reply = send("GET", QStringLiteral("/hang"));
    QTRY_COMPARE_WITH_TIMEOUT(m_backend->requestCount(), 1, waitMs);
    QCOMPARE(m_backend->openConnectionCount(), 1);
    m_backend->stop();
    QVERIFY(!m_backend->isListening());
    // Read straight after stop, without a turn of the event loop: the connections are already gone
    // from the count when it returns.
    QCOMPARE(m_backend->openConnectionCount(), 0);
    // The client learns of the close only through the event loop, hence the wait on its side.
    QVERIFY(waitFinished(reply));
    QVERIFY(reply->error() != QNetworkReply::NoError);
    // Records and routes survive a stop; a restart serves again.
    QCOMPARE(m_backend->requestCount(), 1);
    // The port may differ after a restart, which does not matter because send asks the backend for
    // its URL again.
    QVERIFY(m_backend->start());
    m_backend->on(QStringLiteral("GET"), QStringLiteral("/ok"), FakeReply::text(200, QStringLiteral("ok")));
    QNetworkReply *again = send("GET", QStringLiteral("/ok"));
    QVERIFY(waitFinished(again));
    QCOMPARE(again->readAll(), QByteArray("ok"));
}

PELLORA_TEST_MAIN(TestFakeBackend)
#include "tst_fakebackend.moc"
