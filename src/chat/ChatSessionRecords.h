#pragma once

#include "chat/JSONValue.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// What the server keeps of past chats, read strictly (snake_case keys reach the camelCase
// fields; a missing required field or a wrong JSON type fails the record). Timestamps stay
// the server's text. Never encoded or stored by the client.

// One row of the history list.
struct ChatSessionSummary
{
    qint64 id = 0;
    std::optional<QString> title;
    std::optional<QString> summary;
    std::optional<QString> lastMessageAt;

    static std::optional<ChatSessionSummary> fromJson(const QJsonObject &object);
    bool operator==(const ChatSessionSummary &) const = default;
};

// One stored message in the server's own shape; history replay rebuilds the timeline from it.
struct ChatPersistedMessage
{
    qint64 id = 0;
    QString role;
    // Any JSON value; absent for a missing or null "content".
    std::optional<JSONValue> content;
    std::optional<QString> toolName;
    std::optional<QList<qint64>> citedJobIds;
    std::optional<QString> createdAt;

    static std::optional<ChatPersistedMessage> fromJson(const QJsonObject &object);
    bool operator==(const ChatPersistedMessage &) const = default;
};

// One stored session as opened from the history list.
struct ChatSessionDetail
{
    struct SessionInfo
    {
        qint64 id = 0;
        std::optional<QString> title;

        static std::optional<SessionInfo> fromJson(const QJsonObject &object);
        bool operator==(const SessionInfo &) const = default;
    };

    SessionInfo session;
    QList<ChatPersistedMessage> messages;

    static std::optional<ChatSessionDetail> fromJson(const QJsonObject &object);
    bool operator==(const ChatSessionDetail &) const = default;
};

// The list answer: {"sessions": [...]}; one bad summary fails the whole list.
struct ChatSessionsEnvelope
{
    QList<ChatSessionSummary> sessions;

    static std::optional<ChatSessionsEnvelope> fromJson(const QJsonObject &object);
};
