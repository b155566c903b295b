#pragma once

#include "chat/ChatTimelineItem.h"

#include <QList>
#include <QString>

#include <optional>

// When the timeline adds its tool-status row or its typing bubble below the items. Both
// look only at what follows the user's latest message, so a tool or a bubble of an earlier
// turn never counts for the turn now streaming.
namespace ChatTimelinePredicates {

// A running tool run (named `toolName`, when given) after the latest user message.
bool hasRunningToolAfterLatestUser(const QList<ChatTimelineItem> &items, const std::optional<QString> &toolName);
// While streaming with a current tool, until that tool's own row is in the timeline.
bool shouldShowToolStatusRow(const QList<ChatTimelineItem> &items, bool isStreaming,
                             const std::optional<QString> &currentToolName);
bool hasAnimatingAssistantAfterLatestUser(const QList<ChatTimelineItem> &items);
// While streaming with no tool current, before any reply text of this turn, and after a
// row that is neither a reply nor an error.
bool shouldShowAssistantTyping(const QList<ChatTimelineItem> &items, bool isStreaming,
                               const std::optional<QString> &currentToolName);

} // namespace ChatTimelinePredicates
