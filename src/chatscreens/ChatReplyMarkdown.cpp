/*
 * Each change the row watch reports ends in sync(), which reads the row's whole text again, so the
 * model never has to piece deltas together.
 */
#include "chatscreens/ChatReplyMarkdown.h"

#include "chat/ChatTimelineModel.h"

ChatReplyMarkdown::ChatReplyMarkdown(QObject *parent) : ChatMarkdownModel(parent), m_watch(this, [this] { sync(); }) {}

ChatTimelineModel *ChatReplyMarkdown::timeline() const
{
    return qobject_cast<ChatTimelineModel *>(m_watch.model());
}

void ChatReplyMarkdown::setTimeline(ChatTimelineModel *timeline)
{
    if (m_watch.setModel(timeline))
        emit timelineChanged();
}

void ChatReplyMarkdown::setRow(int row)
{
    if (m_watch.setRow(row))
        emit rowChanged();
}

void ChatReplyMarkdown::sync()
{
    const QModelIndex index = m_watch.index();
    // Read before setText() replaces the text, so hasTextChanged marks a crossing between empty
    // and non-empty.
    const bool had = hasText();
    setText(index.isValid() ? index.data(ChatTimelineModel::TextRole).toString() : QString());
    if (hasText() != had)
        emit hasTextChanged();
}
