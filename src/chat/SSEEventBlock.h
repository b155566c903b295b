#pragma once

#include "chat/SSEFrame.h"
#include "chat/SSEFrameView.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The event block being read, line by line. Only the "event" and "data" fields and comment
// lines mean anything; "id", "retry", other fields and field names in another case are
// ignored, and no reconnection state is kept. A block without a data line gives no frame.
// The data buffer is kept from block to block, so a stream of small events allocates
// nothing per event.
//
// A block's data is at most `maxDataBytes` long: the server decides where blocks end, so
// data lines without a blank line would otherwise pile up for as long as the turn lasts.
// Past it the block is dropped and nothing more is taken (`overflowed()`).
class SSEEventBlock
{
public:
    // Far above any real event (a few kilobytes of JSON at most).
    static constexpr qsizetype defaultMaxDataBytes = 8 * 1024 * 1024;

    explicit SSEEventBlock(qsizetype maxDataBytes = defaultMaxDataBytes) : m_maxDataBytes(maxDataBytes) {}

    // One line of UTF-8, without its line feed.
    void addLine(QByteArrayView line);
    bool hasData() const { return m_hasData; }
    // A block's data ran past `maxDataBytes`.
    bool overflowed() const { return m_overflowed; }
    // The bytes held for the block's data and its event name.
    qsizetype heldBytes() const { return m_data.capacity() + m_lastEventField.capacity(); }
    // The block so far, while it has data; valid until the next line or `clear()`.
    SSEFrameView view() const;
    // Starts a new block.
    void clear();
    // The frame of the lines so far, if any data line came; starts a new block either way.
    std::optional<SSEFrame> take();

private:
    // The last "event:" field read and its name: a stream names the same few events over
    // and over, so the name is decoded once and shared.
    QByteArray m_lastEventField;
    QString m_lastEventName;
    // Whether this block named its event (the last name read is then its name).
    bool m_named = false;
    qsizetype m_maxDataBytes;
    bool m_overflowed = false;
    QByteArray m_data;
    bool m_hasData = false;
};
