#pragma once

#include "chat/ChatSessionRecords.h"
#include "chat/ChatTimelineItem.h"

#include <QList>

// A stored chat's messages, in the server's own loose shape, turned back into the timeline
// a live turn would have built: user and assistant bubbles, plan checklists, finished tool
// rows and the job cards that job-search tools returned. Whatever cannot be read is left
// out; it never fails. Most keys are read in camelCase and snake_case. Pure; any thread.
namespace HistoryReplay {

QList<ChatTimelineItem> hydrate(const QList<ChatPersistedMessage> &messages);

} // namespace HistoryReplay
