#pragma once

#include "FakeReply.h"
#include "RecordedRequest.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class FakeBackend;
class QTcpSocket;

// One accepted connection of the fake backend (internal). Reads HTTP/1.1 requests one
// after the other (keep-alive), hands each complete request to the backend and writes
// the scripted reply with its delays, chunks and drops. Everything runs on the owning
// thread's event loop; delays are timers, never sleeps. While a reply is being written,
// further input is buffered and processed after it.
class HttpConnection : public QObject
{
    Q_OBJECT
public:
    HttpConnection(QTcpSocket *socket, int id, FakeBackend *backend);
    ~HttpConnection() override;

    int id() const { return m_id; }
    bool isClosed() const { return m_closed; }

    // Called by the backend when a gate opens: a reply held on it goes on.
    void gateReleased(const QString &gate);
    // The gate this connection's reply waits on, or a null string.
    QString heldOnGate() const;

    // Closes at once, without flushing, and stops every timer.
    void abortNow();

signals:
    void closed(HttpConnection *connection);

private:
    enum class Stage { Idle, Held, HeaderDelay, Body, KeepOpen, Closing };

    void onReadyRead();
    void processInput();
    // Parses one complete request from the front of m_buffer. Returns 1 when one was
    // taken (in `request`), 0 when more input is needed, -1 on malformed input.
    int parseRequest(RecordedRequest &request);

    void startReply(const FakeReply &reply, bool headRequest, bool closeAfter);
    void afterGate();
    void sendHeaders();
    bool replyWillDrop() const;
    int delayForDroppingReply(int delayMs) const;
    void sendNextPart();
    void writePart();
    void endBody();
    void finishReply();
    void dropConnection();
    void closeGracefully();
    void markClosed();
    void after(int delayMs, std::function<void()> step);

    QTcpSocket *m_socket;
    int m_id;
    QPointer<FakeBackend> m_backend;

    QByteArray m_buffer;
    bool m_continueSent = false;
    int m_requestsOnConnection = 0;

    // The reply in progress.
    Stage m_stage = Stage::Idle;
    FakeReply m_reply;
    int m_requestIndex = -1;
    bool m_headRequest = false;
    bool m_closeAfter = false;
    bool m_bodyAllowed = true;
    bool m_chunked = false;
    int m_partIndex = 0;
    qint64 m_bodyBytesSent = 0;
    bool m_chunkOpen = false; // a chunk was announced and only part of it written
    QElapsedTimer m_headersSent;

    QTimer m_timer;
    std::function<void()> m_timerStep;
    bool m_closed = false;
};
