/*
 * Runs the exchange against a fake backend and checks both sides of it: the request the backend
 * recorded and the Result the caller receives. The exchange is a coroutine, so run() starts it and
 * spins until keep() has stored the outcome in a shared slot. The command line applied in
 * initTestCase has to come first, because the later tests send their offers to a plain http
 * loopback address. The address rules and the candidate counter are checked directly, without a
 * socket.
 */
#include "FakeBackend.h"
#include "core/ApplicationInfo.h"
#include "harness/Await.h"
#include "harness/TestRegistry.h"
#include "voice/SdpExchange.h"

#include <QNetworkAccessManager>
#include <QTest>

// The offer/answer exchange with the speech service over real loopback sockets: the
// address with its model, the credential only as bearer, the statuses and bodies that
// count as no answer.

namespace {

using Answer = Result<QString, VoiceConnectError>;

// Takes the slot by value, so the coroutine shares its ownership and can still write to it if
// run() has already returned.
QCoro::Task<> keep(std::shared_ptr<std::optional<Answer>> out, QCoro::Task<Answer> task)
{
    *out = co_await task;
}

// Waits for the task while events keep being handled, which the socket traffic depends on. If the
// wait ends with the slot still empty, value_or supplies an "other" error, so a test sees a wrong
// error source instead of reading an empty optional.
Answer run(QCoro::Task<Answer> task)
{
    auto out = std::make_shared<std::optional<Answer>>();
    auto running = keep(out, std::move(task));
    Q_UNUSED(running);
    spinUntil([&] { return out->has_value(); });
    return out->value_or(Answer(VoiceConnectError::other(QStringLiteral("no answer"))));
}

} // namespace

class TestSdpExchange : public QObject
{
    Q_OBJECT
private slots:
    // The fake backend stands on loopback, which may receive the offer only beside a
    // loopback backend, as in a developer build pointed at a local one.
    void initTestCase()
    {
        // Qt Test calls this slot once, ahead of all the others, so the http loopback row of
        // answerUrl and the exchanges below can rely on it.
        QVERIFY(ApplicationInfo::applyCommandLine({QStringLiteral("pellora"), QStringLiteral("--api-base-url"),
                                                   QStringLiteral("http://127.0.0.1:8787")}));
    }

    void answerUrl_data()
    {
        QTest::addColumn<QString>("webrtcUrl");
        QTest::addColumn<QString>("expected");
        QTest::newRow("https") << "https://rt.example/v1/calls" << "https://rt.example/v1/calls?model=voice%20rt";
        // The model is appended after the existing pairs, and b stays in front of a: the query is
        // neither sorted nor rebuilt.
        QTest::newRow("keeps its query in order") << "https://rt.example/v1?b=2&a=1"
                                                  << "https://rt.example/v1?b=2&a=1&model=voice%20rt";
        QTest::newRow("http loopback in a developer build") << "http://127.0.0.1:9/x" << "http://127.0.0.1:9/x?model=voice%20rt";
        QTest::newRow("plain http elsewhere") << "http://rt.example/v1" << "";
        QTest::newRow("other scheme") << "wss://rt.example/v1" << "";
        QTest::newRow("user info") << "https://user:pw@rt.example/v1" << "";
        QTest::newRow("not a url") << "::::" << "";
    }
    void answerUrl()
    {
        QFETCH(QString, webrtcUrl);
        QFETCH(QString, expected);
        const auto url = SdpExchange::answerUrl(webrtcUrl, QStringLiteral("voice rt"));
        // A refused address gives no URL, which is turned into an empty string here so that one
        // column covers both outcomes.
        QCOMPARE(url ? url->toString(QUrl::FullyEncoded) : QString(), expected);
    }

    void statuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Any other number is the status the error must carry: the HTTP status itself, or 0 when
        // the status was a success but the body was unusable.
        QTest::addColumn<int>("failure"); // -2: an answer
        // The log line an answer leaves; empty for none.
        QTest::addColumn<QString>("logged");
        // The length counts bytes including line ends: 4 for the version line, 43 and 37 for the
        // two candidate lines, 84 together.
        QTest::newRow("200") << 200
                             << QByteArray("v=0\na=candidate:1 1 udp 1 127.0.0.1 9 typ host\na=candidate:2 1 udp 1 ::1 9 typ host\n")
                             << -2 << "sdp answer: status=200 len=84 candidates=2";
        QTest::newRow("201") << 201 << QByteArray("v=0") << -2 << "sdp answer: status=201 len=3 candidates=0";
        QTest::newRow("299") << 299 << QByteArray("v=0") << -2 << "sdp answer: status=299 len=3 candidates=0";
        QTest::newRow("199") << 199 << QByteArray("v=0") << 199 << "";
        QTest::newRow("300") << 300 << QByteArray("v=0") << 300 << "";
        QTest::newRow("429") << 429 << QByteArray("slow") << 429 << "";
        QTest::newRow("empty 200") << 200 << QByteArray() << 0 << "";
        // These bytes cannot occur in valid UTF-8, so the body is refused although the status is
        // 200.
        QTest::newRow("not utf-8") << 200 << QByteArray("\xff\xfe\xfd") << 0 << "";
    }
    void statuses()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, failure);
        QFETCH(QString, logged);
        // Must be registered before the exchange runs. Qt Test then also fails the row if the line
        // is never logged, so this checks the log text as well as hiding it.
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qPrintable(logged));
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("POST", "/v1/calls", FakeReply::raw(status, body, "application/sdp"));
        QNetworkAccessManager *session = SdpExchange::makeSession(this);
        const QUrl url = *SdpExchange::answerUrl(backend.url("/v1/calls").toString(), QStringLiteral("m1"));
        const auto result =
            run(SdpExchange::exchange(session, url, QStringLiteral("ek_live"), QStringLiteral("v=0 offer"), CancellationToken()));
        if (failure == -2) {
            QVERIFY(result.ok());
            // Comparing the encoded bytes shows that the answer comes through whole, final line
            // break included.
            QCOMPARE(result.value().toUtf8(), body);
        } else {
            QVERIFY(!result.ok());
            QCOMPARE(result.error().source, VoiceConnectError::Source::SdpExchangeFailed);
            QCOMPARE(result.error().status, failure);
            QCOMPARE(result.error().userMessage(), QStringLiteral("Voice handshake failed (%1).").arg(failure));
        }
        // Checked for failed rows too, since the offer has gone out before any status comes back.
        const RecordedRequest request = backend.lastRequest();
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer ek_live"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/sdp"));
        QCOMPARE(request.body, QByteArray("v=0 offer"));
        QCOMPARE(request.rawQuery, QByteArray("model=m1"));
        // None of the backend client's headers or tokens travel with it.
        QVERIFY(request.header("X-Pellora-Client").isEmpty());
        QVERIFY(request.header("x-request-id").isEmpty());
    }

    void noAnswerIsANetworkFailure()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("POST", "/v1/calls", FakeReply::dropConnection());
        QNetworkAccessManager *session = SdpExchange::makeSession(this);
        // A connection dropped without a reply has no status to report, so it must come out as a
        // network error and not as a failed handshake.
        const auto result = run(SdpExchange::exchange(session, backend.url("/v1/calls"), QStringLiteral("k"),
                                                      QStringLiteral("o"), CancellationToken()));
        QVERIFY(!result.ok());
        QCOMPARE(result.error().source, VoiceConnectError::Source::Network);
        QCOMPARE(result.error().failureKind(), VoiceFailureKind::NetworkUnreachable);
    }

    void candidateCount()
    {
        // Blank lines and other attributes between the candidates neither count nor end the
        // counting.
        QCOMPARE(SdpExchange::candidateCount("v=0\na=candidate:1\n\na=candidate:2\na=other\n"), 2);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSdpExchange)
#include "tst_sdpexchange.moc"
