/*
 * Starts a Python script as a child process, reads the port it reports, and keeps the resulting
 * URL in one process-wide variable that other code can read through a reference.
 */
#include "SampleVoicePeer.h"

#include <QFileInfo>
#include <QProcess>

namespace SampleVoicePeer {

std::optional<QUrl> &address()
{
    static std::optional<QUrl> current;
    return current;
}

std::optional<QUrl> start(QObject *parent)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    const QString script = QStringLiteral(PELLORA_VOICE_PEER_SCRIPT);
    if (!QFileInfo::exists(python) || !QFileInfo::exists(script))
        return std::nullopt;
    auto *peer = new QProcess(parent);
    peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer->start(python, {script, QStringLiteral("--port"), QStringLiteral("0")});
    if (!peer->waitForStarted(5000)) {
        delete peer;
        return std::nullopt;
    }
    // Output may arrive in pieces, so this waits until a whole line is there, the process ends, or
    // 15 seconds pass without data.
    while (!peer->canReadLine() && peer->state() == QProcess::Running)
        if (!peer->waitForReadyRead(15000))
            break;
    const QByteArray line = peer->readLine().trimmed();
    if (!line.startsWith("READY ")) {
        peer->kill();
        peer->waitForFinished(1000);
        delete peer;
        return std::nullopt;
    }
    // The script picks its port and reports it: "READY 40123" gives port 40123 from position 6.
    address() = QUrl(QStringLiteral("http://127.0.0.1:%1/v1/realtime").arg(QString::fromLatin1(line.mid(6))));
    // The destroyed signal comes before a QObject deletes its children, so the peer still exists
    // when this runs.
    QObject::connect(parent, &QObject::destroyed, peer, [peer] { peer->terminate(); });
    return address();
}

} // namespace SampleVoicePeer
