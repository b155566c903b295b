/*
 * Answers purely from the items, streaming flag and tool name passed in, and keeps nothing between
 * calls. The searches for a running tool and an animating reply start just past the latest user
 * message. The tool row needs a current tool and the typing bubble needs none, so the same input
 * never shows both.
 */
#include "chatscreens/ChatTimelinePredicates.h"

namespace ChatTimelinePredicates {

namespace {

// -1 without a user message: then every item stands after it.
qsizetype lastUserMessageIndex(const QList<ChatTimelineItem> &items)
{
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items[i].as<ChatTimelineItem::UserMessage>())
            return i;
    }
    return -1;
}

} // namespace

bool hasRunningToolAfterLatestUser(const QList<ChatTimelineItem> &items, const std::optional<QString> &toolName)
{
    // With the latest user message at index 4 of 7 items, only 5 and 6 are checked; when it is the
    // last item, the loop does not run.
    for (qsizetype i = lastUserMessageIndex(items) + 1; i < items.size(); ++i) {
        const auto *run = items[i].as<ChatTimelineItem::ToolRun>();
        if (run && run->running && (!toolName || run->name == *toolName))
            return true;
    }
    return false;
}

bool shouldShowToolStatusRow(const QList<ChatTimelineItem> &items, bool isStreaming,
                             const std::optional<QString> &currentToolName)
{
    if (!currentToolName || !isStreaming)
        return false;
    // Another tool still running does not hold the row back: with "search_jobs" current and only
    // "get_job" running, the names differ and the row shows.
    return !hasRunningToolAfterLatestUser(items, currentToolName);
}

bool hasAnimatingAssistantAfterLatestUser(const QList<ChatTimelineItem> &items)
{
    for (qsizetype i = lastUserMessageIndex(items) + 1; i < items.size(); ++i) {
        const auto *bubble = items[i].as<ChatTimelineItem::AssistantMessage>();
        if (bubble && bubble->animateText)
            return true;
    }
    return false;
}

bool shouldShowAssistantTyping(const QList<ChatTimelineItem> &items, bool isStreaming,
                               const std::optional<QString> &currentToolName)
{
    if (!isStreaming || currentToolName)
        return false;
    if (hasAnimatingAssistantAfterLatestUser(items) || items.isEmpty())
        return false;
    const ChatTimelineItem &last = items.last();
    if (last.as<ChatTimelineItem::AssistantMessage>() || last.as<ChatTimelineItem::Error>())
        return false;
    // Unlike the searches above, this one covers the whole list, so a reply still marked streaming
    // in any turn suppresses the typing bubble.
    for (const ChatTimelineItem &item : items) {
        const auto *bubble = item.as<ChatTimelineItem::AssistantMessage>();
        if (bubble && bubble->streaming)
            return false;
    }
    return true;
}

} // namespace ChatTimelinePredicates
