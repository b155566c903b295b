/*
 * Wraps one variant whose active type says what happened; the three empty structs carry no more
 * than that. Events from the answer stream travel whole, as an AgentEvent.
 */
#pragma once

#include "chat/AgentEvent.h"
#include "chat/ChatConfirmOutcome.h"
#include "chat/ChatTimelineItem.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// Everything that changes a conversation's state, as the conversation hands it to the reducer.
struct ChatAction
{
    struct Send
    {
        QString text;
    };
    struct Meta
    {
        qint64 sessionId = 0;
    };
    // Separate from AgentEvent::Error although the fields match, so handling one does not cover
    // the other.
    struct StreamError
    {
        AgentErrorCode code;
        QString message;
    };
    struct ConfirmResolved
    {
        QString actionId;
        ChatConfirmOutcome outcome;
        std::optional<QString> message;
    };
    struct LoadSession
    {
        qint64 sessionId = 0;
        QList<ChatTimelineItem> items;
    };
    struct StreamStart {};
    struct StreamEnd {};
    struct Clear {};

    // Send stands first, so a default-built action is a Send with empty text.
    std::variant<Send, AgentEvent, Meta, StreamError, ConfirmResolved, LoadSession, StreamStart, StreamEnd, Clear> value;
};
