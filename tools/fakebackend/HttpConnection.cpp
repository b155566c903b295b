/*
 * Serves one accepted TCP connection: it buffers input, parses one request at a time, asks the
 * backend for a reply and plays that reply back with its scripted gate, delays, parts and cuts. A
 * stage variable drives everything: a request is parsed only in Idle, and a reply moves through
 * Held, HeaderDelay and Body, then back to Idle or on to KeepOpen or Closing. Waiting is done with
 * a single timer and one stored step, so nothing blocks. Calls into the backend can run test code
 * that closes or destroys the connection, so the code checks for that before it goes on.
 */
#include "HttpConnection.h"

#include "FakeBackend.h"

#include <QTcpSocket>
#include <QUrl>

namespace {

// Request heads larger than this are refused (431) instead of buffered forever.
constexpr qsizetype maxHeadSize = 1024 * 1024;

// A reply that will be dropped keeps its body this long behind its headers (see
// delayForDroppingReply()).
constexpr int droppingReplyGapMs = 25;

// Compares whole comma-separated items without regard to case: "keep-alive, Close" contains
// "close", but "closed" does not.
bool containsToken(const QByteArray &headerValue, QByteArrayView token)
{
    const QList<QByteArray> items = headerValue.split(',');
    for (const QByteArray &item : items) {
        if (QByteArrayView(item.trimmed()).compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// HTTP gives these statuses no body, so a client would read any bytes sent after their headers as
// the start of the next response.
bool isBodyless(int status)
{
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, int id, FakeBackend *backend)
    : QObject(backend)
    , m_socket(socket)
    , m_id(id)
    , m_backend(backend)
{
    m_socket->setParent(this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The step is moved out before it runs because it may call after() itself, and clearing
        // the member afterwards would lose the new step.
        auto step = std::move(m_timerStep);
        m_timerStep = nullptr;
        if (step && !m_closed)
            step();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &HttpConnection::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &HttpConnection::markClosed);
    // Input that arrived together with the connection.
    QMetaObject::invokeMethod(this, &HttpConnection::onReadyRead, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection() = default;

QString HttpConnection::heldOnGate() const
{
    return m_stage == Stage::Held ? m_reply.gate : QString();
}

// Only a reply held on this very gate moves on; in any other stage the call does nothing.
void HttpConnection::gateReleased(const QString &gate)
{
    if (m_stage == Stage::Held && !m_closed && m_reply.gate == gate)
        afterGate();
}

void HttpConnection::abortNow()
{
    m_timer.stop();
    m_timerStep = nullptr;
    // Aborting a connected socket emits disconnected(), which already runs markClosed(). The call
    // below covers a socket that was no longer connected, and m_closed keeps closed() from being
    // emitted twice.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
    markClosed();
}

void HttpConnection::markClosed()
{
    if (m_closed)
        return;
    m_closed = true;
    m_timer.stop();
    m_timerStep = nullptr;
    emit closed(this);
}

// Without a delay the step runs at once, inside this call, so the connection may have changed or
// closed when it returns. There is room for one pending step: a second delayed call replaces the
// first.
void HttpConnection::after(int delayMs, std::function<void()> step)
{
    if (delayMs <= 0) {
        step();
        return;
    }
    m_timerStep = std::move(step);
    m_timer.start(delayMs);
}

void HttpConnection::onReadyRead()
{
    if (m_closed)
        return;
    // Input is taken off the socket in every stage, but while a reply is in progress it only waits
    // in the buffer.
    m_buffer.append(m_socket->readAll());
    if (m_stage == Stage::Idle)
        processInput();
}

void HttpConnection::processInput()
{
    // A reply without delays can be finished when startReply() returns, leaving the stage at Idle,
    // so the loop goes on with the next buffered request. A delayed reply ends the loop, and
    // finishReply() resumes the input later.
    while (!m_closed && m_stage == Stage::Idle && !m_buffer.isEmpty()) {
        RecordedRequest request;
        const int parsed = parseRequest(request);
        if (parsed == 0)
            return;
        if (parsed < 0) {
            // Measured before the buffer is cleared. The rest of the input is discarded because
            // after a malformed request there is no telling where the next one starts, and the
            // refusal closes the connection.
            const bool tooLarge = m_buffer.size() > maxHeadSize;
            m_buffer.clear();
            const FakeReply refusal = FakeReply::text(tooLarge ? 431 : 400,
                                                      QStringLiteral("Malformed request\n"));
            startReply(refusal, false, true);
            return;
        }

        request.connectionId = m_id;
        // Zero marks the first request on this connection; a higher number means the connection
        // was reused.
        request.indexOnConnection = m_requestsOnConnection++;
        m_continueSent = false;

        // HTTP/1.1 connections stay open unless the client sends "close", HTTP/1.0 ones close
        // unless it sends "keep-alive".
        bool closeAfter = containsToken(request.header("Connection"), "close");
        if (request.httpVersion == "HTTP/1.0" && !containsToken(request.header("Connection"), "keep-alive"))
            closeAfter = true;

        if (!m_backend)
            return;
        // Slots connected to requestReceived() run during dispatch and may stop the backend or
        // delete this object.
        QPointer<HttpConnection> self(this);
        const FakeReply reply = m_backend->dispatch(request);
        if (!self || m_closed)
            return;
        m_requestIndex = request.index;
        startReply(reply, request.method == u"HEAD", closeAfter);
    }
}

// Returns 1 for a complete request, 0 when more input is needed and -1 when it is malformed or its
// head is too large. An incomplete request stays in the buffer and is parsed again from its start
// when more data arrives, so the caller passes a fresh request each time.
int HttpConnection::parseRequest(RecordedRequest &request)
{
    // Tolerate empty lines between requests (RFC 9112, 2.2).
    qsizetype skip = 0;
    while (skip < m_buffer.size() && (m_buffer.at(skip) == '\r' || m_buffer.at(skip) == '\n'))
        ++skip;
    if (skip > 0)
        m_buffer.remove(0, skip);
    if (m_buffer.isEmpty())
        return 0;

    const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return m_buffer.size() > maxHeadSize ? -1 : 0;

    QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    // Exactly three fields are accepted: "GET /a b HTTP/1.1" splits into four and is refused, as a
    // space in the target has to be percent-encoded.
    if (requestLine.size() != 3 || requestLine.at(0).isEmpty() || requestLine.at(1).isEmpty()
        || !requestLine.at(2).startsWith("HTTP/"))
        return -1;

    request.method = QString::fromLatin1(requestLine.at(0));
    request.target = requestLine.at(1);
    request.httpVersion = requestLine.at(2);
    for (const QByteArray &line : std::as_const(lines)) {
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon as well as one with an empty name.
        if (colon <= 0)
            return -1;
        request.headers.append(RecordedRequest::Header{line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    // Body: chunked, Content-Length, or none.
    qsizetype pos = headEnd + 4;
    qsizetype end = pos;
    // Chunked framing takes precedence when a Content-Length is present too.
    const bool chunked = containsToken(request.header("Transfer-Encoding"), "chunked");
    bool complete = true;
    if (chunked) {
        request.chunkedBody = true;
        // For "4\r\nWiki\r\n0\r\n\r\n", counted from the body start: the size line ends at 1, the
        // data starts at 3 and pos moves to 9. The zero size then puts pos at 12, where the empty
        // line follows, so end is 14.
        for (;;) {
            const qsizetype lineEnd = m_buffer.indexOf("\r\n", pos);
            if (lineEnd < 0) {
                complete = false;
                break;
            }
            QByteArray sizeText = m_buffer.mid(pos, lineEnd - pos);
            // A chunk size may carry extensions after a semicolon: "5;name=value" counts as 5.
            const qsizetype semicolon = sizeText.indexOf(';');
            if (semicolon >= 0)
                sizeText.truncate(semicolon);
            bool ok = false;
            const qint64 size = sizeText.trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0)
                return -1;
            pos = lineEnd + 2;
            if (size == 0) {
                // Trailer section: header lines, then an empty line.
                if (m_buffer.size() >= pos + 2 && m_buffer.mid(pos, 2) == "\r\n") {
                    end = pos + 2;
                } else {
                    const qsizetype trailerEnd = m_buffer.indexOf("\r\n\r\n", pos);
                    if (trailerEnd < 0)
                        complete = false;
                    else
                        end = trailerEnd + 4;
                }
                break;
            }
            // The 2 extra bytes are the CRLF that closes each chunk; waiting for them lets the
            // check below tell a wrong ending from a late one.
            if (m_buffer.size() < pos + size + 2) {
                complete = false;
                break;
            }
            request.body.append(m_buffer.mid(pos, size));
            if (m_buffer.mid(pos + size, 2) != "\r\n")
                return -1;
            pos += size + 2;
        }
    } else if (request.hasHeader("Content-Length")) {
        bool ok = false;
        const qint64 length = request.header("Content-Length").trimmed().toLongLong(&ok);
        if (!ok || length < 0)
            return -1;
        if (m_buffer.size() < pos + length) {
            complete = false;
        } else {
            request.body = m_buffer.mid(pos, length);
            end = pos + length;
        }
    }

    if (!complete) {
        // The client may be holding its body back until it gets this interim answer. It is sent
        // once per request, although the request is parsed again with each arrival, and not at all
        // when the body came along with the head.
        if (!m_continueSent && containsToken(request.header("Expect"), "100-continue")) {
            m_continueSent = true;
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
        return 0;
    }
    // Removes exactly this request; bytes behind it belong to the next one.
    m_buffer.remove(0, end);

    // Request target: origin-form "/path?query", or absolute-form "http://host/path?query".
    QByteArray target = request.target;
    if (target.startsWith("http://") || target.startsWith("https://")) {
        const qsizetype hostStart = target.indexOf("://") + 3;
        const qsizetype pathStart = target.indexOf('/', hostStart);
        target = pathStart < 0 ? QByteArray("/") : target.mid(pathStart);
    }
    const qsizetype question = target.indexOf('?');
    // Keeps "/a?" apart from "/a": both have an empty query, but only the first has a question
    // mark.
    request.hasQuery = question >= 0;
    request.rawPath = request.hasQuery ? target.left(question) : target;
    request.rawQuery = request.hasQuery ? target.mid(question + 1) : QByteArray();
    // Decoded only after the split, so an encoded question mark (%3F) stays part of the path.
    request.path = QUrl::fromPercentEncoding(request.rawPath);
    request.query = QUrlQuery(QString::fromUtf8(request.rawQuery));
    return 1;
}

void HttpConnection::startReply(const FakeReply &reply, bool headRequest, bool closeAfter)
{
    m_reply = reply;
    m_headRequest = headRequest;
    m_closeAfter = closeAfter || reply.closeConnection
        || containsToken(reply.header("Connection"), "close");
    m_partIndex = 0;
    m_bodyBytesSent = 0;
    m_chunkOpen = false;
    // A closed gate parks the reply here without a timer, until gateReleased() or the end of the
    // connection.
    if (!reply.gate.isEmpty() && !(m_backend && m_backend->isGateOpen(reply.gate))) {
        m_stage = Stage::Held;
        return;
    }
    afterGate();
}

void HttpConnection::afterGate()
{
    m_stage = Stage::HeaderDelay;
    // The header delay starts when the gate opens: a reply with a delay of 50 sends its headers 50
    // ms after the release, not after the request.
    after(m_reply.headerDelayMs, [this] { sendHeaders(); });
}

void HttpConnection::sendHeaders()
{
    if (m_reply.dropBeforeHeaders) {
        dropConnection();
        return;
    }

    // The body is left out for HEAD too, but the headers below still announce it: HEAD on a
    // 12-byte reply gets "Content-Length: 12" and no body.
    m_bodyAllowed = !m_headRequest && !isBodyless(m_reply.status);
    const bool explicitChunked = containsToken(m_reply.header("Transfer-Encoding"), "chunked");
    const bool explicitLength = m_reply.hasHeader("Content-Length");
    // An explicit Content-Length switches the chunked flag off, and the parts then go out as plain
    // bytes.
    m_chunked = explicitChunked || (m_reply.chunked && !explicitLength);

    QByteArray head = "HTTP/1.1 " + QByteArray::number(m_reply.status) + ' '
        + m_reply.reasonPhrase() + "\r\n";
    for (const FakeReply::Header &h : std::as_const(m_reply.headers))
        head += h.first + ": " + h.second + "\r\n";
    if (!isBodyless(m_reply.status) && !explicitChunked && !explicitLength) {
        if (m_chunked) {
            head += "Transfer-Encoding: chunked\r\n";
        } else {
            const qint64 length = m_reply.declaredContentLength.value_or(m_reply.body().size());
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
    }
    if (m_closeAfter && !m_reply.hasHeader("Connection"))
        head += "Connection: close\r\n";
    head += "\r\n";
    m_socket->write(head);
    // Starts the clock that delayForDroppingReply() reads.
    m_headersSent.start();

    m_stage = Stage::Body;
    // Skips the parts altogether, so drop points, keepOpen and part notifications have no effect
    // on a reply without a body.
    if (!m_bodyAllowed) {
        finishReply();
        return;
    }
    sendNextPart();
}

// Tells in advance whether the reply will be cut: by a drop point, or by announcing more than it
// has, such as a length of 100 for a 12-byte body.
bool HttpConnection::replyWillDrop() const
{
    return m_reply.dropAfterBodyBytes >= 0
        || (!m_chunked && m_reply.declaredContentLength
            && *m_reply.declaredContentLength > m_reply.body().size());
}

int HttpConnection::delayForDroppingReply(int delayMs) const
{
    // Qt's HTTP client (6.4) may take a body that is cut in the same burst as the reply
    // headers for a complete one: it can read past the data into the end of the stream
    // without reporting it. A reply that will be dropped therefore sends no body bytes
    // (and does not close) until a moment after its headers, and then closes right
    // behind its last bytes; cut that way, the client reliably reports
    // RemoteHostClosedError.
    if (!replyWillDrop())
        return delayMs;
    const qint64 sinceHeaders = m_headersSent.elapsed();
    // With no part delay and 5 ms since the headers this gives 20; after 40 ms the difference is
    // negative and the part goes out at once. A longer part delay is kept.
    return int(qMax<qint64>(delayMs, droppingReplyGapMs - sinceHeaders));
}

void HttpConnection::sendNextPart()
{
    // Tested before the parts, so a drop point of 0 closes without writing any of them.
    if (m_reply.dropAfterBodyBytes >= 0 && m_bodyBytesSent >= m_reply.dropAfterBodyBytes) {
        dropConnection();
        return;
    }
    if (m_partIndex >= m_reply.parts.size()) {
        endBody();
        return;
    }
    after(delayForDroppingReply(m_reply.parts.at(m_partIndex).delayMs), [this] { writePart(); });
}

void HttpConnection::writePart()
{
    // Advanced before anything else, so that dropConnection() finds the following part at
    // m_partIndex.
    const int partIndex = m_partIndex++;
    QByteArray data = m_reply.parts.at(partIndex).data;
    const qint64 fullSize = data.size();
    bool dropNow = false;
    if (m_reply.dropAfterBodyBytes >= 0) {
        // With a drop point of 8 and parts of 5 bytes each, the first part has an allowance of 8
        // and goes out whole; the second has 3, is cut to 3 bytes and ends the reply.
        const qint64 allowance = m_reply.dropAfterBodyBytes - m_bodyBytesSent;
        if (fullSize >= allowance) {
            data.truncate(allowance);
            dropNow = true;
        }
    }
    if (m_chunked) {
        // An empty part is only a pause: a zero-size chunk would end the body.
        if (fullSize > 0) {
            // The size line announces the full part even when its data was cut, so the client is
            // left waiting inside the chunk. The closing CRLF is then left out.
            m_chunkOpen = data.size() < fullSize;
            m_socket->write(QByteArray::number(fullSize, 16) + "\r\n" + data
                            + (m_chunkOpen ? "" : "\r\n"));
        }
    } else {
        m_socket->write(data);
    }
    m_bodyBytesSent += data.size();

    const int requestIndex = m_requestIndex;
    // A slot connected to replyPartSent() may close or delete this connection.
    QPointer<HttpConnection> self(this);
    if (m_backend)
        m_backend->notifyPartSent(requestIndex, partIndex);
    if (!self || m_closed)
        return;
    if (dropNow) {
        dropConnection();
        return;
    }
    sendNextPart();
}

void HttpConnection::endBody()
{
    const bool shortOfDeclared = !m_chunked && m_reply.declaredContentLength
        && *m_reply.declaredContentLength > m_bodyBytesSent;
    if (m_reply.dropAfterBodyBytes >= 0 || shortOfDeclared) {
        // The body ended before the drop point, or before the length it announced: close
        // here (keeping the connection would run the next request into the missing bytes).
        dropConnection();
        return;
    }
    // The final chunk is not sent and replyFinished() is not emitted; the stage stays KeepOpen
    // until the connection goes.
    if (m_reply.keepOpen) {
        m_stage = Stage::KeepOpen;
        return;
    }
    if (m_chunked)
        m_socket->write("0\r\n\r\n");
    finishReply();
}

void HttpConnection::finishReply()
{
    // Both values are copied first because the notification below can run code that changes this
    // object or deletes it.
    const int requestIndex = m_requestIndex;
    const bool closeAfter = m_closeAfter;
    m_stage = closeAfter ? Stage::Closing : Stage::Idle;
    m_reply = FakeReply();
    if (closeAfter)
        closeGracefully();

    QPointer<HttpConnection> self(this);
    if (m_backend)
        m_backend->notifyReplyFinished(requestIndex);
    if (!self || m_closed || closeAfter)
        return;
    // Requests that arrived meanwhile (pipelining), on the next turn of the event loop.
    if (!m_buffer.isEmpty())
        QMetaObject::invokeMethod(this, &HttpConnection::processInput, Qt::QueuedConnection);
}

void HttpConnection::dropConnection()
{
    // Applies only to a chunked body that stopped between two chunks; a drop before the headers or
    // inside a chunk goes straight to the close.
    if (m_stage == Stage::Body && m_chunked && !m_chunkOpen) {
        const int wait = delayForDroppingReply(0);
        if (wait > 0) {
            // Comes back here once the gap behind the headers has passed; the wait is then zero or
            // less and the cut goes ahead.
            after(wait, [this] { dropConnection(); });
            return;
        }
        // Cut at a chunk boundary: announce one more chunk and close before any of its
        // bytes, so that the cut is inside a chunk, never on its edge.
        const qint64 nextSize = m_partIndex < m_reply.parts.size()
            ? qMax<qint64>(1, m_reply.parts.at(m_partIndex).data.size())
            : 1;
        // If the next part has 10 bytes this writes "a" and a CRLF, with no data behind it. The
        // size is at least 1, since a zero would end the body properly.
        m_socket->write(QByteArray::number(nextSize, 16) + "\r\n");
        m_chunkOpen = true;
    }
    const int requestIndex = m_requestIndex;
    m_stage = Stage::Closing;
    // Close right behind the last bytes: a pause between the two lets Qt's client (6.4)
    // take a short Content-Length body for a complete one.
    closeGracefully();
    if (m_backend)
        m_backend->notifyReplyFinished(requestIndex);
}

void HttpConnection::closeGracefully()
{
    // Writes what is still buffered, then closes; the client sees the end of the stream
    // where the reply stopped.
    m_timer.stop();
    m_timerStep = nullptr;
    m_socket->disconnectFromHost();
    // With nothing left to write the socket can be disconnected already; otherwise its
    // disconnected() signal calls markClosed() later. A repeated call has no effect.
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        markClosed();
}
