#pragma once

#include "chat/Utf8Validation.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>
#include <type_traits>

// Cuts the bytes of a response body into lines as they arrive. Lines end at a line feed
// (0x0A) and one carriage return before it is dropped; a carriage return elsewhere ends
// nothing. Working on bytes means a chunk boundary inside a multi-byte character or
// between CR and LF changes nothing. Each line is checked as UTF-8 on its own; a line
// that fails is handed on as empty, so it acts as a blank line. The partial line keeps its
// capacity from line to line.
class SSELineSplitter
{
public:
    // Calls `onLine(QByteArrayView)` for every line the chunk completes. A callback that
    // returns false stops the reading: the rest of the chunk and the partial line are dropped.
    template<typename F>
    void feed(QByteArrayView chunk, F &&onLine)
    {
        const char *p = chunk.data();
        qsizetype left = chunk.size();
        while (left > 0) {
            const void *found = std::memchr(p, '\n', size_t(left));
            if (!found) {
                m_partial.append(p, left);
                return;
            }
            const qsizetype length = static_cast<const char *>(found) - p;
            bool goOn = true;
            if (m_partial.isEmpty()) {
                goOn = emitLine(QByteArrayView(p, length), onLine);
            } else {
                m_partial.append(p, length);
                goOn = emitLine(QByteArrayView(m_partial), onLine);
                m_partial.resize(0);
            }
            if (!goOn) {
                m_partial.resize(0);
                return;
            }
            p += length + 1;
            left -= length + 1;
        }
    }

    // The body ended normally: an unfinished line that is not empty is a line too.
    template<typename F>
    void finish(F &&onLine)
    {
        if (!m_partial.isEmpty())
            emitLine(QByteArrayView(m_partial), onLine);
        m_partial.resize(0);
    }

private:
    template<typename F>
    static bool emitLine(QByteArrayView line, F &onLine)
    {
        if (!line.isEmpty() && line.back() == '\r')
            line.chop(1);
        const QByteArrayView checked = Utf8Validation::isValid(line) ? line : QByteArrayView();
        if constexpr (std::is_void_v<decltype(onLine(checked))>) {
            onLine(checked);
            return true;
        } else {
            return onLine(checked);
        }
    }

    QByteArray m_partial;
};
