#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// Keeps the application to one running instance per user. The first launch listens on a
// local socket in the user's runtime directory; a later launch (a "pellora://" address
// opened by the browser, or the user starting the app again) connects, hands over its
// address, or just asks to be brought forward, and exits.
//
// The channel carries only "pellora://auth…" addresses of bounded size: anything else a
// client sends is refused and the connection closed.
//
// Wire form: the client sends one line, the address in its encoded form or an empty line
// for "bring the window forward"; the server answers "ok" or "refused" on one line.
class SingleInstanceChannel : public QObject
{
    Q_OBJECT
public:
    enum class Role {
        primary,     // this process listens; it is the running instance
        forwarded,   // another instance runs and got the request; this process should exit
        unavailable, // neither listening nor forwarding worked; run without the channel
    };

    // Longest line the server reads, newline included.
    static constexpr qsizetype maximumMessageBytes = 4096;

    explicit SingleInstanceChannel(QString serverPath = defaultServerPath(), QObject *parent = nullptr);
    ~SingleInstanceChannel() override;

    // <runtime dir>/<bundle id>-<user>.socket, the user name reduced to safe characters.
    static QString defaultServerPath();
    static QString serverPathFor(const QString &runtimeDirectory, const QString &bundleId, const QString &userName);

    // The first argument that is a "pellora:" address, as the desktop entry passes it.
    static std::optional<QUrl> launchURL(const QStringList &arguments);

    // True for "pellora://auth…" addresses without user, password, port or fragment that
    // fit in one message.
    static bool isForwardable(const QUrl &url);

    // Forwards `url` (or a plain activation when there is none or it is not forwardable) to
    // the running instance, or becomes the running instance. A primary keeps `url` itself.
    Role forwardOrListen(const std::optional<QUrl> &url,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    // The same in two halves, for a start that hands over before it makes its application
    // object (listening needs one): handOver() forwards, or says `primary` and holds the
    // right to listen, which no other launch can then take, until listenAsPrimary() listens.
    Role handOver(const std::optional<QUrl> &url,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    Role listenAsPrimary();

    bool isListening() const;
    QString serverPath() const { return m_serverPath; }

signals:
    // A forwarded address, already checked with isForwardable.
    void urlReceived(const QUrl &url);
    // A second launch without an address: bring the main window forward.
    void activationRequested();

private:
    std::optional<Role> forward(const QByteArray &message, std::chrono::milliseconds timeout);
    bool listen();
    void acceptConnections();
    void readMessage(QLocalSocket *socket);
    void answer(QLocalSocket *socket, bool accepted);

    QString m_serverPath;
    QLocalServer *m_server = nullptr;
    // Held from handOver() to listenAsPrimary().
    std::unique_ptr<QLockFile> m_listenLock;
};
