#pragma once

#include "chat/SSEEventBlock.h"
#include "chat/SSEFrame.h"
#include "chat/SSEFrameView.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Gathers the lines of one response into event blocks, which end at a blank line, and
// hands on each finished block as a frame. One buffer per response, pushed in order and
// flushed once at the end. Lines are read as they complete, so a long block is never
// scanned again from its start.
class SSEFrameBuffer
{
public:
    explicit SSEFrameBuffer(qsizetype maxBlockBytes = SSEEventBlock::defaultMaxDataBytes) : m_block(maxBlockBytes) {}

    // Text of any shape (the transport pushes each line with one line feed). Carriage
    // returns are dropped wherever they stand. Gives the frames of the blocks it finished.
    QList<SSEFrame> push(const QString &text);

    // One whole line as `SSELineSplitter` gives it: UTF-8 without its line feed and without
    // carriage returns. An empty line ends the block: `onFrame(const SSEFrameView &)` is
    // called with its frame, if it has one.
    template<typename F>
    void pushLine(QByteArrayView line, F &&onFrame)
    {
        if (!line.isEmpty()) {
            m_block.addLine(line);
            return;
        }
        // A block without data gives no frame, but ends all the same.
        if (m_block.hasData())
            onFrame(m_block.view());
        m_block.clear();
    }

    // The response ended: the unfinished block's frame, if it holds one, goes to
    // `onFrame`; leaves the buffer empty.
    template<typename F>
    void flush(F &&onFrame)
    {
        finishPartial();
        if (m_block.hasData())
            onFrame(m_block.view());
        m_block.clear();
    }
    // The same, as a frame of its own.
    std::optional<SSEFrame> flush();

    // A block's data ran past its limit: it gave no frame, and no later line counts.
    bool overflowed() const { return m_block.overflowed(); }
    qsizetype heldBytes() const { return m_block.heldBytes() + m_partial.capacity(); }

private:
    void finishPartial();

    SSEEventBlock m_block;
    // The text after the last line feed pushed.
    QByteArray m_partial;
};
