#include "core/ApplicationInfo.h"
#include "harness/Await.h"
#include "harness/TestRegistry.h"
#include "voice/SdpExchange.h"
#include "voice/VoiceOfferPolicy.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// Where a voice offer, and the ephemeral key it carries as bearer, may go: any https host
// the credential names, loopback only beside a loopback backend, plain http only to that
// loopback and only in developer builds. An address refused is refused before any
// connection is made.

namespace {

using OfferAnswer = Result<QString, VoiceConnectError>;

// A loopback listener that only counts the connections that reach it.
class ConnectionCounter : public QTcpServer
{
public:
    ConnectionCounter()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++arrived;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { received += socket->readAll(); });
            }
        });
    }
    int arrived = 0;
    QByteArray received;
};

QCoro::Task<> keepOfferAnswer(std::shared_ptr<std::optional<OfferAnswer>> out, QCoro::Task<OfferAnswer> task)
{
    *out = co_await task;
}

} // namespace

class TestVoiceOfferPolicy : public QObject
{
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("webrtcUrl");
        QTest::addColumn<bool>("permitted");
        const QString service = QStringLiteral("https://pellora.app");
        const QString local = QStringLiteral("http://127.0.0.1:8787");
        // clang-format off
        QTest::newRow("https, the base's own host") << service << "https://pellora.app/v1/calls" << true;
        QTest::newRow("https, the realtime service's host") << service << "https://rt.example/v1/calls?x=1" << true;
        QTest::newRow("https, another port") << service << "https://edge.example:8443/v1" << true;
        QTest::newRow("http, the base's own host") << service << "http://pellora.app/v1/calls" << false;
        QTest::newRow("http, the realtime service's host") << service << "http://rt.example/v1/calls" << false;
        QTest::newRow("wss") << service << "wss://rt.example/v1/calls" << false;
        QTest::newRow("user info") << service << "https://user:pw@rt.example/v1" << false;
        QTest::newRow("bare user name") << service << "https://ek@pellora.app/v1" << false;
        QTest::newRow("https loopback while the base is not") << service << "https://127.0.0.1:9000/v1" << false;
        QTest::newRow("localhost while the base is not") << service << "https://localhost:9000/v1" << false;
        QTest::newRow("https loopback beside a loopback base") << local << "https://127.0.0.1:9000/v1" << true;
        QTest::newRow("http loopback beside a loopback base") << local << "http://127.0.0.1:9000/v1" << true;
        QTest::newRow("ipv6 loopback beside a loopback base") << local << "http://[::1]:9000/v1" << true;
        QTest::newRow("http elsewhere beside a loopback base") << local << "http://rt.example/v1" << false;
        QTest::newRow("https elsewhere beside a loopback base") << local << "https://rt.example/v1" << true;
        QTest::newRow("user info beside a loopback base") << local << "http://a:b@127.0.0.1:9000/v1" << false;
        QTest::newRow("no host") << service << "https:///v1" << false;
        QTest::newRow("not a url") << service << "::::" << false;
        // clang-format on
    }
    void rule()
    {
        QFETCH(QString, base);
        QFETCH(QString, webrtcUrl);
        QFETCH(bool, permitted);
        const VoiceOfferPolicy policy{QUrl(base)};
        QCOMPARE(policy.permits(QUrl(webrtcUrl, QUrl::StrictMode)), permitted);
        // The answer address is refused by the same rule.
        QCOMPARE(SdpExchange::answerUrl(webrtcUrl, QStringLiteral("m"), policy).has_value(), permitted);
    }

    // The process's policy follows the application's API base URL: a real call's offer goes
    // to the realtime service's https host, loopback only beside a loopback backend.
    void configuredPolicyFollowsTheApplication()
    {
        QVERIFY(!ApplicationInfo::isLoopback(ApplicationInfo::apiBaseUrl()));
        QVERIFY(VoiceOfferPolicy::configured().permits(QUrl("https://realtime.example/v1/calls")));
        QVERIFY(!VoiceOfferPolicy::configured().permits(QUrl("http://realtime.example/v1/calls")));
        QVERIFY(!VoiceOfferPolicy::configured().permits(QUrl("http://127.0.0.1:9000/v1")));
    }

    // Refused, nothing reaches the address: not the offer, not even a connection.
    // Beside a loopback base the same listener does receive the offer, which shows it listens.
    void refusedAddressGetsNoRequest_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("arrives");
        QTest::newRow("loopback, base not loopback") << "https://pellora.app" << "http" << false;
        QTest::newRow("https loopback, base not loopback") << "https://pellora.app" << "https" << false;
        QTest::newRow("loopback beside a loopback base") << "http://127.0.0.1:8787" << "http" << true;
    }
    void refusedAddressGetsNoRequest()
    {
        QFETCH(QString, base);
        QFETCH(QString, scheme);
        QFETCH(bool, arrives);
        ConnectionCounter listener;
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const QUrl url(QStringLiteral("%1://127.0.0.1:%2/v1/calls?model=m").arg(scheme).arg(listener.serverPort()));
        QNetworkAccessManager *session = SdpExchange::makeSession(this);
        CancellationToken token;
        auto out = std::make_shared<std::optional<OfferAnswer>>();
        auto exchanging = SdpExchange::exchange(session, url, QStringLiteral("ek_secret"), QStringLiteral("v=0"), token,
                                                VoiceOfferPolicy(QUrl(base)));
        auto running = keepOfferAnswer(out, std::move(exchanging));
        Q_UNUSED(running);
        if (arrives) {
            spinUntil([&] { return listener.received.contains("Bearer ek_secret"); });
            token.cancel();
            spinUntil([&] { return out->has_value(); });
            return;
        }
        spinUntil([&] { return out->has_value(); });
        QVERIFY(!out->value().ok());
        QCOMPARE(out->value().error().source, VoiceConnectError::Source::BadWebrtcUrl);
        QCOMPARE(out->value().error().userMessage(), QStringLiteral("Voice connection was misconfigured."));
        // Give a connection that was wrongly started every chance to arrive.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCOMPARE(listener.arrived, 0);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestVoiceOfferPolicy)
#include "tst_voiceofferpolicy.moc"
