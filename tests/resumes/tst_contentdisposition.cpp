/*
 * Feeds raw Content-Disposition values to ContentDispositionFileName::fromHeader and checks the
 * one name that comes out. The first table covers which header forms are read, what is stripped
 * from a name and when the fallback replaces it. The second covers the length limit, which counts
 * UTF-8 bytes while the cut must fall between whole characters.
 */
#include "harness/TestRegistry.h"
#include "resumes/ContentDispositionFileName.h"

#include <QTest>

// The file name a download offers is shown and suggested for saving, so whatever the
// server sends must come out as one harmless name.
class TestContentDisposition : public QObject
{
    Q_OBJECT
private slots:
    void names_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<QString>("name");
        const QString fallback = QStringLiteral("resume.pdf");
        QTest::newRow("quoted name with a space") << QByteArray(R"(attachment; filename="cv 2024.pdf")") << "cv 2024.pdf";
        QTest::newRow("no header") << QByteArray() << fallback;
        // Only a quoted value after a lower-case filename= is read, so this row, the extended form
        // and the parameter in capitals all end in the fallback.
        QTest::newRow("unquoted") << QByteArray("attachment; filename=cv.pdf") << fallback;
        QTest::newRow("extended only") << QByteArray("attachment; filename*=UTF-8''cv%20x.pdf") << fallback;
        QTest::newRow("empty quotes") << QByteArray(R"(attachment; filename="")") << fallback;
        QTest::newRow("first of two") << QByteArray(R"(attachment; filename="a.pdf"; filename="b.pdf")") << "a.pdf";
        QTest::newRow("parameter in capitals") << QByteArray(R"(attachment; FILENAME="a.pdf")") << fallback;
        // Only the part after the last slash or backslash is kept. When nothing follows it, as in
        // "dir/", the fallback is used.
        QTest::newRow("climbing path") << QByteArray(R"(attachment; filename="../../x.pdf")") << "x.pdf";
        QTest::newRow("backslash path") << QByteArray(R"(attachment; filename="C:\Users\maya\cv.pdf")") << "cv.pdf";
        QTest::newRow("only a directory") << QByteArray(R"(attachment; filename="dir/")") << fallback;
        // The escape byte goes, but "[2J" is ordinary printable text and stays.
        QTest::newRow("control character") << QByteArray("attachment; filename=\"cv\x01\x1b[2J.pdf\"") << "cv[2J.pdf";
        QTest::newRow("line break") << QByteArray("attachment; filename=\"cv\r\nX-Evil: 1.pdf\"") << "cvX-Evil: 1.pdf";
        // The three bytes are U+202E, which makes the text after it display right to left, so
        // "fdp.exe" would look like "exe.pdf". The literal is split because the f would otherwise
        // be read as another hex digit of the \xae escape.
        QTest::newRow("direction override") << QByteArray("attachment; filename=\"cv\xe2\x80\xae" "fdp.exe\"")
                                            << "cvfdp.exe";
        // Leading dots are dropped, so the saved file is not hidden; a name of dots alone leaves
        // nothing and takes the fallback.
        QTest::newRow("hidden file") << QByteArray(R"(attachment; filename=".bashrc")") << "bashrc";
        QTest::newRow("dots only") << QByteArray(R"(attachment; filename="..")") << fallback;
        QTest::newRow("controls only") << QByteArray("attachment; filename=\"\x01\x02\"") << fallback;
        QTest::newRow("UTF-8 kept") << QByteArray("attachment; filename=\"Lebenslauf M\xc3\xbcller.pdf\"")
                                    << QString::fromUtf8("Lebenslauf M\xc3\xbcller.pdf");
    }
    void names()
    {
        QFETCH(QByteArray, header);
        QFETCH(QString, name);
        QCOMPARE(ContentDispositionFileName::fromHeader(header), name);
    }

    void longNamesAreCutToWholeCharactersWithin255Bytes_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<int>("bytes");
        QTest::newRow("10,000 ASCII") << QString(10'000, u'a') << 255;
        // Two-byte characters: 127 fit (254 bytes), the 128th would pass 255.
        QTest::newRow("two-byte") << QString(10'000, QChar(0xfc)) << 254;
        // A base letter with a combining accent is one character of three bytes: 85 fit.
        QTest::newRow("combining") << QStringLiteral("e\u0301").repeated(5'000) << 255;
    }
    void longNamesAreCutToWholeCharactersWithin255Bytes()
    {
        QFETCH(QString, raw);
        QFETCH(int, bytes);
        const QString name = ContentDispositionFileName::fromHeader("attachment; filename=\"" + raw.toUtf8() + "\"");
        QCOMPARE(name.toUtf8().size(), bytes);
        // The result must be an unchanged beginning of the input, with nothing replaced or
        // appended at the cut.
        QVERIFY(raw.startsWith(name));
        // In the combining row each e is followed by its accent, so a name ending in a bare e was
        // cut inside a character.
        if (name.endsWith(u'e'))
            QFAIL("an accent was cut from its letter");
    }
};

PELLORA_TEST_APPLESS_MAIN(TestContentDisposition)
#include "tst_contentdisposition.moc"
