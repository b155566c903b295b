#pragma once

#include "chat/ChatAction.h"
#include "chat/ChatConversationState.h"

#include <QString>

#include <functional>

// The one place a conversation's state changes: an action applied to the state in place.
// No input or output; the id generator is its only dependency, so with a counter every
// transition is reproducible. Ids are a prefix naming the item's kind ("u", "a", "tool",
// "jc", "cc", "plan", "err"), "-" and, by default, an upper-case UUID; one id is drawn for
// each appended item and at no other time.
class ChatReducer
{
public:
    using IdGenerator = std::function<QString(const QString &prefix)>;

    ChatReducer();
    explicit ChatReducer(IdGenerator nextId);

    void reduce(ChatConversationState &state, const ChatAction &action) const;

    static QString defaultId(const QString &prefix);

private:
    void reduceEvent(ChatConversationState &state, const AgentEvent &event) const;
    void streamError(ChatConversationState &state, AgentErrorCode code, const QString &message) const;
    void confirmResolved(ChatConversationState &state, const ChatAction::ConfirmResolved &resolved) const;
    void append(ChatConversationState &state, const QString &prefix, ChatTimelineItem::Kind kind) const;

    IdGenerator m_nextId;
};
