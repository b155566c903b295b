#pragma once

#include "chat/SSEFrame.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// One event block of server-sent-event text to its frame.
namespace ChatSSEParser {

// Lines split at line feeds, one carriage return at a line's end dropped. Nothing when
// the block has no data line.
std::optional<SSEFrame> parseEventBlock(const QString &block);

// Every frame of a whole body read in pieces of `chunkSize` bytes, the way the transport
// reads a reply as it arrives.
QList<SSEFrame> framesOf(QByteArrayView body, qsizetype chunkSize);

} // namespace ChatSSEParser
