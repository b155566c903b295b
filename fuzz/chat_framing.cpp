// The chat stream's framing. Beyond not crashing: how the bytes are cut into chunks never
// changes the frames, and every frame's data is valid UTF-8.
#include "FuzzInput.h"
#include "chat/ChatSSEParser.h"
#include "chat/Utf8Validation.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks a chunk size; the rest is the body.
    const qsizetype chunkSize = 1 + data[0] % 17;
    const QByteArray body = FuzzInput::bytes(data + 1, size - 1);
    const QList<SSEFrame> whole = ChatSSEParser::framesOf(body, body.size() + 1);
    FuzzInput::check(ChatSSEParser::framesOf(body, chunkSize) == whole);
    for (const SSEFrame &frame : whole)
        FuzzInput::check(Utf8Validation::isValid(frame.data));
    return 0;
}
