#pragma once

#include "chat/SSEEventBlock.h"
#include "chat/SSEFrame.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Gathers the lines of one response into event blocks, which end at a blank line, and
// turns each finished block into a frame. One buffer per response, pushed in order and
// flushed once at the end. Lines are read as they complete, so a long block is never
// scanned again from its start.
class SSEFrameBuffer
{
public:
    // Text of any shape (the transport pushes each line with one line feed). Carriage
    // returns are dropped wherever they stand. Gives the frames of the blocks it finished.
    QList<SSEFrame> push(const QString &text);
    // One whole line of UTF-8 without its line feed or carriage returns at its end; an
    // empty line ends the block. Appends the frame it finishes, if any, to `frames`.
    void pushLine(QByteArrayView line, QList<SSEFrame> &frames);
    // The frame of the unfinished block, if it holds one; leaves the buffer empty.
    std::optional<SSEFrame> flush();

private:
    void addCleanLine(QByteArrayView line, QList<SSEFrame> &frames);

    SSEEventBlock m_block;
    // The text after the last line feed pushed.
    QByteArray m_partial;
};
