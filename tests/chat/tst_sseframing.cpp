/*
 * Checks how event-stream bytes become frames, mostly through tables of a body and the frames it
 * must give. The framing tables go through a helper that cuts the body into chunks of a given
 * size, while the limits test joins the line splitter to the frame buffer by hand to watch what
 * both hold. In that pairing the splitter hands over lines, the buffer gathers them into a block,
 * and a blank line releases the frame. At the end of a body the splitter has to finish before the
 * buffer is flushed.
 */
#include "ChatTestSupport.h"
#include "chat/ChatSSEParser.h"
#include "chat/SSELineSplitter.h"
#include "harness/TestRegistry.h"

#include <QTest>

// Bytes of an event stream to frames. Every case is read whole and byte by byte, so a
// chunk boundary inside a character or between CR and LF cannot change the frames.

using ChatTestSupport::frame;
using ChatTestSupport::framesOf;
using Frames = QList<SSEFrame>;

class TestSseFraming : public QObject
{
    Q_OBJECT
private slots:
    void framesOfBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Frames>("expected");
        QTest::newRow("two data lines") << QByteArray("data: a\ndata: b\n\n") << Frames{frame("message", "a\nb")};
        // Only one space after the colon belongs to the syntax, so two spaces before x leave one
        // in the text.
        QTest::newRow("two leading spaces keep one") << QByteArray("data:  x\n\n") << Frames{frame("message", " x")};
        QTest::newRow("no space taken whole") << QByteArray("data:x\n\n") << Frames{frame("message", "x")};
        // An empty data line still counts as data, so a frame with empty text comes out; the next
        // two rows have no data line and give none.
        QTest::newRow("bare data") << QByteArray("data:\n\n") << Frames{frame("message", "")};
        QTest::newRow("event only") << QByteArray("event: meta\n\n") << Frames{};
        QTest::newRow("comments only") << QByteArray(": ping\n: pong\n\n") << Frames{};
        QTest::newRow("comment inside") << QByteArray("event: delta\n: note\ndata: {}\n\n")
                                        << Frames{frame("delta", "{}")};
        QTest::newRow("CRLF") << QByteArray("event: delta\r\ndata: a\r\ndata: b\r\n\r\n")
                              << Frames{frame("delta", "a\nb")};
        // A lone CR is dropped and the line goes on: a, CR, b reads as ab, not as two lines.
        QTest::newRow("lone CR inside a line") << QByteArray("data: a\rb\n\n") << Frames{frame("message", "ab")};
        // A line that is not valid UTF-8 acts like a blank line: it closes the block holding a,
        // and b starts a new one.
        QTest::newRow("invalid UTF-8 ends the block")
            << QByteArray("data: a\n\xff\xfe\ndata: b\n\n") << Frames{frame("message", "a"), frame("message", "b")};
        // The byte C3 opens a two-byte character, but the line ends right after it. The whole line
        // is refused, which leaves no data to frame.
        QTest::newRow("cut character is invalid") << QByteArray("data: \xc3\n\n") << Frames{};
        QTest::newRow("multi-byte text") << QByteArray("data: caf\xc3\xa9 \xf0\x9f\x99\x82\n\n")
                                         << Frames{frame("message", "caf\xc3\xa9 \xf0\x9f\x99\x82")};
        // Field names are case-sensitive. DATA and Event are both passed over, so y arrives under
        // the default name.
        QTest::newRow("upper-case field names") << QByteArray("DATA: x\nEvent: delta\ndata: y\n\n")
                                                << Frames{frame("message", "y")};
        QTest::newRow("two event lines") << QByteArray("event: a\nevent: b\ndata: 1\n\n") << Frames{frame("b", "1")};
        // An event name loses white space at both ends, tabs included, unlike data, which gives up
        // a single leading space.
        QTest::newRow("event name trimmed") << QByteArray("event:\t delta \ndata: 1\n\n") << Frames{frame("delta", "1")};
        // An empty name replaces the default: the frame is named by the empty string, not message.
        QTest::newRow("empty event name") << QByteArray("event:\ndata: 1\n\n") << Frames{frame("", "1")};
        QTest::newRow("id and retry ignored") << QByteArray("id: 4\nretry: 10\ndata: x\n\n")
                                              << Frames{frame("message", "x")};
        // The end of the body closes a block just as a blank line would, so b is not lost.
        QTest::newRow("unterminated last block") << QByteArray("data: a\n\ndata: b")
                                                 << Frames{frame("message", "a"), frame("message", "b")};
        QTest::newRow("white space remainder") << QByteArray("data: a\n\n   \n  ") << Frames{frame("message", "a")};
        // A block's name ends with the block even when no frame came of it, so x is a message and
        // not a meta.
        QTest::newRow("a block without data names nothing after it")
            << QByteArray("event: meta\n\ndata: x\n\n") << Frames{frame("message", "x")};
        // The same holds when an invalid line closes the block: the empty name set before it is
        // forgotten, and the bare data line after it is framed as message.
        QTest::newRow("invalid line without data names nothing after it")
            << QByteArray("event:\n\xf1\ndata:") << Frames{frame("message", "")};
        QTest::newRow("lone CR among CRLF lines") << QByteArray("data: a\r\r\ndata: b\rc\r\n\r\n")
                                                  << Frames{frame("message", "a\nbc")};
        QTest::newRow("CR before the end of the body") << QByteArray("data: a\r") << Frames{frame("message", "a")};
        QTest::newRow("blank lines in a row") << QByteArray("\n\n\ndata: a\n\n\n\n") << Frames{frame("message", "a")};
    }
    void framesOfBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(Frames, expected);
        // One byte more than the body puts everything in a single chunk and keeps the chunk size
        // above zero even for an empty body.
        QCOMPARE(framesOf(body, body.size() + 1), expected);
        QCOMPARE(framesOf(body, 1), expected);
        QCOMPARE(framesOf(body, 3), expected);
    }

    // The buffer's own text interface agrees with the byte road.
    void textPushedAnyWay()
    {
        SSEFrameBuffer buffer;
        QCOMPARE(buffer.push("event: delta\r\ndata: a"), Frames{});
        QCOMPARE(buffer.push("\ndata: b\n"), Frames{});
        // The blank line that completes the first frame comes at the start of this push. The text
        // after it has no line end yet, so c waits for the flush.
        QCOMPARE(buffer.push("\ndata: c"), (Frames{frame("delta", "a\nb")}));
        QCOMPARE(buffer.flush(), std::optional(frame("message", "c")));
        QCOMPARE(buffer.flush(), std::nullopt);
    }

    void parseEventBlock_data()
    {
        QTest::addColumn<QString>("block");
        QTest::addColumn<std::optional<SSEFrame>>("expected");
        QTest::newRow("two lines") << "data: a\ndata: b" << std::optional(frame("message", "a\nb"));
        QTest::newRow("trailing CR dropped") << "event: x\r\ndata: 1\r" << std::optional(frame("x", "1"));
        QTest::newRow("no data") << "event: meta" << std::optional<SSEFrame>();
        // The text is taken as one block already cut out, so an empty line inside it separates
        // nothing; in a body the same line would end the frame.
        QTest::newRow("empty line inside") << "data: a\n\ndata: b" << std::optional(frame("message", "a\nb"));
    }
    void parseEventBlock()
    {
        QFETCH(QString, block);
        QFETCH(std::optional<SSEFrame>, expected);
        QCOMPARE(ChatSSEParser::parseEventBlock(block), expected);
    }

    // Many lines per chunk: the chunk is checked once as a whole, and a line that fails or
    // holds a lone carriage return, wherever it stands among good lines, is read as alone.
    void manyLinesPerChunk_data()
    {
        QTest::addColumn<QByteArray>("odd");
        QTest::addColumn<Frames>("expected");
        QTest::newRow("all good") << QByteArray("data: caf\xc3\xa9") << Frames{frame("message", "caf\xc3\xa9")};
        QTest::newRow("invalid line") << QByteArray("data: \xc3\x28") << Frames{};
        // These three bytes would encode the surrogate U+D800, which UTF-8 forbids, although their
        // bit pattern looks like a three-byte character.
        QTest::newRow("surrogate") << QByteArray("data: \xed\xa0\x80") << Frames{};
        QTest::newRow("lone CR") << QByteArray("data: a\rb") << Frames{frame("message", "ab")};
    }
    void manyLinesPerChunk()
    {
        QFETCH(QByteArray, odd);
        QFETCH(Frames, expected);
        QByteArray body;
        Frames frames;
        for (int i = 0; i < 40; ++i) {
            const QByteArray text = "word" + QByteArray::number(i);
            body += "event: delta\r\ndata: " + text + "\r\n\r\n";
            frames.append(frame("delta", text));
            // The odd line follows the 21st good block and has 19 more after it, so a large chunk
            // holds good lines on both sides of it.
            if (i == 20) {
                body += odd + "\n\n";
                frames.append(expected);
            }
        }
        for (const qsizetype chunk : {body.size() + 1, qsizetype(1), qsizetype(7), qsizetype(64), qsizetype(301)})
            QCOMPARE(framesOf(body, chunk), frames);
    }

    // A block far longer than any chunk arrives whole.
    void longBlock()
    {
        QByteArray body;
        QByteArray expected;
        // The repeated numbers come to 132,230 digits, and 4,999 line feeds join them, so the
        // single frame spans about forty chunks of 4096 bytes.
        for (int i = 0; i < 5000; ++i) {
            const QByteArray line = QByteArray::number(i).repeated(7);
            body += "data: " + line + "\n";
            expected += (i ? "\n" : "") + line;
        }
        body += "\n";
        QCOMPARE(framesOf(body, 4096), Frames{frame("message", expected)});
    }

    // What the server sends is held only up to the limits (here lines of 100 bytes, blocks
    // of 128 bytes of data): a longer line or block stops the reading for good, however
    // the bytes are cut, keeping the frames before it; the bytes held stay small while a
    // flood goes on.
    void limitsBoundWhatIsHeld_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("overflows");
        QTest::addColumn<Frames>("expected");
        const QByteArray a60 = QByteArray(60, 'a');
        const QByteArray b67 = QByteArray(67, 'b');
        // The field name, colon and space take 6 bytes, so 94 more make exactly 100, which still
        // passes; the next row's 95 make 101.
        QTest::newRow("a line at the limit") << "data: " + QByteArray(94, 'x') + "\n\n" << false
                                             << Frames{frame("message", QByteArray(94, 'x'))};
        QTest::newRow("a line past it") << "data: a\n\ndata: " + QByteArray(95, 'x') + "\n\n" << true
                                        << Frames{frame("message", "a")};
        QTest::newRow("a line never ended") << "data: a\n\n" + QByteArray(100000, 'x') << true
                                            << Frames{frame("message", "a")};
        // The line feed that joins two data lines counts too: 60 + 1 + 67 = 128. One more b in the
        // next row makes 129, and the good block c after it is not read either.
        QTest::newRow("a block at the limit") << "data: " + a60 + "\ndata: " + b67 + "\n\n" << false
                                              << Frames{frame("message", a60 + "\n" + b67)};
        QTest::newRow("a block past it") << "data: " + a60 + "\ndata: " + b67 + "b\n\ndata: c\n\n" << true
                                         << Frames{};
        // Each line is 66 bytes and fits the line limit, so it is the block limit that trips, at
        // the third line: 60, 121, then 182 bytes of data.
        QTest::newRow("a block never ended") << "data: a\n\n" + QByteArray("data: " + a60 + "\n").repeated(2000)
                                             << true << Frames{frame("message", "a")};
    }
    void limitsBoundWhatIsHeld()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, overflows);
        QFETCH(Frames, expected);
        for (const qsizetype chunk : {body.size() + 1, qsizetype(1), qsizetype(7), qsizetype(4096)}) {
            SSELineSplitter splitter(100);
            SSEFrameBuffer buffer(128);
            Frames frames;
            const auto keep = [&frames](const SSEFrameView &view) { frames.append(view.toFrame()); };
            // Answers false from the moment the buffer overflows, so that the splitter learns to
            // stop.
            const auto onLine = [&](QByteArrayView line) {
                buffer.pushLine(line, keep);
                return !buffer.overflowed();
            };
            qsizetype mostHeld = 0;
            // Feeding goes on to the end of the body even after an overflow, which shows that
            // later bytes neither bring more frames nor pile up.
            for (qsizetype at = 0; at < body.size(); at += chunk) {
                splitter.feed(QByteArrayView(body).sliced(at, std::min(chunk, body.size() - at)), onLine);
                mostHeld = std::max(mostHeld, splitter.heldBytes() + buffer.heldBytes());
            }
            const bool overflowed = splitter.overflowed() || buffer.overflowed();
            // Finishing hands over a last line without a line end, and flushing then closes its
            // block, so the order matters. After an overflow both are left out, as the block in
            // hand is incomplete.
            if (!overflowed) {
                splitter.finish(onLine);
                buffer.flush(keep);
            }
            QCOMPARE(overflowed, overflows);
            QCOMPARE(frames, expected);
            // The bound lies above both limits together, 228 bytes, but below the 4096-byte chunk,
            // so keeping a whole chunk would fail here.
            QVERIFY2(mostHeld < 1024, qPrintable(QString::number(mostHeld)));
        }
    }
};

PELLORA_TEST_APPLESS_MAIN(TestSseFraming)
#include "tst_sseframing.moc"
