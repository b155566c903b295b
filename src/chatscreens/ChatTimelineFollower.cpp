/*
 * Turns each state change of the conversation into two indicator flags, a tool name and, when the
 * content signature differs, a decision whether to scroll to the end. That decision rests on three
 * things remembered between calls: the last item count, the last head id and whether the view was
 * near the bottom, which measure() keeps up to date from the layout. The class never scrolls by
 * itself; it emits scrollToEndRequested and leaves the move to the view.
 */
#include "chatscreens/ChatTimelineFollower.h"

#include "chat/ChatConversation.h"
#include "chatscreens/ChatTimelinePredicates.h"

#include <algorithm>

ChatTimelineFollower::ChatTimelineFollower(QObject *parent) : QObject(parent) {}

void ChatTimelineFollower::setConversation(ChatConversation *conversation)
{
    if (conversation == m_conversation)
        return;
    if (m_conversation)
        disconnect(m_conversation, nullptr, this, nullptr);
    m_conversation = conversation;
    if (m_conversation)
        connect(m_conversation, &ChatConversation::stateChanged, this, &ChatTimelineFollower::stateChanged);
    // Stored first, so the stateChanged() call below finds an equal signature and refreshes only
    // the indicators and tool name. The remembered head id still belongs to the former
    // conversation, which lets the next content change count as a new head.
    m_signature = contentSignature();
    stateChanged();
    emit conversationChanged();
}

void ChatTimelineFollower::measure(double distanceBelowBottom)
{
    if (distanceBelowBottom != m_distanceBelowBottom) {
        m_distanceBelowBottom = distanceBelowBottom;
        emit distanceBelowBottomChanged();
    }
    // The bound is exclusive: 63.5 is near, 64 is not. A negative distance, with the content
    // ending above the bottom edge, is near as well.
    const bool near = distanceBelowBottom < nearBottomDistance;
    if (near == m_nearBottom)
        return;
    m_nearBottom = near;
    emit nearBottomChanged();
}

void ChatTimelineFollower::appear()
{
    const auto &items = m_conversation ? m_conversation->state().items : QList<ChatTimelineItem>();
    m_lastItemCount = int(items.size());
    m_lastHeadId = items.isEmpty() ? std::nullopt : std::optional<QString>(items.first().id);
    emit scrollToEndRequested();
}

double ChatTimelineFollower::maxBubbleWidth(double contentWidth)
{
    if (contentWidth <= 0)
        return -1;
    // A column of 800 gives (800 - 32) * 0.85 = 652.8. One of 20 gives 0 rather than a negative
    // width, which would read as unknown.
    return std::max(0.0, contentWidth - 32) * 0.85;
}

QString ChatTimelineFollower::contentSignature() const
{
    if (!m_conversation)
        return {};
    const auto &items = m_conversation->state().items;
    // Three items headed by id "a" and ending in a reply of 120 units give "3|a|120"; the next
    // delta changes only the last part.
    QString signature = QString::number(items.size()) + u'|' + (items.isEmpty() ? QString() : items.first().id);
    // Code units rather than grapheme clusters: a reply grows by whole deltas, and counting
    // clusters on every delta of a long reply would cost a scan of the whole text.
    if (!items.isEmpty()) {
        if (const auto *bubble = items.last().as<ChatTimelineItem::AssistantMessage>())
            signature += u'|' + QString::number(bubble->text.size());
    }
    return signature;
}

void ChatTimelineFollower::stateChanged()
{
    const auto &state = m_conversation ? m_conversation->state() : ChatConversationState();
    const bool toolRow = ChatTimelinePredicates::shouldShowToolStatusRow(state.items, state.isStreaming,
                                                                         state.currentToolName);
    const bool typing = ChatTimelinePredicates::shouldShowAssistantTyping(state.items, state.isStreaming,
                                                                          state.currentToolName);
    // Both flags are stored before their shared signal, so a handler never reads one new and one
    // old value.
    if (toolRow != m_showsToolStatusRow || typing != m_showsTyping) {
        m_showsToolStatusRow = toolRow;
        m_showsTyping = typing;
        emit indicatorsChanged();
    }
    const QString toolName = state.currentToolName.value_or(QString());
    if (toolName != m_toolName) {
        m_toolName = toolName;
        emit toolNameChanged();
    }
    const QString signature = contentSignature();
    if (signature == m_signature)
        return;
    m_signature = signature;
    maybeAutoScroll();
}

void ChatTimelineFollower::maybeAutoScroll()
{
    const auto &items = m_conversation ? m_conversation->state().items : QList<ChatTimelineItem>();
    const int count = int(items.size());
    const std::optional<QString> head = items.isEmpty() ? std::nullopt : std::optional<QString>(items.first().id);
    // Needs an id on both sides: a timeline that fills from empty, or empties, has no head change.
    const bool headChanged = m_lastHeadId && head && *m_lastHeadId != *head;
    // The count must have grown, so a user message that merely stays last asks for no second
    // scroll. Going from 4 to 5 items with a user message at the end scrolls even a reader far up.
    const bool userJustSent = count > 0 && count > m_lastItemCount
        && items.last().as<ChatTimelineItem::UserMessage>() != nullptr;
    m_lastItemCount = count;
    m_lastHeadId = head;
    if (userJustSent || headChanged || m_nearBottom)
        emit scrollToEndRequested();
}
