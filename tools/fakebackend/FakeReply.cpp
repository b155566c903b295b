/*
 * Builds the values that describe a scripted HTTP answer; nothing here touches a socket. The
 * factories fill in status, headers and body parts, mostly through raw(), and the builders copy
 * the reply and change the copy, so a shared reply can be varied without affecting other users of
 * it. HttpConnection later reads the fields to decide on framing, delays, gates and drops. Event
 * streams take one more step: each SseEvent is serialized to text and becomes one part.
 */
#include "FakeReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool sameName(const QByteArray &a, QByteArrayView b)
{
    return QByteArrayView(a).compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray serializeJson(const QJsonValue &value)
{
    if (value.isObject())
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    if (value.isArray())
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument holds only objects and arrays: write a scalar as a one-element array
    // and take the brackets off.
    QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // For true the wrapped text is "[true]", 6 bytes, and mid(1, 4) leaves "true".
    return wrapped.mid(1, wrapped.size() - 2);
}

void appendField(QByteArray &out, const char *name, const QString &value)
{
    out.append(name);
    out.append(": ");
    out.append(value.toUtf8());
    out.append('\n');
}

} // namespace

SseEvent SseEvent::message(const QString &data)
{
    SseEvent event;
    event.data = data;
    return event;
}

SseEvent SseEvent::named(const QString &name, const QString &data, const QString &id)
{
    SseEvent event;
    event.event = name;
    event.data = data;
    event.id = id;
    return event;
}

// named("progress", "a\nb", "1") gives "event: progress", "id: 1", "data: a", "data: b" and then
// the empty line that makes a client dispatch the event.
QByteArray SseEvent::serialize() const
{
    QByteArray out;
    if (!comment.isEmpty()) {
        // The empty field name leaves ": text", which event stream parsers skip as a comment. Each
        // line needs its own colon, or the rest of the comment would be read as fields.
        for (const QString &line : comment.split(u'\n'))
            appendField(out, "", line);
    }
    if (!event.isEmpty())
        appendField(out, "event", event);
    if (!id.isEmpty())
        appendField(out, "id", id);
    if (retryMs)
        appendField(out, "retry", QString::number(*retryMs));
    QString normalized = data;
    // Without this a CRLF in the data would leave a stray CR at the end of each data line, which a
    // parser takes as another line end.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &line : normalized.split(u'\n'))
        appendField(out, "data", line);
    out.append('\n');
    return out;
}

FakeReply FakeReply::json(int status, const QJsonValue &value)
{
    return raw(status, serializeJson(value), "application/json");
}

FakeReply FakeReply::text(int status, const QString &text, const QByteArray &contentType)
{
    return raw(status, text.toUtf8(), contentType);
}

FakeReply FakeReply::raw(int status, const QByteArray &body, const QByteArray &contentType)
{
    FakeReply reply;
    reply.status = status;
    if (!contentType.isEmpty())
        reply.headers.append(Header{"Content-Type", contentType});
    // An empty body adds no part, so nothing is written or announced as a sent part for it.
    if (!body.isEmpty())
        reply.parts.append(Part{body, 0});
    return reply;
}

FakeReply FakeReply::empty(int status)
{
    FakeReply reply;
    reply.status = status;
    return reply;
}

FakeReply FakeReply::chunks(int status, const QList<QByteArray> &chunks, int delayMs,
                            const QByteArray &contentType)
{
    FakeReply reply = raw(status, {}, contentType);
    reply.chunked = true;
    // Delays count from the piece before: three chunks with delayMs 50 get 0, 50 and 50, so the
    // last one leaves about 100 ms after the headers.
    for (qsizetype i = 0; i < chunks.size(); ++i)
        reply.parts.append(Part{chunks.at(i), i == 0 ? 0 : delayMs});
    return reply;
}

FakeReply FakeReply::sse(const QList<SseEvent> &events, int delayMs)
{
    FakeReply reply = raw(200, {}, "text/event-stream");
    reply.headers.append(Header{"Cache-Control", "no-cache"});
    reply.chunked = true;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const SseEvent &event = events.at(i);
        // An event's own delay wins, even 0 and even on the first event. With delayMs 100 and
        // event delays -1, -1, 0 the parts get 0, 100 and 0.
        const int delay = event.delayMs >= 0 ? event.delayMs : (i == 0 ? 0 : delayMs);
        reply.parts.append(Part{event.serialize(), delay});
    }
    return reply;
}

FakeReply FakeReply::notFound()
{
    return json(404, QJsonObject{{QStringLiteral("success"), false},
                                 {QStringLiteral("error"), QStringLiteral("Not found")}});
}

FakeReply FakeReply::dropConnection(int delayMs)
{
    FakeReply reply;
    // The connection tests this flag after the gate and the header delay, so a drop can be held or
    // delayed like any other reply.
    reply.dropBeforeHeaders = true;
    reply.headerDelayMs = delayMs;
    return reply;
}

FakeReply FakeReply::noResponse()
{
    // A gate nobody releases by accident: the reply waits until the connection goes.
    FakeReply reply;
    reply.gate = QStringLiteral("\x01never");
    return reply;
}

FakeReply FakeReply::withStatus(int newStatus, const QByteArray &newReason) const
{
    FakeReply copy = *this;
    copy.status = newStatus;
    // The default empty reason also clears an earlier custom one, so the phrase follows the new
    // status.
    copy.reason = newReason;
    return copy;
}

FakeReply FakeReply::withHeader(const QByteArray &name, const QByteArray &value) const
{
    FakeReply copy = *this;
    // The replacement goes to the end of the list, so the header can change its place in the order
    // sent.
    copy.headers.removeIf([&name](const Header &h) { return sameName(h.first, name); });
    copy.headers.append(Header{name, value});
    return copy;
}

FakeReply FakeReply::withAddedHeader(const QByteArray &name, const QByteArray &value) const
{
    FakeReply copy = *this;
    copy.headers.append(Header{name, value});
    return copy;
}

// Replaces all parts, and their delays with them, by one undelayed part. Headers stay, including
// Content-Type and an explicit Content-Length, which then has to fit the new body.
FakeReply FakeReply::withBody(const QByteArray &newBody) const
{
    FakeReply copy = *this;
    copy.parts.clear();
    if (!newBody.isEmpty())
        copy.parts.append(Part{newBody, 0});
    return copy;
}

FakeReply FakeReply::withDelay(int delayMs) const
{
    FakeReply copy = *this;
    copy.headerDelayMs = delayMs;
    return copy;
}

FakeReply FakeReply::withPart(const QByteArray &data, int delayMs) const
{
    FakeReply copy = *this;
    copy.parts.append(Part{data, delayMs});
    return copy;
}

FakeReply FakeReply::asChunked(bool on) const
{
    FakeReply copy = *this;
    copy.chunked = on;
    return copy;
}

// Takes effect only for a reply that is not chunked and has no Content-Length header of its own.
FakeReply FakeReply::withContentLength(qint64 declared) const
{
    FakeReply copy = *this;
    copy.declaredContentLength = declared;
    return copy;
}

FakeReply FakeReply::droppingAfter(qint64 bodyBytes) const
{
    FakeReply copy = *this;
    // Negative means "no drop" in this field, so a negative argument is clamped to 0: the headers
    // go out and the connection closes before the first body byte. Chunk framing is not counted.
    copy.dropAfterBodyBytes = qMax<qint64>(0, bodyBytes);
    return copy;
}

// A reply left open keeps its connection busy for good: later requests on it are buffered but not
// answered.
FakeReply FakeReply::keepingOpen() const
{
    FakeReply copy = *this;
    copy.keepOpen = true;
    return copy;
}

FakeReply FakeReply::closingConnection() const
{
    FakeReply copy = *this;
    copy.closeConnection = true;
    return copy;
}

// An empty name means no gate, so passing one takes an earlier hold off again.
FakeReply FakeReply::heldUntil(const QString &gateName) const
{
    FakeReply copy = *this;
    copy.gate = gateName;
    return copy;
}

QByteArray FakeReply::body() const
{
    QByteArray out;
    for (const Part &part : parts)
        out.append(part.data);
    return out;
}

// The empty result for a missing header looks the same as a header with an empty value; use
// hasHeader() to tell them apart.
QByteArray FakeReply::header(QByteArrayView name) const
{
    for (const Header &h : headers) {
        if (sameName(h.first, name))
            return h.second;
    }
    return {};
}

bool FakeReply::hasHeader(QByteArrayView name) const
{
    for (const Header &h : headers) {
        if (sameName(h.first, name))
            return true;
    }
    return false;
}

QByteArray FakeReply::reasonPhrase() const
{
    return reason.isEmpty() ? standardReason(status) : reason;
}

QByteArray FakeReply::standardReason(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Content";
    case 425: return "Too Early";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: break;
    }
    // Codes without an entry get a phrase for their class: 299 gives "OK" and 418 gives "Client
    // Error".
    if (status >= 200 && status < 300)
        return "OK";
    if (status >= 300 && status < 400)
        return "Redirect";
    if (status >= 400 && status < 500)
        return "Client Error";
    return "Server Error";
}
