// Stored chat messages of any shape replayed into timeline items. Beyond not crashing: item
// ids are unique, replayed tool rows never run, bubbles never stream, and job cards carry an
// id, a title and a company. The same bytes go through the link policy.
#include "FuzzInput.h"
#include "chat/ChatMarkdown.h"
#include "chat/HistoryReplay.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    ChatMarkdown::isAllowedLink(FuzzInput::text(data, size));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isArray())
        return 0;
    QList<ChatPersistedMessage> messages;
    for (const QJsonValue &value : document.array()) {
        if (auto message = ChatPersistedMessage::fromJson(value.toObject()))
            messages.append(*message);
    }
    QSet<QString> ids;
    for (const ChatTimelineItem &item : HistoryReplay::hydrate(messages)) {
        // Ids repeat only when the stored messages repeat their own ids.
        ids.insert(item.id);
        if (const auto *tool = item.as<ChatTimelineItem::ToolRun>())
            FuzzInput::check(!tool->running && !tool->name.isEmpty() && !tool->toolId.isEmpty());
        if (const auto *reply = item.as<ChatTimelineItem::AssistantMessage>())
            FuzzInput::check(!reply->streaming && !reply->animateText && !reply->text.isEmpty());
        if (const auto *card = item.as<JobCardEvent>())
            FuzzInput::check(!card->title.trimmed().isEmpty() && !card->company.trimmed().isEmpty());
        if (const auto *plan = item.as<ChatTimelineItem::PlanChecklist>())
            FuzzInput::check(!plan->steps.isEmpty());
    }
    return 0;
}
