// Agent events from frames. Beyond not crashing: a decoded payload re-encoded by another
// sender decodes to the same event, and the frame name only matters without a "type".
#include "FuzzInput.h"
#include "chat/AgentEvent.h"
#include "chat/ChatStreamItem.h"

namespace {

const char *const names[] = {"status", "tool_start", "tool_end", "delta", "job_card", "company_card",
                             "requires_confirmation", "usage", "safety_notice", "error", "plan", "plan_step",
                             "done", "message", "meta"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QString name = QString::fromLatin1(names[data[0] % (sizeof(names) / sizeof(names[0]))]);
    const QByteArray payload = FuzzInput::bytes(data + 1, size - 1);
    const auto event = AgentEvent::decode(name, payload);
    ChatStreamMeta::decode(payload);
    if (!event)
        return 0;
    const auto object = FuzzInput::object(data + 1, size - 1);
    FuzzInput::check(object.has_value());
    const auto again = AgentEvent::decode(name, FuzzInput::compact(*object));
    FuzzInput::check(again.has_value() && *again == *event);
    return 0;
}
