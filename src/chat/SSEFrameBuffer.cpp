#include "chat/SSEFrameBuffer.h"

QList<SSEFrame> SSEFrameBuffer::push(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace("\r", "");
    QList<SSEFrame> frames;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            m_partial.append(QByteArrayView(bytes).sliced(start));
            break;
        }
        m_partial.append(QByteArrayView(bytes).sliced(start, end - start));
        addCleanLine(m_partial, frames);
        m_partial.resize(0);
        start = end + 1;
    }
    return frames;
}

void SSEFrameBuffer::pushLine(QByteArrayView line, QList<SSEFrame> &frames)
{
    if (!line.contains('\r')) {
        addCleanLine(line, frames);
        return;
    }
    QByteArray clean = line.toByteArray();
    clean.replace("\r", "");
    addCleanLine(clean, frames);
}

void SSEFrameBuffer::addCleanLine(QByteArrayView line, QList<SSEFrame> &frames)
{
    if (!line.isEmpty()) {
        m_block.addLine(line);
        return;
    }
    if (auto frame = m_block.take())
        frames.append(std::move(*frame));
}

std::optional<SSEFrame> SSEFrameBuffer::flush()
{
    if (!m_partial.isEmpty())
        m_block.addLine(m_partial);
    m_partial.clear();
    return m_block.take();
}
