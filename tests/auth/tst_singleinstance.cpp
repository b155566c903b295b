/*
 * Runs the single-instance channel first through its pure functions (socket path, launch argument,
 * accepted address shapes) and then over real local sockets in a temporary directory. In the
 * socket tests one channel becomes primary on the test thread, and a worker thread plays the later
 * launch or a raw client. The test thread must keep processing events meanwhile, because the
 * primary answers from that thread's event loop. Outcomes arrive two ways: as the role or reply
 * bytes the worker returns, and as signals counted by spies on the primary.
 */
#include "harness/TestRegistry.h"
#include "auth/SingleInstanceChannel.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

using namespace std::chrono_literals;

namespace {

// Used both as a parsed address and, with a newline added, as the raw bytes of a request, so it
// has to pass the shape check and the server's check alike.
const QString kCallback = QStringLiteral(
    "pellora://auth/callback?code=c0000000000000000000000000000000000000000_-&state=s0000000000000000000000000000000000000000_-");

// A second launch runs in its own thread, as it would in its own process: its blocking
// socket calls must not stall the event loop the running instance answers from.
SingleInstanceChannel::Role launchAgain(const QString &path, const std::optional<QUrl> &url)
{
    // The path and address are captured by copy, and the channel is created and destroyed inside
    // the worker. A launch that ends as primary has therefore stopped listening by the time its
    // role is returned.
    auto future = QtConcurrent::run([path, url] {
        SingleInstanceChannel second(path);
        return second.forwardOrListen(url, 2000ms);
    });
    // Waiting on the future directly would block this thread, and a primary living here could not
    // answer before the worker's 2000 ms ran out.
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.result();
}

// Sends raw bytes as a hostile or broken client would, and returns the server's answer.
QByteArray sendRaw(const QString &path, const QByteArray &bytes)
{
    // The socket is created inside the worker because a QLocalSocket belongs to the thread that
    // made it.
    auto future = QtConcurrent::run([path, bytes] {
        QLocalSocket socket;
        socket.connectToServer(path);
        // The text returned on failure matches neither "ok\n" nor "refused\n", so a missing
        // connection shows up as a readable mismatch in the caller's comparison.
        if (!socket.waitForConnected(2000))
            return QByteArray("no connection");
        socket.write(bytes);
        // The worker runs no event loop, so the bytes need this blocking wait to go out.
        socket.waitForBytesWritten(2000);
        QByteArray reply;
        // An answer may arrive in pieces, so reading goes on until a newline is seen. Two seconds
        // without data, or a closed connection, ends the loop with whatever has come so far.
        while (!reply.contains('\n') && socket.waitForReadyRead(2000))
            reply += socket.readAll();
        return reply;
    });
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return future.result();
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    // Numbers the paths so that tests, and data rows of one test, do not meet on the same socket:
    // the first call yields app.pellora.test-1.socket, the next app.pellora.test-2.socket.
    int m_serial = 0;
    QString uniquePath() { return SingleInstanceChannel::serverPathFor(m_dir.path(), QStringLiteral("app.pellora.test"), QString::number(++m_serial)); }

private slots:
    void serverPathIsDerivedFromBundleAndUser()
    {
        QCOMPARE(SingleInstanceChannel::serverPathFor(QStringLiteral("/run/user/1000"),
                                                      QStringLiteral("app.pellora.desktop"), QStringLiteral("ann")),
                 QStringLiteral("/run/user/1000/app.pellora.desktop-ann.socket"));
        // A slash inside a part would add a directory level, so it becomes an underscore, as does
        // a space. Dots and hyphens stay: "../x y" turns into ".._x_y".
        QCOMPARE(SingleInstanceChannel::serverPathFor(QStringLiteral("/r"), QStringLiteral("a/b"),
                                                      QStringLiteral("../x y")),
                 QStringLiteral("/r/a_b-.._x_y.socket"));
        // The directory and user differ between machines, so only the ending can be compared.
        QVERIFY(SingleInstanceChannel::defaultServerPath().endsWith(u".socket"));
    }

    void launchUrlIsThePelloraArgument()
    {
        QCOMPARE(SingleInstanceChannel::launchURL({QStringLiteral("pellora"), kCallback}), std::optional(QUrl(kCallback)));
        // Other arguments are passed over and the scheme matches in any case. Both sides go
        // through QUrl, which lowercases the scheme, so the spelling does not affect the
        // comparison.
        QCOMPARE(SingleInstanceChannel::launchURL({QStringLiteral("pellora"), QStringLiteral("--x"), QStringLiteral("PELLORA://auth/x")}),
                 std::optional(QUrl(QStringLiteral("PELLORA://auth/x"))));
        QCOMPARE(SingleInstanceChannel::launchURL({QStringLiteral("pellora")}), std::nullopt);
        QCOMPARE(SingleInstanceChannel::launchURL({QStringLiteral("pellora:")}), std::nullopt); // the program itself
    }

    void forwardableShapes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("forwardable");
        QTest::newRow("callback") << kCallback << true;
        QTest::newRow("google return") << QStringLiteral("pellora://auth/google?token=x&state=y") << true;
        // QUrl lowercases scheme and host while parsing, so capitals in either make no difference.
        QTest::newRow("capitals") << QStringLiteral("PELLORA://AUTH/callback") << true;
        QTest::newRow("https") << QStringLiteral("https://pellora.app/invite#token=x") << false;
        QTest::newRow("other host") << QStringLiteral("pellora://evil/callback") << false;
        // In this row and the next two the scheme and host are right, and the extra user, port or
        // fragment alone must be enough to refuse.
        QTest::newRow("user") << QStringLiteral("pellora://u@auth/callback") << false;
        QTest::newRow("port") << QStringLiteral("pellora://auth:1/callback") << false;
        QTest::newRow("fragment") << kCallback + QStringLiteral("#f") << false;
        // Differs from the accepted first row only by the added parameter of 5000 characters.
        QTest::newRow("too long") << kCallback + QStringLiteral("&pad=") + QString(5000, u'a') << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    }
    void forwardableShapes()
    {
        QFETCH(QString, url);
        QFETCH(bool, forwardable);
        QCOMPARE(SingleInstanceChannel::isForwardable(QUrl(url)), forwardable);
    }

    void firstLaunchListensInAPrivateSocket()
    {
        const QString path = uniquePath();
        SingleInstanceChannel first(path);
        // Having an address to forward changes nothing when nobody listens: the launch becomes
        // primary itself.
        QCOMPARE(first.forwardOrListen(QUrl(kCallback), 500ms), SingleInstanceChannel::Role::primary);
        QVERIFY(first.isListening());
        const QFileInfo socket(path);
        QVERIFY(socket.exists());
        // Masks out the owner's bits and expects nothing to remain, so no group or other user may
        // read or write the socket.
        QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    void secondLaunchForwardsItsAddressAndTheFirstReceivesIt()
    {
        const QString path = uniquePath();
        SingleInstanceChannel first(path);
        QCOMPARE(first.forwardOrListen(std::nullopt, 500ms), SingleInstanceChannel::Role::primary);
        // The spies are attached before the first later launch, so no signal can be missed.
        QSignalSpy urls(&first, &SingleInstanceChannel::urlReceived);
        QSignalSpy activations(&first, &SingleInstanceChannel::activationRequested);

        QCOMPARE(launchAgain(path, QUrl(kCallback)), SingleInstanceChannel::Role::forwarded);
        // The role may be back before the signal has been emitted, so this keeps events running
        // until it has.
        QTRY_COMPARE(urls.size(), 1);
        QCOMPARE(urls.first().first().toUrl(), QUrl(kCallback));
        QCOMPARE(activations.size(), 0);

        QCOMPARE(launchAgain(path, std::nullopt), SingleInstanceChannel::Role::forwarded);
        QTRY_COMPARE(activations.size(), 1);
        // An address that is no sign-in callback only brings the window forward.
        QCOMPARE(launchAgain(path, QUrl(QStringLiteral("pellora://evil/x"))), SingleInstanceChannel::Role::forwarded);
        QTRY_COMPARE(activations.size(), 2);
        QCOMPARE(urls.size(), 1);
    }

    void serverRefusesWhatIsNoCallback_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("other scheme") << QByteArray("https://pellora.app/\n") << QByteArray("refused\n");
        QTest::newRow("other host") << QByteArray("pellora://evil/callback\n") << QByteArray("refused\n");
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a url\n") << QByteArray("refused\n");
        // Scheme and host are valid and the line is terminated, which leaves the length as the
        // reason for refusal.
        QTest::newRow("oversized") << QByteArray("pellora://auth/callback?x=") + QByteArray(8000, 'a') + '\n'
                                   << QByteArray("refused\n");
        QTest::newRow("callback") << kCallback.toUtf8() + '\n' << QByteArray("ok\n");
    }
    void serverRefusesWhatIsNoCallback()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, answer);
        const QString path = uniquePath();
        SingleInstanceChannel first(path);
        QCOMPARE(first.forwardOrListen(std::nullopt, 500ms), SingleInstanceChannel::Role::primary);
        QSignalSpy urls(&first, &SingleInstanceChannel::urlReceived);
        QSignalSpy activations(&first, &SingleInstanceChannel::activationRequested);
        QCOMPARE(sendRaw(path, bytes), answer);
        // Gives a signal still queued behind the answer its chance, so that the zero counts below
        // mean something.
        QCoreApplication::processEvents();
        QCOMPARE(urls.size(), answer == "ok\n" ? 1 : 0);
        // A refused line does not even raise the window, and an accepted address is reported as an
        // address only, not as an activation too.
        QCOMPARE(activations.size(), 0);
    }

    void staleSocketFileOfACrashedInstanceIsReplaced()
    {
        const QString path = uniquePath();
        {
            // An ordinary empty file stands in for the leftover: the path exists, but nobody
            // answers on it.
            QFile stale(path);
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        SingleInstanceChannel first(path);
        QCOMPARE(first.forwardOrListen(std::nullopt, 500ms), SingleInstanceChannel::Role::primary);
        QSignalSpy activations(&first, &SingleInstanceChannel::activationRequested);
        // Becoming primary is not enough; a later launch must also reach the new socket through
        // the same path.
        QCOMPARE(launchAgain(path, std::nullopt), SingleInstanceChannel::Role::forwarded);
        QTRY_COMPARE(activations.size(), 1);
    }

    void afterTheRunningInstanceQuitsTheNextLaunchListens()
    {
        const QString path = uniquePath();
        {
            // The inner scope destroys the channel, which has to give up its socket for the next
            // launch to take over.
            SingleInstanceChannel first(path);
            QCOMPARE(first.forwardOrListen(std::nullopt, 500ms), SingleInstanceChannel::Role::primary);
        }
        QCOMPARE(launchAgain(path, QUrl(kCallback)), SingleInstanceChannel::Role::primary);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
