/*
 * Decides at launch whether this process serves the local socket or passes its request to the one
 * that does. handOver() tries to forward under a lock file and, when nobody answers, keeps the
 * lock for listenAsPrimary(), which opens the server and only then lets go. On the serving side
 * acceptConnections() hands each client to readMessage(), which replies through answer() and emits
 * one of the two signals. The client side uses blocking waits, while the server side depends on
 * signals and a timer, and so on a running event loop.
 */
#include "auth/SingleInstanceChannel.h"

#include "core/ApplicationInfo.h"
#include "core/Logging.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace {

// How long a connected client may take to send its line before it is dropped.
constexpr int kClientReadTimeoutMs = 2000;

QString currentUserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("LOGNAME");
    return name.isEmpty() ? QStringLiteral("user") : name;
}

// Replaces each other character with an underscore, slashes included, so a name cannot add a
// directory to the path: "a/b" becomes "a_b".
QString safeName(QString text)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    return text.replace(unsafe, QStringLiteral("_"));
}

} // namespace

SingleInstanceChannel::SingleInstanceChannel(QString serverPath, QObject *parent)
    : QObject(parent), m_serverPath(std::move(serverPath))
{}

SingleInstanceChannel::~SingleInstanceChannel()
{
    if (m_server)
        m_server->close();
}

QString SingleInstanceChannel::serverPathFor(const QString &runtimeDirectory, const QString &bundleId,
                                             const QString &userName)
{
    return QDir(runtimeDirectory).filePath(safeName(bundleId) + u'-' + safeName(userName) + QStringLiteral(".socket"));
}

QString SingleInstanceChannel::defaultServerPath()
{
    // The runtime directory is private to the user (Qt checks it is mode 0700).
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // The temporary directory may be shared between users; the user name in the file name then
    // keeps their sockets apart.
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    return serverPathFor(runtime, ApplicationInfo::bundleIdentifier(), currentUserName());
}

std::optional<QUrl> SingleInstanceChannel::launchURL(const QStringList &arguments)
{
    // Argument 0 is the program itself. A malformed address is still returned, as an invalid QUrl,
    // which isForwardable() turns down.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(u"pellora:", Qt::CaseInsensitive))
            return QUrl(arguments.at(i), QUrl::StrictMode);
    }
    return std::nullopt;
}

bool SingleInstanceChannel::isForwardable(const QUrl &url)
{
    if (!url.isValid() || url.scheme().toLower() != u"pellora" || url.host().toLower() != u"auth")
        return false;
    const QString authority = url.authority(QUrl::FullyEncoded);
    if (authority.contains(u'@') || authority.contains(u':') || url.hasFragment())
        return false;
    // Strictly less, to leave room for the newline: at most 4095 bytes of address.
    return url.toEncoded().size() < maximumMessageBytes;
}

SingleInstanceChannel::Role SingleInstanceChannel::forwardOrListen(const std::optional<QUrl> &url,
                                                                   std::chrono::milliseconds timeout)
{
    const Role role = handOver(url, timeout);
    return role == Role::primary ? listenAsPrimary() : role;
}

SingleInstanceChannel::Role SingleInstanceChannel::handOver(const std::optional<QUrl> &url,
                                                            std::chrono::milliseconds timeout)
{
    // An address that may not be forwarded is reduced to the empty line, so the running instance
    // still comes forward.
    const QByteArray message = (url && isForwardable(*url) ? url->toEncoded() : QByteArray()) + '\n';

    // Two launches at once must not both decide to listen, nor remove each other's
    // socket: the check and the listen happen under a lock file next to the socket.
    auto lock = std::make_unique<QLockFile>(m_serverPath + QStringLiteral(".lock"));
    // Another launch may hold the lock because it is about to listen, so one attempt to reach it
    // is made before giving up. The timeout bounds each wait separately, so the whole call can
    // take longer.
    if (!lock->tryLock(int(timeout.count())))
        return forward(message, timeout).value_or(Role::unavailable);

    if (auto forwarded = forward(message, timeout))
        return *forwarded;
    // Moving the lock into the member keeps it held after the return; on the forwarded path above
    // it is released with the local variable.
    m_listenLock = std::move(lock);
    return Role::primary;
}

SingleInstanceChannel::Role SingleInstanceChannel::listenAsPrimary()
{
    // Without the lock from handOver() another launch could be listening already, and listen()
    // would remove its socket. A second call also ends here, as the first one gives the lock up.
    if (!m_listenLock)
        return Role::unavailable;
    const bool listening = listen();
    // Released only after listen(): a launch waiting for the lock then finds a server to connect
    // to.
    m_listenLock.reset();
    return listening ? Role::primary : Role::unavailable;
}

// An empty result means that no connection was made. Once connected, the result is `forwarded`
// even if the reply is a refusal or never comes.
std::optional<SingleInstanceChannel::Role> SingleInstanceChannel::forward(const QByteArray &message,
                                                                          std::chrono::milliseconds timeout)
{
    QLocalSocket socket;
    socket.connectToServer(m_serverPath);
    if (!socket.waitForConnected(int(timeout.count())))
        return std::nullopt; // nobody listens
    // From here on an instance is known to run: never fall back to listening in its place.
    socket.write(message);
    socket.waitForBytesWritten(int(timeout.count()));
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(int(timeout.count())))
        reply += socket.read(64);
    if (!reply.startsWith("ok"))
        qCWarning(lcApp) << "The running instance did not take the forwarded request";
    socket.disconnectFromServer();
    // Another instance answered the connection: it runs, so this launch ends either way.
    return Role::forwarded;
}

bool SingleInstanceChannel::listen()
{
    // A socket left behind by a crashed instance would block listen(); nobody answered it.
    QLocalServer::removeServer(m_serverPath);
    m_server = new QLocalServer(this);
    // Must be set before listen() to take effect; it limits the socket to the current user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverPath)) {
        qCWarning(lcApp) << "Single-instance channel unavailable:" << m_server->errorString();
        // Clears the pointer as well, so isListening() and the destructor see no server.
        delete std::exchange(m_server, nullptr);
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceChannel::acceptConnections);
    return true;
}

bool SingleInstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstanceChannel::acceptConnections()
{
    // Takes all pending connections, as several may be waiting by the time the signal is handled.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        // With the socket as context, the timer does nothing once the socket is deleted.
        QTimer::singleShot(kClientReadTimeoutMs, socket, [socket] { socket->abort(); });
        // Data that came before readyRead was connected would raise no signal here, so it is read
        // at once.
        if (socket->bytesAvailable() > 0)
            readMessage(socket);
    }
}

void SingleInstanceChannel::readMessage(QLocalSocket *socket)
{
    if (socket->property("answered").toBool())
        return;
    const qsizetype newline = socket->peek(maximumMessageBytes).indexOf('\n');
    if (newline < 0) {
        if (socket->bytesAvailable() >= maximumMessageBytes)
            answer(socket, false); // too long to be one of our addresses
        return;
    }
    const QByteArray line = socket->read(newline + 1).chopped(1);
    if (line.isEmpty()) {
        answer(socket, true);
        emit activationRequested();
        return;
    }
    const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
    // Checked again on this side, because a client need not be this program.
    const bool accepted = isForwardable(url);
    // The reply goes out before the signal, so the client does not wait for whatever the receivers
    // do.
    answer(socket, accepted);
    if (accepted)
        emit urlReceived(url);
    else
        qCWarning(lcApp) << "Refused a forwarded address that is not a sign-in callback";
}

void SingleInstanceChannel::answer(QLocalSocket *socket, bool accepted)
{
    // Marks the socket so that later data from the same client is ignored: one request per
    // connection.
    socket->setProperty("answered", true);
    socket->write(accepted ? "ok\n" : "refused\n");
    socket->flush();
    socket->disconnectFromServer();
}
