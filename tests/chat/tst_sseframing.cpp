#include "ChatTestSupport.h"
#include "chat/ChatSSEParser.h"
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
        QTest::newRow("two leading spaces keep one") << QByteArray("data:  x\n\n") << Frames{frame("message", " x")};
        QTest::newRow("no space taken whole") << QByteArray("data:x\n\n") << Frames{frame("message", "x")};
        QTest::newRow("bare data") << QByteArray("data:\n\n") << Frames{frame("message", "")};
        QTest::newRow("event only") << QByteArray("event: meta\n\n") << Frames{};
        QTest::newRow("comments only") << QByteArray(": ping\n: pong\n\n") << Frames{};
        QTest::newRow("comment inside") << QByteArray("event: delta\n: note\ndata: {}\n\n")
                                        << Frames{frame("delta", "{}")};
        QTest::newRow("CRLF") << QByteArray("event: delta\r\ndata: a\r\ndata: b\r\n\r\n")
                              << Frames{frame("delta", "a\nb")};
        QTest::newRow("lone CR inside a line") << QByteArray("data: a\rb\n\n") << Frames{frame("message", "ab")};
        QTest::newRow("invalid UTF-8 ends the block")
            << QByteArray("data: a\n\xff\xfe\ndata: b\n\n") << Frames{frame("message", "a"), frame("message", "b")};
        QTest::newRow("cut character is invalid") << QByteArray("data: \xc3\n\n") << Frames{};
        QTest::newRow("multi-byte text") << QByteArray("data: caf\xc3\xa9 \xf0\x9f\x99\x82\n\n")
                                         << Frames{frame("message", "caf\xc3\xa9 \xf0\x9f\x99\x82")};
        QTest::newRow("upper-case field names") << QByteArray("DATA: x\nEvent: delta\ndata: y\n\n")
                                                << Frames{frame("message", "y")};
        QTest::newRow("two event lines") << QByteArray("event: a\nevent: b\ndata: 1\n\n") << Frames{frame("b", "1")};
        QTest::newRow("event name trimmed") << QByteArray("event:\t delta \ndata: 1\n\n") << Frames{frame("delta", "1")};
        QTest::newRow("empty event name") << QByteArray("event:\ndata: 1\n\n") << Frames{frame("", "1")};
        QTest::newRow("id and retry ignored") << QByteArray("id: 4\nretry: 10\ndata: x\n\n")
                                              << Frames{frame("message", "x")};
        QTest::newRow("unterminated last block") << QByteArray("data: a\n\ndata: b")
                                                 << Frames{frame("message", "a"), frame("message", "b")};
        QTest::newRow("white space remainder") << QByteArray("data: a\n\n   \n  ") << Frames{frame("message", "a")};
        QTest::newRow("blank lines in a row") << QByteArray("\n\n\ndata: a\n\n\n\n") << Frames{frame("message", "a")};
    }
    void framesOfBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(Frames, expected);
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
        QTest::newRow("empty line inside") << "data: a\n\ndata: b" << std::optional(frame("message", "a\nb"));
    }
    void parseEventBlock()
    {
        QFETCH(QString, block);
        QFETCH(std::optional<SSEFrame>, expected);
        QCOMPARE(ChatSSEParser::parseEventBlock(block), expected);
    }

    // A block far longer than any chunk arrives whole.
    void longBlock()
    {
        QByteArray body;
        QByteArray expected;
        for (int i = 0; i < 5000; ++i) {
            const QByteArray line = QByteArray::number(i).repeated(7);
            body += "data: " + line + "\n";
            expected += (i ? "\n" : "") + line;
        }
        body += "\n";
        QCOMPARE(framesOf(body, 4096), Frames{frame("message", expected)});
    }
};

PELLORA_TEST_APPLESS_MAIN(TestSseFraming)
#include "tst_sseframing.moc"
