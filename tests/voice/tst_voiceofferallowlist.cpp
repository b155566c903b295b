/*
 * Checks the allow list at three levels: the rule itself from a table of addresses, the list the
 * running application configures, and a real exchange aimed at a local listener. The table and the
 * exchange build their lists from a base and extras of their own, so they do not depend on the
 * application's settings. The configured list test does change those settings for the process, and
 * therefore checks the state before the change first.
 */
#include "core/ApplicationInfo.h"
#include "harness/Await.h"
#include "harness/TestRegistry.h"
#include "voice/SdpExchange.h"
#include "voice/VoiceOfferAllowList.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// Where a voice offer, and the ephemeral key it carries as bearer, may go: https to the
// API base URL's host or a listed extra, loopback only beside a loopback backend. An
// address off the list is refused before any connection is made.

namespace {

using OfferAnswer = Result<QString, VoiceConnectError>;

// A loopback listener that only counts the connections that reach it.
class ConnectionCounter : public QTcpServer
{
public:
    // Takes connections and collects their bytes but never answers, so an exchange that gets this
    // far cannot finish by itself. A connection counts as soon as it is accepted, even if an https
    // client never completes its handshake.
    ConnectionCounter()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // Loops because several connections may be waiting by the time the signal is handled.
            while (QTcpSocket *socket = nextPendingConnection()) {
                ++arrived;
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { received += socket->readAll(); });
            }
        });
    }
    int arrived = 0;
    // Bytes are appended as they come, since a request can arrive in pieces and a search in one
    // piece alone could miss the header.
    QByteArray received;
};

// Stores the result of the exchange where the test can poll for it. The pointer is taken by value
// so that the coroutine shares ownership; a reference could dangle once the coroutine has been
// suspended.
QCoro::Task<> keepOfferAnswer(std::shared_ptr<std::optional<OfferAnswer>> out, QCoro::Task<OfferAnswer> task)
{
    *out = co_await task;
}

} // namespace

class TestVoiceOfferAllowList : public QObject
{
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("extras");
        QTest::addColumn<QString>("webrtcUrl");
        QTest::addColumn<bool>("permitted");
        const QString service = QStringLiteral("https://pellora.app");
        const QString local = QStringLiteral("http://127.0.0.1:8787");
        const QStringList none;
        // One extra without a port and one with, because the rows below treat the two differently.
        const QStringList rt{QStringLiteral("rt.example"), QStringLiteral("edge.example:8443")};
        // clang-format off
        QTest::newRow("https, the base's own host") << service << none << "https://pellora.app/v1/calls" << true;
        QTest::newRow("host case does not matter") << service << none << "https://PELLORA.app/v1/calls" << true;
        QTest::newRow("https, a listed extra") << service << rt << "https://rt.example/v1/calls?x=1" << true;
        QTest::newRow("https, extra with its port") << service << rt << "https://edge.example:8443/v1" << true;
        QTest::newRow("https, off the list") << service << rt << "https://attacker.example/v1/calls" << false;
        // Hosts are compared whole: neither a name below a listed host nor a longer name that
        // begins with it is let through.
        QTest::newRow("https, a subdomain of a listed host") << service << none << "https://rt.pellora.app/v1" << false;
        QTest::newRow("https, a listed host as a suffix") << service << none << "https://pellora.app.evil.example/" << false;
        QTest::newRow("https, trailing dot") << service << none << "https://pellora.app./v1" << false;
        QTest::newRow("http, the base's own host") << service << none << "http://pellora.app/v1/calls" << false;
        QTest::newRow("http, a listed extra") << service << rt << "http://rt.example/v1/calls" << false;
        QTest::newRow("wss, a listed extra") << service << rt << "wss://rt.example/v1/calls" << false;
        // User info is refused even when the host after the @ is listed, and the same holds beside
        // a loopback base further down.
        QTest::newRow("user info on a listed host") << service << rt << "https://user:pw@rt.example/v1" << false;
        QTest::newRow("bare user name on the base's host") << service << none << "https://ek@pellora.app/v1" << false;
        QTest::newRow("odd port on the base's host") << service << none << "https://pellora.app:8443/v1" << false;
        QTest::newRow("odd port on a listed extra") << service << rt << "https://rt.example:444/v1" << false;
        // An entry without a port stands for the scheme's default, so :443 spelt out is the same
        // address, while :444 in the row above is not.
        QTest::newRow("default port spelt out") << service << rt << "https://rt.example:443/v1" << true;
        // The reverse case: edge.example is listed with 8443 alone, so the default port is not
        // granted.
        QTest::newRow("extra listed with another port") << service << rt << "https://edge.example/v1" << false;
        QTest::newRow("the base's own odd port") << "https://api.pellora.test:9443" << none
                                                 << "https://api.pellora.test:9443/rt" << true;
        QTest::newRow("loopback while the base is not") << service << none << "https://127.0.0.1:9000/v1" << false;
        QTest::newRow("localhost while the base is not") << service << none << "http://localhost:9000/v1" << false;
        // Listing a loopback address does not open it; the base alone decides that.
        QTest::newRow("loopback listed, base not loopback") << service << QStringList{"127.0.0.1:9000"}
                                                            << "https://127.0.0.1:9000/v1" << false;
        // The base is on port 8787 and the offer goes to 9000, so between loopback addresses the
        // port need not match.
        QTest::newRow("https loopback beside a loopback base") << local << none << "https://127.0.0.1:9000/v1" << true;
        QTest::newRow("http loopback beside a loopback base") << local << none << "http://127.0.0.1:9000/v1" << true;
        QTest::newRow("ipv6 loopback beside a loopback base") << local << none << "http://[::1]:9000/v1" << true;
        QTest::newRow("off-list host beside a loopback base") << local << none << "https://rt.example/v1" << false;
        QTest::newRow("user info beside a loopback base") << local << none << "http://a:b@127.0.0.1:9000/v1" << false;
        // An extra is a host with an optional port. One with a path, a user or a scheme is dropped
        // and not trimmed down to rt.example, which would have let this address in.
        QTest::newRow("malformed extras grant nothing") << service
                                                        << QStringList{"rt.example/path", "u@rt.example", "https://rt.example"}
                                                        << "https://rt.example/v1" << false;
        QTest::newRow("no host") << service << none << "https:///v1" << false;
        QTest::newRow("not a url") << service << none << "::::" << false;
        // clang-format on
    }
    void rule()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, extras);
        QFETCH(QString, webrtcUrl);
        QFETCH(bool, permitted);
        const VoiceOfferAllowList list(QUrl(base), extras);
        // Strict parsing keeps QUrl from repairing a malformed address into one that might match.
        QCOMPARE(list.permits(QUrl(webrtcUrl, QUrl::StrictMode)), permitted);
        // The answer address is refused by the same rule.
        QCOMPARE(SdpExchange::answerUrl(webrtcUrl, QStringLiteral("m"), list).has_value(), permitted);
    }

    // The process's own list: the API base URL's host, plus what the build and a developer's
    // command line add.
    void configuredListFollowsTheApplication()
    {
        QVERIFY(!ApplicationInfo::isLoopback(ApplicationInfo::apiBaseUrl()));
        const QString own = QStringLiteral("https://%1/v1/calls").arg(ApplicationInfo::apiBaseUrl().host());
        QVERIFY(VoiceOfferAllowList::configured().permits(QUrl(own)));
        // Refused before the option is given, so the later acceptance of this same host can only
        // come from the option.
        QVERIFY(!VoiceOfferAllowList::configured().permits(QUrl("https://voice-extra.example/v1")));
        QVERIFY(!VoiceOfferAllowList::configured().permits(QUrl("http://127.0.0.1:9000/v1")));
#ifdef PELLORA_ALLOW_BASE_URL_OVERRIDE
        QString error;
        // The option without a value must be reported as an error and not quietly ignored.
        QVERIFY(!ApplicationInfo::applyCommandLine({"pellora", "--voice-offer-host"}, &error));
        QCOMPARE(error, QStringLiteral("--voice-offer-host needs a host"));
        QVERIFY(ApplicationInfo::applyCommandLine({"pellora", "--voice-offer-host", "voice-extra.example"}));
        QVERIFY(VoiceOfferAllowList::configured().permits(QUrl("https://voice-extra.example/v1")));
        // Adding a host does not relax the scheme: plain http to it stays refused.
        QVERIFY(!VoiceOfferAllowList::configured().permits(QUrl("http://voice-extra.example/v1")));
#endif
    }

    // Off the list, nothing reaches the address: not the offer, not even a connection.
    // Beside a loopback base the same listener does receive the offer, which shows it listens.
    void offListAddressGetsNoRequest_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<bool>("arrives");
        QTest::newRow("loopback, base not loopback") << "https://pellora.app" << "http" << false;
        // With https the listener could not read the key in any case, so what matters in this row
        // is that no connection is counted.
        QTest::newRow("https loopback, base not loopback") << "https://pellora.app" << "https" << false;
        QTest::newRow("loopback beside a loopback base") << "http://127.0.0.1:8787" << "http" << true;
    }
    void offListAddressGetsNoRequest()
    {
        QFETCH(QString, base);
        QFETCH(QString, scheme);
        QFETCH(bool, arrives);
        ConnectionCounter listener;
        // No port is given, so the system picks a free one and the address below is built from
        // serverPort().
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        const QUrl url(QStringLiteral("%1://127.0.0.1:%2/v1/calls?model=m").arg(scheme).arg(listener.serverPort()));
        QNetworkAccessManager *session = SdpExchange::makeSession(this);
        CancellationToken token;
        auto out = std::make_shared<std::optional<OfferAnswer>>();
        // The list holds the row's base and no extras, so the base alone decides whether the offer
        // leaves.
        auto exchanging = SdpExchange::exchange(session, url, QStringLiteral("ek_secret"), QStringLiteral("v=0"), token,
                                                VoiceOfferAllowList(QUrl(base), {}));
        auto running = keepOfferAnswer(out, std::move(exchanging));
        Q_UNUSED(running);
        if (arrives) {
            // The key in the received bytes proves that the request itself arrived, not just a
            // connection.
            spinUntil([&] { return listener.received.contains("Bearer ek_secret"); });
            // The listener will not reply, so cancelling is what ends the exchange. The wait after
            // it lets the coroutine finish while the listener and the token still exist.
            token.cancel();
            spinUntil([&] { return out->has_value(); });
            return;
        }
        spinUntil([&] { return out->has_value(); });
        // The refusal has to be the specific one for a bad address; a network error would mean
        // that a connection had been tried.
        QVERIFY(!out->value().ok());
        QCOMPARE(out->value().error().source, VoiceConnectError::Source::BadWebrtcUrl);
        QCOMPARE(out->value().error().userMessage(), QStringLiteral("Voice connection was misconfigured."));
        // Give a connection that was wrongly started every chance to arrive.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCOMPARE(listener.arrived, 0);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestVoiceOfferAllowList)
#include "tst_voiceofferallowlist.moc"
