/*
 * Each decoder takes its fields one by one from a ChatWire reader, which keeps track of failures,
 * and lets ChatWire::ifRead decide at the end between the finished record and nothing. Nested
 * records go through the same readers, so a failure inside the session or a list also reaches the
 * outer record.
 */
#include "chat/ChatSessionRecords.h"

#include "chat/ChatWire.h"

std::optional<ChatSessionSummary> ChatSessionSummary::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    ChatSessionSummary summary;
    // The field's default of 0 never stands for a missing id, since that fails the record in
    // ifRead.
    summary.id = r.required<qint64>(u"id");
    summary.title = r.optional<QString>(u"title");
    summary.summary = r.optional<QString>(u"summary");
    summary.lastMessageAt = r.optional<QString>(u"lastMessageAt");
    return ChatWire::ifRead(r, std::move(summary));
}

std::optional<ChatPersistedMessage> ChatPersistedMessage::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    ChatPersistedMessage message;
    message.id = r.required<qint64>(u"id");
    message.role = r.required<QString>(u"role");
    // Taken as a raw QJsonValue so that no one JSON type is demanded, then converted to the
    // comparable JSONValue that the record keeps.
    if (const auto content = r.optional<QJsonValue>(u"content"))
        message.content = JSONValue::fromJson(*content);
    message.toolName = r.optional<QString>(u"toolName");
    message.citedJobIds = r.optional<QList<qint64>>(u"citedJobIds");
    message.createdAt = r.optional<QString>(u"createdAt");
    return ChatWire::ifRead(r, std::move(message));
}

std::optional<ChatSessionDetail::SessionInfo> ChatSessionDetail::SessionInfo::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    SessionInfo info;
    info.id = r.required<qint64>(u"id");
    info.title = r.optional<QString>(u"title");
    return ChatWire::ifRead(r, std::move(info));
}

std::optional<ChatSessionDetail> ChatSessionDetail::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    ChatSessionDetail detail;
    detail.session = r.required<SessionInfo>(u"session");
    // Required like the session: a detail without its message list is refused, not opened as an
    // empty chat.
    detail.messages = r.required<QList<ChatPersistedMessage>>(u"messages");
    return ChatWire::ifRead(r, std::move(detail));
}

std::optional<ChatSessionsEnvelope> ChatSessionsEnvelope::fromJson(const QJsonObject &object)
{
    auto r = ChatWire::reader(object);
    ChatSessionsEnvelope envelope{r.required<QList<ChatSessionSummary>>(u"sessions")};
    return ChatWire::ifRead(r, std::move(envelope));
}
