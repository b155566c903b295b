#pragma once

#include <QByteArray>
#include <QString>

// One server-sent event as the chat stream reads it: its name ("message" when the block
// names none) and the UTF-8 bytes of its data lines joined with line feeds.
struct SSEFrame
{
    QString event;
    QByteArray data;

    bool operator==(const SSEFrame &) const = default;
};
