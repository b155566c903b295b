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
class SSEEventBlock
{
public:
    // One line of UTF-8, without its line feed.
    void addLine(QByteArrayView line);
    bool hasData() const { return m_hasData; }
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
    QByteArray m_data;
    bool m_hasData = false;
};
