/*
 * Checks that graphemeCount counts what a reader sees as one character, not the UTF-16 units that
 * QString::size() returns.
 */
#include "harness/TestRegistry.h"
#include "core/GraphemeCount.h"

#include <QTest>

// Lengths the app shows, sends or limits are counted as a person counts characters.
class TestGraphemeCount : public QObject
{
    Q_OBJECT
private slots:
    void countsWhatAPersonSees_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("plain") << QStringLiteral("Data") << 4;
        // The accent is a code unit of its own, so the string has size 4 but count 3.
        QTest::newRow("letter with a combining accent") << QStringLiteral("Zoe\u0301") << 3;
        QTest::newRow("emoji outside the basic plane") << QStringLiteral("\U0001F680 go") << 4;
        // Three surrogate pairs and two joiners make eight code units for one visible character.
        QTest::newRow("family joined by zero-width joiners")
            << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467") << 1;
        QTest::newRow("flag of two regional indicators") << QStringLiteral("\U0001F1E9\U0001F1EA") << 1;
        // The line break pair counts once, between a and b.
        QTest::newRow("carriage return and line feed") << QStringLiteral("a\r\nb") << 3;
    }
    void countsWhatAPersonSees()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QCOMPARE(graphemeCount(text), qsizetype(count));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestGraphemeCount)
#include "tst_graphemecount.moc"
