/*
 * Hands out the held bytes front to back, with m_offset only ever moving forward.
 */
#include "net/OneShotRequestBody.h"

#include <cstring>

OneShotRequestBody::OneShotRequestBody(QByteArray data, QObject *parent) : QIODevice(parent), m_data(std::move(data))
{
    open(QIODevice::ReadOnly);
}

qint64 OneShotRequestBody::bytesAvailable() const
{
    // QIODevice's own buffer may still hold bytes that m_offset has already passed.
    return m_data.size() - m_offset + QIODevice::bytesAvailable();
}

bool OneShotRequestBody::atEnd() const
{
    return m_offset >= m_data.size() && QIODevice::bytesAvailable() == 0;
}

qint64 OneShotRequestBody::readData(char *data, qint64 maxSize)
{
    const qint64 count = qMin(maxSize, m_data.size() - m_offset);
    // -1 ends the stream; a zero-length read before the end gives 0.
    if (count <= 0)
        return m_offset >= m_data.size() ? -1 : 0;
    std::memcpy(data, m_data.constData() + m_offset, size_t(count));
    m_offset += count;
    return count;
}
