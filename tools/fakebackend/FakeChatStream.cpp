/*
 * Builds server-sent event blocks for a chat stream: small helpers each assemble a JSON payload,
 * frame() turns it into one block, and reply() sends the finished blocks as the chunks of a single
 * reply.
 */
#include "FakeChatStream.h"

#include <QJsonDocument>

namespace FakeChatStream {

QByteArray frame(const QString &event, const QJsonObject &payload)
{
    // Compact JSON escapes line breaks inside strings, so the payload always fits on one data line
    // and the blank line ends the frame.
    return "event: " + event.toUtf8() + "\ndata: " + QJsonDocument(payload).toJson(QJsonDocument::Compact) + "\n\n";
}

QByteArray meta(qint64 sessionId, std::optional<bool> isNewSession)
{
    QJsonObject payload{{"session_id", sessionId}};
    // An unset flag leaves the key out, which a client can tell from false.
    if (isNewSession)
        payload.insert("is_new_session", *isNewSession);
    return frame("meta", payload);
}

QByteArray delta(const QString &text) { return frame("delta", {{"text", text}}); }

QByteArray toolStart(const QString &toolId, const QString &name)
{
    return frame("tool_start", {{"tool_id", toolId}, {"name", name}});
}

QByteArray toolEnd(const QString &toolId, const QString &name, bool ok, const QString &summary)
{
    return frame("tool_end", {{"tool_id", toolId}, {"name", name}, {"ok", ok}, {"summary", summary}});
}

QByteArray error(const QString &code, const QString &message)
{
    return frame("error", {{"code", code}, {"message", message}});
}

QByteArray done(const QJsonObject &payload) { return frame("done", payload); }

FakeReply reply(const QList<QByteArray> &pieces, int delayMs)
{
    return FakeReply::chunks(200, pieces, delayMs, "text/event-stream");
}

} // namespace FakeChatStream
