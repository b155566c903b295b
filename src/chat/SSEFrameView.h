#pragma once

#include "chat/SSEFrame.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A finished event as the framing hands it on, without copying it: the name and the data
// bytes stay the framing's own and are valid only during the call that receives them.
// `payload()` wraps the bytes for a reader that parses them there and then; `toFrame()`
// copies the event for keeping.
struct SSEFrameView
{
    const QString &event;
    QByteArrayView data;

    // The data as a QByteArray over the same bytes (no copy). Never store it: the bytes
    // are reused by the next event.
    QByteArray payload() const { return QByteArray::fromRawData(data.data(), data.size()); }
    SSEFrame toFrame() const { return SSEFrame{event, data.toByteArray()}; }
};
