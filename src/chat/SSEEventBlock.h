#pragma once

#include "chat/SSEFrame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The event block being read, line by line. Only the "event" and "data" fields and comment
// lines mean anything; "id", "retry", other fields and field names in another case are
// ignored, and no reconnection state is kept. A block without a data line gives no frame.
class SSEEventBlock
{
public:
    // One line of UTF-8, without its line feed.
    void addLine(QByteArrayView line);
    bool hasData() const { return m_hasData; }
    // The frame of the lines so far, if any data line came; starts a new block either way.
    std::optional<SSEFrame> take();

private:
    QString m_event = QStringLiteral("message");
    // The last "event:" field read and its name: a stream names the same few events over
    // and over, so the name is decoded once and shared.
    QByteArray m_lastEventField;
    QString m_lastEventName;
    QByteArray m_data;
    bool m_hasData = false;
};
