/*
 * Cuts pushed text into lines, feeds them to the event block and copies out the finished frames,
 * while a cut-off line waits for the next push.
 */
#include "chat/SSEFrameBuffer.h"

QList<SSEFrame> SSEFrameBuffer::push(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace("\r", "");
    QList<SSEFrame> frames;
    const auto keep = [&frames](const SSEFrameView &frame) { frames.append(frame.toFrame()); };
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            // Pushing "data: a\nda" leaves "da" here; pushing "ta: b\n\n" next gives one frame
            // with data "a\nb".
            m_partial.append(QByteArrayView(bytes).sliced(start));
            break;
        }
        m_partial.append(QByteArrayView(bytes).sliced(start, end - start));
        pushLine(m_partial, keep);
        m_partial.resize(0);
        start = end + 1;
    }
    return frames;
}

std::optional<SSEFrame> SSEFrameBuffer::flush()
{
    std::optional<SSEFrame> last;
    flush([&last](const SSEFrameView &frame) { last = frame.toFrame(); });
    return last;
}

void SSEFrameBuffer::finishPartial()
{
    // A last line without a line feed still counts.
    if (!m_partial.isEmpty())
        m_block.addLine(m_partial);
    m_partial.clear();
}
