#pragma once

#include "chat/ChatTimelineItem.h"
#include "chat/PendingConfirmation.h"

#include <QList>
#include <QString>

#include <optional>

// The whole picture of one conversation; changed only by the chat reducer.
struct ChatConversationState
{
    // The server's session; absent for a new chat until the stream's meta names it.
    std::optional<qint64> sessionId;
    // Oldest first; only appended to, or replaced whole by clear and loadSession.
    QList<ChatTimelineItem> items;
    bool isStreaming = false;
    // The name of the latest tool start, until a tool end, done, an error, a new message
    // or the end of the stream.
    std::optional<QString> currentToolName;
    std::optional<PendingConfirmation> pendingConfirmation;
    // The bubble the next delta extends.
    std::optional<QString> currentAssistantId;

    static ChatConversationState initial() { return {}; }
    bool operator==(const ChatConversationState &) const = default;
};
