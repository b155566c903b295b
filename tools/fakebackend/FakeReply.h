#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// One server-sent event, written as "event:", "id:", "retry:" and "data:" lines and a
// blank line. Multi-line data becomes one "data:" line per line. Build one with
// SseEvent::named("progress", R"({"step":1})", "1") or SseEvent::message("hi") and set
// the other fields afterwards.
struct SseEvent
{
    static SseEvent message(const QString &data);
    static SseEvent named(const QString &event, const QString &data, const QString &id = {});

    QString event;              // omitted when empty
    QString data;               // always written (an empty data gives "data: ")
    QString id;                 // omitted when empty
    std::optional<int> retryMs; // "retry:" line when set
    QString comment;            // ": comment" line before the fields when not empty
    int delayMs = -1;           // delay before this event; -1 = the reply's delay

    QByteArray serialize() const;
};

// A scripted HTTP reply of the fake backend. A value type: build one with a convenience
// constructor and adjust it with the with...() builders, which return a modified copy:
//
//   FakeReply::json(200, QJsonObject{{"ok", true}}).withHeader("X-Request-Id", "r1").withDelay(50)
//
// Body framing: by default the body goes out in one piece with a Content-Length. With
// chunked set, each part is one HTTP chunk (Transfer-Encoding: chunked); parts can have a
// delay before them either way. A Content-Length or Transfer-Encoding header given in
// `headers` is sent as is and decides the framing (so a wrong length can be declared).
class FakeReply
{
public:
    using Header = QPair<QByteArray, QByteArray>;

    // A piece of the body, written `delayMs` after the previous piece (or the headers).
    struct Part
    {
        QByteArray data;
        int delayMs = 0;
    };

    int status = 200;
    QByteArray reason;                  // empty: the standard phrase for `status`
    QList<Header> headers;              // sent in this order
    QList<Part> parts;                  // the body
    bool chunked = false;               // Transfer-Encoding: chunked, one chunk per part
    int headerDelayMs = 0;              // wait before the status line
    // Content-Length to announce instead of the body size; when larger than the body, the
    // connection is closed after the body (the client sees a short read).
    std::optional<qint64> declaredContentLength;
    qint64 dropAfterBodyBytes = -1;     // >= 0: close the connection after this many body bytes
    bool dropBeforeHeaders = false;     // close the connection without any answer
    bool keepOpen = false;              // after the last part keep the connection open, unended
    bool closeConnection = false;       // send "Connection: close" and close after the reply
    QString gate;                       // when set, wait for FakeBackend::releaseGate(gate)

    // --- convenience constructors ---
    // JSON body (objects, arrays and scalars), Content-Type: application/json.
    static FakeReply json(int status, const QJsonValue &value);
    static FakeReply text(int status, const QString &text,
                          const QByteArray &contentType = "text/plain; charset=utf-8");
    static FakeReply raw(int status, const QByteArray &body, const QByteArray &contentType = {});
    // No body at all (Content-Length: 0, or nothing for 204/304).
    static FakeReply empty(int status = 204);
    // A chunked body: the first chunk right after the headers, each later one delayMs later.
    static FakeReply chunks(int status, const QList<QByteArray> &chunks, int delayMs,
                            const QByteArray &contentType = "application/octet-stream");
    // A server-sent event stream: status 200, Content-Type: text/event-stream, chunked,
    // one chunk per event; the first event right after the headers, each later one
    // `delayMs` after the previous (SseEvent::delayMs overrides per event). The stream
    // ends after the last event unless keepingOpen() is applied.
    static FakeReply sse(const QList<SseEvent> &events, int delayMs = 0);
    // The backend's default answer: 404 {"success": false, "error": "Not found"}.
    static FakeReply notFound();
    // Closes the connection without answering (after delayMs). Note that QNetworkAccessManager
    // may resend an idempotent request once on a fresh connection when this happens.
    static FakeReply dropConnection(int delayMs = 0);
    // Never answers; the connection stays open until the client or the backend closes it.
    static FakeReply noResponse();

    // --- builders (each returns a modified copy) ---
    [[nodiscard]] FakeReply withStatus(int status, const QByteArray &reason = {}) const;
    // Sets a header, replacing earlier ones of the same name (case-insensitive).
    [[nodiscard]] FakeReply withHeader(const QByteArray &name, const QByteArray &value) const;
    // Adds a header, keeping earlier ones of the same name.
    [[nodiscard]] FakeReply withAddedHeader(const QByteArray &name, const QByteArray &value) const;
    [[nodiscard]] FakeReply withBody(const QByteArray &body) const;
    [[nodiscard]] FakeReply withDelay(int headerDelayMs) const;
    [[nodiscard]] FakeReply withPart(const QByteArray &data, int delayMs = 0) const;
    [[nodiscard]] FakeReply asChunked(bool chunked = true) const;
    [[nodiscard]] FakeReply withContentLength(qint64 declared) const;
    // Sends the headers and the first `bodyBytes` of the body, then closes the connection:
    // with a Content-Length the client sees a short body, with chunks an unended stream.
    [[nodiscard]] FakeReply droppingAfter(qint64 bodyBytes) const;
    [[nodiscard]] FakeReply keepingOpen() const;
    [[nodiscard]] FakeReply closingConnection() const;
    [[nodiscard]] FakeReply heldUntil(const QString &gate) const;

    // --- reading ---
    QByteArray body() const;                           // all parts joined
    QByteArray header(QByteArrayView name) const;      // first match, case-insensitive
    bool hasHeader(QByteArrayView name) const;
    QByteArray reasonPhrase() const;                   // `reason` or the standard phrase

    static QByteArray standardReason(int status);
};
