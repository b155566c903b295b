/*
 * Runs HexColor::fromHex over a table of texts, compares the 8-bit RGBA values, and checks that
 * HexColor::color agrees. The rows show the length choosing the form: 3, 6 or 8 characters,
 * counted without outer blanks and a leading hash.
 */
#include "harness/TestRegistry.h"
#include "ui/HexColor.h"

#include <QTest>

class TestHexColor : public QObject
{
    Q_OBJECT

private slots:
    void readsHexTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");

        // Expected for the other lengths: red 1, green 1, blue 0 and an alpha of 1 out of 255.
        const QColor almostClear = QColor::fromRgb(1, 1, 0, 1);
        QTest::newRow("six digits") << "0068B1" << QColor::fromRgb(0, 104, 177);
        QTest::newRow("leading hash") << "#0068B1" << QColor::fromRgb(0, 104, 177);
        QTest::newRow("surrounding blanks") << "  0068b1 \n" << QColor::fromRgb(0, 104, 177);
        QTest::newRow("ARGB") << "80FF0000" << QColor::fromRgb(255, 0, 0, 128);
        QTest::newRow("transparent white") << "00FFFFFF" << QColor::fromRgb(255, 255, 255, 0);
        QTest::newRow("short white") << "FFF" << QColor::fromRgb(255, 255, 255);
        // Each digit is doubled: a becomes AA, which is 170.
        QTest::newRow("short lower case") << "abc" << QColor::fromRgb(170, 187, 204);
        QTest::newRow("five characters") << "12345" << almostClear;
        QTest::newRow("seven characters") << "1234567" << almostClear;
        QTest::newRow("empty") << "" << almostClear;
        QTest::newRow("only a hash") << "#" << almostClear;
        QTest::newRow("six non-hex letters") << "GGGGGG" << QColor::fromRgb(0, 0, 0);
        // Eight characters are read as ARGB; the value is 1A1B1E, so the top byte, the alpha, is
        // 0.
        QTest::newRow("0x prefix counts towards the length") << "0x1A1B1E" << QColor::fromRgb(26, 27, 30, 0);
        // Six characters, so opaque; the scan ends after 12, which is 18 and lands in the blue
        // byte.
        QTest::newRow("inner blank stops the scan") << "12 345" << QColor::fromRgb(0, 0, 18);
        QTest::newRow("background token") << "1A1B1E" << QColor::fromRgb(26, 27, 30);
    }
    void readsHexTexts()
    {
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor color = HexColor::fromHex(text);
        QCOMPARE(color.rgba(), expected.rgba());
        QCOMPARE(color.spec(), QColor::Rgb);
        QCOMPARE(HexColor::color(text), color);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestHexColor)
#include "tst_hexcolor.moc"
