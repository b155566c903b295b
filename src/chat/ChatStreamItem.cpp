/*
 * Decodes the "meta" payload in two steps, from bytes to a JSON object and from there to the
 * record.
 */
#include "chat/ChatStreamItem.h"

#include "chat/ChatWire.h"

#include <QJsonDocument>

std::optional<ChatStreamMeta> ChatStreamMeta::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    ChatStreamMeta meta;
    meta.sessionId = r.required<qint64>(u"sessionId");
    meta.isNewSession = r.optional<bool>(u"isNewSession");
    return ChatWire::ifRead(r, meta);
}

std::optional<ChatStreamMeta> ChatStreamMeta::decode(const QByteArray &payload)
{
    // Malformed JSON yields a null document, which the object test below turns into nothing.
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    if (!document.isObject())
        return std::nullopt;
    return fromJson(document.object());
}
