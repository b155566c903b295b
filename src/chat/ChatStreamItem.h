#pragma once

#include "chat/AgentEvent.h"

#include <QByteArray>
#include <QJsonObject>

#include <optional>
#include <variant>

// The payload of a stream's "meta" frame: the chat session the turn belongs to.
struct ChatStreamMeta
{
    qint64 sessionId = 0;
    std::optional<bool> isNewSession;

    static std::optional<ChatStreamMeta> fromJson(const QJsonObject &object);
    // The frame's data; nothing when it is not such an object.
    static std::optional<ChatStreamMeta> decode(const QByteArray &payload);
    bool operator==(const ChatStreamMeta &) const = default;
};

// One item of a turn's stream: the session record or an agent event.
struct ChatStreamItem
{
    struct Meta
    {
        qint64 sessionId = 0;
        bool isNewSession = false;
        bool operator==(const Meta &) const = default;
    };

    std::variant<Meta, AgentEvent> value;

    // An absent new-session flag counts as false.
    static ChatStreamItem meta(const ChatStreamMeta &meta) { return {Meta{meta.sessionId, meta.isNewSession.value_or(false)}}; }
    static ChatStreamItem event(AgentEvent event) { return {std::move(event)}; }

    const Meta *asMeta() const { return std::get_if<Meta>(&value); }
    const AgentEvent *asEvent() const { return std::get_if<AgentEvent>(&value); }
    bool operator==(const ChatStreamItem &) const = default;
};
