/*
 * Collects the data lines and the name of one event. The caller decides where the block ends, then
 * reads view() before calling clear(), or uses take() for both. The overflow flag survives
 * clear().
 */
#include "chat/SSEEventBlock.h"

#include "chat/ChatWire.h"

namespace {

const QString &unnamedEvent()
{
    // Static because a view keeps a reference to the name, which must outlive this call.
    static const QString name = QStringLiteral("message");
    return name;
}

// A block's data buffer is kept for the next block up to this size; a rare huge block does
// not hold its memory for the rest of the stream.
constexpr qsizetype keptDataCapacity = 64 * 1024;

} // namespace

void SSEEventBlock::addLine(QByteArrayView line)
{
    if (m_overflowed || line.isEmpty() || line.front() == ':')
        return;
    if (line.startsWith("data:")) {
        QByteArrayView rest = line.sliced(5);
        if (rest.startsWith(' '))
            rest = rest.sliced(1);
        // The joining line feed counts too: with a limit of 5, "abc" then "d" fits (3 + 1 + 1),
        // but "abc" then "de" makes 6 and overflows.
        if (m_data.size() + (m_hasData ? 1 : 0) + rest.size() > m_maxDataBytes) {
            m_overflowed = true;
            m_hasData = false;
            m_data = QByteArray();
            return;
        }
        // Tests the flag, not the buffer, so an empty first data line still gets its line feed.
        if (m_hasData)
            m_data.append('\n');
        m_data.append(rest);
        m_hasData = true;
        return;
    }
    if (line.startsWith("event:")) {
        const QByteArrayView field = line.sliced(6);
        if (field != m_lastEventField) {
            m_lastEventField = field.toByteArray();
            m_lastEventName = ChatWire::trimmedBlanks(QString::fromUtf8(field)).toString();
        }
        m_named = true;
    }
}

SSEFrameView SSEEventBlock::view() const
{
    return SSEFrameView{m_named ? m_lastEventName : unnamedEvent(), QByteArrayView(m_data)};
}

void SSEEventBlock::clear()
{
    if (m_data.capacity() > keptDataCapacity)
        m_data = QByteArray();
    else
        m_data.resize(0);
    m_named = false;
    m_hasData = false;
}

std::optional<SSEFrame> SSEEventBlock::take()
{
    std::optional<SSEFrame> frame;
    if (m_hasData)
        frame = view().toFrame();
    clear();
    return frame;
}
