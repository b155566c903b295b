// Reading a chat turn's bytes into event frames, beside a bare line split of the same bytes
// fed in the same chunks, in the same run. The body holds many small delta events and one
// 4 MB block of data lines (a reader that scans its whole block again for every line
// falls far behind there). Chunks are 1 to 16 KB, from a fixed seed. Prints MB/s for each
// and the ratio; the full decode to agent events is printed beside them for reference.
//
//   build-release/bench/bench_chat_stream [rounds=7] [deltas|block]

#include "chat/AgentEvent.h"
#include "chat/SSEFrameBuffer.h"
#include "chat/SSELineSplitter.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QTextStream>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>

namespace {

QByteArray turnBody(bool deltas, bool block)
{
    QByteArray body;
    body += "event: meta\ndata: {\"session_id\":7,\"is_new_session\":true}\n\n";
    for (int i = 0; deltas && i < 60000; ++i)
        body += "event: delta\ndata: {\"text\":\"word" + QByteArray::number(i % 97) + " \"}\n\n";
    const QByteArray line = "data: " + QByteArray(74, 'x') + "\n";
    body += "event: delta\n";
    const qsizetype blockEnd = body.size() + (block ? 4 * 1024 * 1024 : 0);
    while (body.size() < blockEnd)
        body += line;
    body += "\n";
    for (int i = 0; deltas && i < 60000; ++i)
        body += "event: delta\r\ndata: {\"text\":\"caf\xc3\xa9 " + QByteArray::number(i % 89) + "\"}\r\n\r\n";
    body += "event: done\ndata: {\"stop_reason\":\"end_turn\"}\n\n";
    return body;
}

QList<QByteArrayView> chunksOf(const QByteArray &body)
{
    QRandomGenerator random(20261215);
    QList<QByteArrayView> chunks;
    for (qsizetype at = 0; at < body.size();) {
        const qsizetype size = std::min<qsizetype>(1024 + random.bounded(15 * 1024 + 1), body.size() - at);
        chunks.append(QByteArrayView(body).sliced(at, size));
        at += size;
    }
    return chunks;
}

// The floor: lines cut at line feeds, a partial line carried between chunks, and each line
// handed on as bytes of its own, as any reader that yields lines must.
qsizetype bareLineSplit(const QList<QByteArrayView> &chunks)
{
    QByteArray partial;
    QByteArray line;
    qsizetype lines = 0;
    qsizetype bytes = 0;
    for (QByteArrayView chunk : chunks) {
        const char *p = chunk.data();
        qsizetype left = chunk.size();
        while (left > 0) {
            const void *found = std::memchr(p, '\n', size_t(left));
            if (!found) {
                partial.append(p, left);
                break;
            }
            const qsizetype length = static_cast<const char *>(found) - p;
            if (partial.isEmpty()) {
                line = QByteArray(p, length);
            } else {
                partial.append(p, length);
                line = partial;
                partial = QByteArray();
            }
            bytes += line.size();
            ++lines;
            p += length + 1;
            left -= length + 1;
        }
    }
    return lines + bytes;
}

// The framing as the transport runs it: lines from the splitter, frames handed on from the
// buffer as they finish (read in place, as the transport decodes them).
qsizetype frames(const QList<QByteArrayView> &chunks, bool decode)
{
    SSELineSplitter splitter;
    SSEFrameBuffer buffer;
    qsizetype count = 0;
    const auto onFrame = [&](const SSEFrameView &frame) {
        count += decode ? qsizetype(AgentEvent::decode(frame.event, frame.payload()).has_value()) : frame.data.size();
    };
    const auto onLine = [&](QByteArrayView line) { buffer.pushLine(line, onFrame); };
    for (QByteArrayView chunk : chunks)
        splitter.feed(chunk, onLine);
    splitter.finish(onLine);
    buffer.flush(onFrame);
    return count;
}

double bestSeconds(int rounds, const std::function<qsizetype()> &work)
{
    double best = 1e9;
    volatile qsizetype sink = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        sink = sink + work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    // Freed blocks stay with the process, so that every round after the first reuses warm
    // pages: on a virtual machine the first touch of fresh pages costs more than the
    // framing itself, and a long-running app has its heap warm too.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    // "deltas" or "block" measures one part of the body alone.
    const QString part = argc > 2 ? QString::fromLatin1(argv[2]) : QString();
    const QByteArray body = turnBody(part != u"block", part != u"deltas");
    const QList<QByteArrayView> chunks = chunksOf(body);
    const double megabytes = double(body.size()) / (1024.0 * 1024.0);

    const double bare = bestSeconds(rounds, [&] { return bareLineSplit(chunks); });
    const double framing = bestSeconds(rounds, [&] { return frames(chunks, false); });
    const double decoding = bestSeconds(rounds, [&] { return frames(chunks, true); });

    QTextStream out(stdout);
    out << "body: " << QString::number(megabytes, 'f', 1) << " MB in " << chunks.size() << " chunks of 1-16 KB\n";
    out << "bare line split:  " << QString::number(megabytes / bare, 'f', 0) << " MB/s\n";
    out << "bytes -> frames:  " << QString::number(megabytes / framing, 'f', 0) << " MB/s, ratio "
        << QString::number(framing / bare, 'f', 2) << " (goal >= 100 MB/s, ratio <= 1.5)\n";
    out << "bytes -> events:  " << QString::number(megabytes / decoding, 'f', 0) << " MB/s, ratio "
        << QString::number(decoding / bare, 'f', 2) << " (frames decoded to agent events, for reference)\n";
    return 0;
}
