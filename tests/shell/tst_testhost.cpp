// The test host: the UI-test mode argument, and the fixture answer that keeps every web
// request of a test host inside the process.

#include "harness/TestRegistry.h"
#include "FakeBackend.h"
#include "net/APIClient.h"
#include "net/FixtureNetworkAccessManager.h"
#include "core/UITestMode.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// What finish() keeps of a reply, copied out so that it stays readable once the reply is gone. A
// status of 0 means the reply carried no HTTP status, because an invalid attribute converts to 0.
struct Answer
{
    int status = 0;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// Waits up to five seconds, copies the answer and disposes of the reply, which the caller must not
// use afterwards. A reply that has already finished is accepted, as it may be after an abort. A
// timeout ends the whole process, since QVERIFY cannot be used in a function that returns a value.
Answer finish(QNetworkReply *reply)
{
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished() && !finished.wait(5000))
        qFatal("request never finished");
    Answer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->rawHeaderPairs(),
                  reply->readAll(), reply->error()};
    // Deferred, because Qt asks that a reply not be deleted directly while its signals may still
    // be in delivery.
    reply->deleteLater();
    return answer;
}

} // namespace

class TestTestHost : public QObject
{
    Q_OBJECT

private slots:
    // The flag is static and so shared by the whole process. Qt Test calls this after each test
    // row, failed ones included, and outsideATestHostRequestsGoOut relies on finding it off.
    void cleanup() { UITestMode::setUnitTestHost(false); }

    void mode_data();
    void mode();

    void fixtureAnswersEveryWebRequest_data();
    void fixtureAnswersEveryWebRequest();
    void otherSchemesAreNotAnswered();
    void outsideATestHostRequestsGoOut();
    void abortBeforeTheAnswerCancelsIt();
    void clientSessionsOfATestHostStayInProcess();
};

void TestTestHost::mode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mode"); // empty: none

    QTest::newRow("named") << QStringList{"pellora", "-uiTestMode", "tutorial-invitation"} << "tutorial-invitation";
    QTest::newRow("absent") << QStringList{"pellora", "--screenshot", "x.png"} << "";
    QTest::newRow("last argument") << QStringList{"pellora", "-uiTestMode"} << "";
    // An argument that begins with a dash is not taken as the mode's name.
    QTest::newRow("followed by an option") << QStringList{"pellora", "-uiTestMode", "-other", "x"} << "";
    QTest::newRow("first occurrence counts") << QStringList{"pellora", "-uiTestMode", "a", "-uiTestMode", "b"} << "a";
    // The first occurrence is followed by an option and so has no value; the search ends there and
    // does not go on to "b".
    QTest::newRow("first occurrence without value") << QStringList{"pellora", "-uiTestMode", "-uiTestMode", "b"}
                                                   << "";
}

void TestTestHost::mode()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mode);
    // An absent mode is folded into an empty string, matching the table's convention.
    QCOMPARE(UITestMode::mode(arguments).value_or(QString()), mode);
}

void TestTestHost::fixtureAnswersEveryWebRequest_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("GET https") << QByteArray("GET") << "https://pellora.app/api/roleseek/me" << QByteArray();
    QTest::newRow("POST with body") << QByteArray("POST") << "https://pellora.app/api/auth/refresh"
                                    << QByteArray(R"({"refresh_token":"x"})");
    // Names under .invalid never resolve, so a 200 here can only have been made in process.
    QTest::newRow("DELETE plain http") << QByteArray("DELETE") << "http://example.invalid/anything" << QByteArray();
    // QUrl lowers the scheme while parsing, so this must be answered like any https address.
    QTest::newRow("upper-case scheme") << QByteArray("PATCH") << "HTTPS://pellora.app/x?y=1" << QByteArray("{}");
}

void TestTestHost::fixtureAnswersEveryWebRequest()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, url);
    QFETCH(QByteArray, body);
    UITestMode::setUnitTestHost(true);
    FixtureNetworkAccessManager session;
    const QNetworkRequest request{QUrl(url)};
    const Answer answer = finish(body.isEmpty() ? session.sendCustomRequest(request, method)
                                                : session.sendCustomRequest(request, method, body));
    QCOMPARE(answer.error, QNetworkReply::NoError);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.headers.size(), 1);
    QCOMPARE(answer.headers.at(0).first, QByteArray("Content-Type"));
    QCOMPARE(answer.headers.at(0).second, QByteArray("application/json"));
    QCOMPARE(answer.body, QByteArray("{}"));
}

void TestTestHost::otherSchemesAreNotAnswered()
{
    UITestMode::setUnitTestHost(true);
    FixtureNetworkAccessManager session;
    // Qt serves data: URLs itself, without a network; getting "hello" and not "{}" shows that the
    // fixture passed the request on.
    const Answer answer = finish(session.get(QNetworkRequest(QUrl(QStringLiteral("data:text/plain,hello")))));
    QCOMPARE(answer.body, QByteArray("hello"));
}

void TestTestHost::outsideATestHostRequestsGoOut()
{
    FakeBackend backend;
    QVERIFY(backend.start());
    // Status 202 differs from the fixture's 200, so the two answers cannot be confused.
    backend.on("GET", "/ping", FakeReply::json(202, QJsonObject{{"from", "backend"}}));
    FixtureNetworkAccessManager session;
    const Answer answer = finish(session.get(QNetworkRequest(backend.url().resolved(QUrl("/ping")))));
    QCOMPARE(answer.status, 202);
    QCOMPARE(backend.requests().size(), 1);
}

void TestTestHost::abortBeforeTheAnswerCancelsIt()
{
    UITestMode::setUnitTestHost(true);
    FixtureNetworkAccessManager session;
    QNetworkReply *reply = session.get(QNetworkRequest(QUrl(QStringLiteral("https://pellora.app/x"))));
    // Attached before the abort so that no early delivery is missed.
    QSignalSpy readyRead(reply, &QNetworkReply::readyRead);
    reply->abort();
    const Answer answer = finish(reply);
    QCOMPARE(answer.error, QNetworkReply::OperationCanceledError);
    QVERIFY(answer.body.isEmpty());
    // Lets the event loop run once more, so an answer still queued despite the abort would show up
    // in the count below.
    QTest::qWait(0);
    QCOMPARE(readyRead.count(), 0);
}

// The client's request pipeline over a test host's session: answered in process even for
// an address nobody serves.
void TestTestHost::clientSessionsOfATestHostStayInProcess()
{
    UITestMode::setUnitTestHost(true);
    // Declared before the client, which is given only the raw pointer, so the session is destroyed
    // after it.
    std::unique_ptr<QNetworkAccessManager> session(APIClient::makeSession(true));
    APIClient::TestConfiguration configuration;
    configuration.session = session.get();
    configuration.baseURL = QStringLiteral("https://pellora.invalid");
    APIClient client(configuration);

    std::optional<Result<APIClient::DataResponse, APIError>> result;
    // Pointers come in as parameters because a coroutine copies those into its own frame, whereas
    // captures would live in the lambda object.
    auto run = [](APIClient *c, auto *out) -> QCoro::Task<> {
        auto request = c->makeDataRequest(QStringLiteral("/api/roleseek/me"), {});
        out->emplace(co_await request);
    };
    // The task starts at once and runs to its first suspension; the event loop that QTRY_VERIFY
    // spins then carries it on until the result is filled.
    auto task = run(&client, &result);
    QTRY_VERIFY(result.has_value());
    QVERIFY(result->ok());
    QCOMPARE(result->value().statusCode, 200);
    QCOMPARE(result->value().body, QByteArray("{}"));
}

PELLORA_TEST_GUILESS_MAIN(TestTestHost)
#include "tst_testhost.moc"
