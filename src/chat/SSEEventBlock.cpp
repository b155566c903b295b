#include "chat/SSEEventBlock.h"

#include "chat/ChatWire.h"

void SSEEventBlock::addLine(QByteArrayView line)
{
    if (line.startsWith(':'))
        return;
    if (line.startsWith("event:")) {
        const QByteArrayView field = line.sliced(6);
        if (field != m_lastEventField) {
            m_lastEventField = field.toByteArray();
            m_lastEventName = ChatWire::trimmedBlanks(QString::fromUtf8(field)).toString();
        }
        m_event = m_lastEventName;
        return;
    }
    if (!line.startsWith("data:"))
        return;
    QByteArrayView rest = line.sliced(5);
    if (rest.startsWith(' '))
        rest = rest.sliced(1);
    if (!m_hasData) {
        // Most blocks have one data line: one allocation of the right size.
        m_data = rest.toByteArray();
        m_hasData = true;
        return;
    }
    m_data.append('\n');
    m_data.append(rest);
}

std::optional<SSEFrame> SSEEventBlock::take()
{
    std::optional<SSEFrame> frame;
    if (m_hasData)
        frame = SSEFrame{std::move(m_event), std::move(m_data)};
    m_event = QStringLiteral("message");
    m_data = QByteArray();
    m_hasData = false;
    return frame;
}
