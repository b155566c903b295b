// The chat stream's framing under its limits, against a server that never stops sending.
// Beyond not crashing: the bytes held stay within a bound set by the limits however long
// the body goes on, no line or frame handed on is longer than its limit, and once a line
// or block ran past its limit nothing more is handed on.
#include "FuzzInput.h"
#include "chat/SSEFrameBuffer.h"
#include "chat/SSELineSplitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    // The first bytes pick the limits and the chunk size; the rest is the body, sent over
    // and over until the reading stops, as the transport stops.
    const qsizetype lineLimit = 1 + data[0];
    const qsizetype blockLimit = 1 + 4 * qsizetype(data[1]);
    const qsizetype chunkSize = 1 + data[2] % 64;
    const QByteArray body = FuzzInput::bytes(data + 3, size - 3);
    // Buffers grow by doubling, so each may hold up to twice what its limit lets in.
    const qsizetype heldBound = 4 * (lineLimit + blockLimit) + 1024;

    SSELineSplitter splitter(lineLimit);
    SSEFrameBuffer frames(blockLimit);
    bool stopped = false;
    const auto onFrame = [&](const SSEFrameView &frame) {
        FuzzInput::check(!stopped && frame.data.size() <= blockLimit);
    };
    const auto onLine = [&](QByteArrayView line) {
        FuzzInput::check(!stopped && line.size() <= lineLimit);
        frames.pushLine(line, onFrame);
        return !frames.overflowed();
    };
    for (int round = 0; round < 64 && !stopped; ++round) {
        for (qsizetype at = 0; at < body.size() && !stopped; at += chunkSize) {
            splitter.feed(QByteArrayView(body).sliced(at, std::min(chunkSize, body.size() - at)), onLine);
            stopped = splitter.overflowed() || frames.overflowed();
            FuzzInput::check(splitter.heldBytes() + frames.heldBytes() <= heldBound);
        }
    }
    return 0;
}
