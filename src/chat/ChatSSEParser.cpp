/*
 * Turns event-stream text into frames, either from one complete block or from a body cut into
 * chunks.
 */
#include "chat/ChatSSEParser.h"

#include "chat/SSEEventBlock.h"
#include "chat/SSEFrameBuffer.h"
#include "chat/SSELineSplitter.h"

namespace ChatSSEParser {

std::optional<SSEFrame> parseEventBlock(const QString &block)
{
    const QByteArray bytes = block.toUtf8();
    SSEEventBlock parsed;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = bytes.indexOf('\n', start);
        // For "a\r\nb" the lines are "a" and "b"; text after the last line feed still counts as a
        // line.
        QByteArrayView line = QByteArrayView(bytes).sliced(start, (end < 0 ? bytes.size() : end) - start);
        if (line.endsWith('\r'))
            line.chop(1);
        parsed.addLine(line);
        if (end < 0)
            break;
        start = end + 1;
    }
    return parsed.take();
}

QList<SSEFrame> framesOf(QByteArrayView body, qsizetype chunkSize)
{
    SSELineSplitter splitter;
    SSEFrameBuffer buffer;
    QList<SSEFrame> frames;
    const auto keep = [&frames](const SSEFrameView &frame) { frames.append(frame.toFrame()); };
    const auto onLine = [&](QByteArrayView line) { buffer.pushLine(line, keep); };
    // chunkSize must be positive or the loop never advances; 10 bytes in fours arrive as 4, 4 and
    // 2.
    for (qsizetype at = 0; at < body.size(); at += chunkSize)
        splitter.feed(body.sliced(at, std::min(chunkSize, body.size() - at)), onLine);
    // finish can still push a line into the buffer, so it precedes flush.
    splitter.finish(onLine);
    buffer.flush(keep);
    return frames;
}

} // namespace ChatSSEParser
