#include "chat/SSEEventBlock.h"

#include "chat/ChatWire.h"

void SSEEventBlock::addLine(QByteArrayView line)
{
    if (line.startsWith(':'))
        return;
    if (line.startsWith("event:")) {
        m_event = ChatWire::trimmedBlanks(QString::fromUtf8(line.sliced(6))).toString();
        return;
    }
    if (!line.startsWith("data:"))
        return;
    QByteArrayView rest = line.sliced(5);
    if (rest.startsWith(' '))
        rest = rest.sliced(1);
    if (m_hasData)
        m_data.append('\n');
    m_data.append(rest);
    m_hasData = true;
}

std::optional<SSEFrame> SSEEventBlock::take()
{
    std::optional<SSEFrame> frame;
    if (m_hasData)
        frame = SSEFrame{m_event, std::move(m_data)};
    m_event = QStringLiteral("message");
    m_data = QByteArray();
    m_hasData = false;
    return frame;
}
