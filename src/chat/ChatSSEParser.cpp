#include "chat/ChatSSEParser.h"

#include "chat/SSEEventBlock.h"

namespace ChatSSEParser {

std::optional<SSEFrame> parseEventBlock(const QString &block)
{
    const QByteArray bytes = block.toUtf8();
    SSEEventBlock parsed;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = bytes.indexOf('\n', start);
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

} // namespace ChatSSEParser
