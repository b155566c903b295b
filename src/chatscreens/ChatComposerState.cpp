/*
 * Keeps a message draft and decides from its byte length whether it may be sent. Setters ignore an
 * equal value and otherwise emit the one signal all properties share, so limit, counter and send
 * state are read again together.
 */
#include "chatscreens/ChatComposerState.h"

#include <algorithm>

void ChatComposerState::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // Counted once per edit, as several getters use it; "é" counts as 2.
    m_byteLength = int(m_text.trimmed().toUtf8().size());
    emit changed();
}

void ChatComposerState::setReservedBytes(int bytes)
{
    if (bytes == m_reservedBytes)
        return;
    m_reservedBytes = bytes;
    emit changed();
}

void ChatComposerState::setStreaming(bool streaming)
{
    if (streaming == m_isStreaming)
        return;
    m_isStreaming = streaming;
    emit changed();
}

int ChatComposerState::byteLimit() const
{
    return std::max(0, maxBytes - m_reservedBytes);
}

bool ChatComposerState::counterVisible() const
{
    // With nothing reserved the threshold is 1843.2, so the counter appears at 1844.
    return double(m_byteLength) > 0.9 * double(byteLimit());
}

bool ChatComposerState::canSend() const
{
    return m_byteLength > 0 && !overLimit() && !m_isStreaming;
}

QString ChatComposerState::counterText() const
{
    return QStringLiteral("%1 / %2").arg(m_byteLength).arg(byteLimit());
}

QString ChatComposerState::takeMessage()
{
    if (!canSend())
        return {};
    // Copied first, because setText empties the field.
    const QString message = m_text.trimmed();
    setText(QString());
    return message;
}
