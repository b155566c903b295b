/*
 * Checks that a real call is possible, launches the peer script and learns its port from the first
 * line it prints. Callers read the port after a successful start, or the reason after any other
 * outcome; destruction ends the process.
 */
#pragma once

#include "voice/GStreamerVoiceTransport.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

// The scripted aiortc peer of tools/voice-peer, run on a free loopback port for the tests
// that make real calls. `start` says whether the tests can run: the peer is up, the
// machine lacks what a call needs (skip, with the reason), or the peer failed to start.
class LoopbackVoicePeer
{
public:
    enum class Start { Running, Unavailable, Failed };

    explicit LoopbackVoicePeer(QString script, QString python = QStringLiteral("/usr/bin/python3"))
        : m_script(std::move(script)), m_python(std::move(python))
    {
    }
    ~LoopbackVoicePeer() { stop(); }

    Start start()
    {
        if (!GStreamerVoiceTransport::isUsable())
            return fail(Start::Unavailable, QStringLiteral("GStreamer's webrtcbin, Opus or nice plugins are missing "
                                                           "(scripts/install-deps.sh installs them)"));
        QProcess probe;
        probe.start(m_python, {QStringLiteral("-c"), QStringLiteral("import aiortc, aiohttp, numpy, av")});
        // An interpreter that cannot be launched also fails this wait, so it counts as
        // unavailable, not failed.
        if (!probe.waitForFinished(20000) || probe.exitCode() != 0)
            return fail(Start::Unavailable, QStringLiteral("python3-aiortc is not installed "
                                                           "(scripts/install-deps.sh installs it)"));
        // Errors go to the test's own output, leaving standard output for the READY line.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Port 0 leaves the choice to the peer, which reports the number it took.
        m_process.start(m_python, {m_script, QStringLiteral("--port"), QStringLiteral("0")});
        if (!m_process.waitForStarted(5000))
            return fail(Start::Failed, QStringLiteral("the peer did not start"));
        const QDeadlineTimer deadline(20000);
        // Waits for a whole line, since output may arrive in pieces.
        while (!m_process.canReadLine() && !deadline.hasExpired())
            m_process.waitForReadyRead(int(deadline.remainingTime()));
        const QByteArray line = m_process.readLine().trimmed();
        // After a timeout the line is empty and fails here; the process runs on until stop().
        if (!line.startsWith("READY "))
            return fail(Start::Failed, QStringLiteral("the peer said \"%1\", not READY").arg(QString::fromUtf8(line)));
        // Skips the six characters of "READY ", so "READY 40123" gives 40123.
        m_port = quint16(line.mid(6).toUInt());
        return Start::Running;
    }

    void stop()
    {
        // Makes a second call harmless, as when the destructor follows an explicit stop().
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }

    // Zero until start() has read the READY line.
    quint16 port() const { return m_port; }
    const QString &reason() const { return m_reason; }

private:
    Start fail(Start kind, QString reason)
    {
        m_reason = std::move(reason);
        return kind;
    }

    QString m_script;
    QString m_python;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_reason;
};
