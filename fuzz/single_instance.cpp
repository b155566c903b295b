// The single-instance channel's messages, sent over its real local socket to a listening
// channel. Beyond not crashing: the answer is "ok" exactly for an empty first line (an
// activation) or a forwardable sign-in address, which is then handed on as it was read;
// and what a second launch would send for that address is accepted again unchanged.
#include "auth/SingleInstanceChannel.h"
#include "fuzz/FuzzInput.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTimer>

namespace {

SingleInstanceChannel *channel = nullptr;
QList<QUrl> receivedUrls;
int activations = 0;

void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

// Sends `message` and returns the channel's answer once it closes the connection.
QByteArray exchange(const QByteArray &message)
{
    QLocalSocket client;
    QByteArray answer;
    QEventLoop loop;
    QObject::connect(&client, &QLocalSocket::readyRead, &loop, [&] { answer += client.readAll(); });
    QObject::connect(&client, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    // A channel that neither answers nor closes within the guard has hung.
    QTimer::singleShot(5000, &loop, [] { std::abort(); });
    QObject::connect(&client, &QLocalSocket::connected, &loop, [&] { client.write(message); });
    client.connectToServer(channel->serverPath());
    loop.exec();
    answer += client.readAll();
    // The channel's side of the connection goes with deleteLater; end it now, not at exit.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return answer;
}

void checkResend(const QUrl &url)
{
    const QByteArray sent = url.toEncoded();
    FuzzInput::check(sent.size() < SingleInstanceChannel::maximumMessageBytes && !sent.contains('\n'));
    const QUrl again = QUrl::fromEncoded(sent, QUrl::StrictMode);
    FuzzInput::check(SingleInstanceChannel::isForwardable(again) && again == url);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler(quietMessages);
    static QTemporaryDir directory;
    channel = new SingleInstanceChannel(directory.filePath(QStringLiteral("fuzz.socket")));
    FuzzInput::check(channel->forwardOrListen(std::nullopt) == SingleInstanceChannel::Role::primary);
    QObject::connect(channel, &SingleInstanceChannel::urlReceived, [](const QUrl &url) { receivedUrls.append(url); });
    QObject::connect(channel, &SingleInstanceChannel::activationRequested, [] { ++activations; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray message = FuzzInput::bytes(data, size);
    // A short message without a line end would wait for the rest until the read timeout.
    if (!message.contains('\n') && message.size() < SingleInstanceChannel::maximumMessageBytes)
        message += '\n';
    receivedUrls.clear();
    activations = 0;
    const QByteArray answer = exchange(message);

    const qsizetype newline = message.left(SingleInstanceChannel::maximumMessageBytes).indexOf('\n');
    if (newline < 0) {
        FuzzInput::check(answer == "refused\n" && receivedUrls.isEmpty() && activations == 0);
        return 0;
    }
    const QByteArray line = message.left(newline);
    const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
    const bool activation = line.isEmpty();
    const bool forwardable = !activation && SingleInstanceChannel::isForwardable(url);
    FuzzInput::check(answer == ((activation || forwardable) ? "ok\n" : "refused\n"));
    FuzzInput::check(activations == (activation ? 1 : 0));
    FuzzInput::check(receivedUrls == (forwardable ? QList<QUrl>{url} : QList<QUrl>{}));
    if (forwardable)
        checkResend(url);
    return 0;
}
