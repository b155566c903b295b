/*
 * Feeds pasted company lists to the bulk input parser and checks the names kept, the text rebuilt
 * from them and the truncation flag. The rows cover splitting and trimming, the limit of 50 names
 * and the limit of 5,000 characters. One function checks all rows, so a new case needs only a row.
 */
#include "harness/TestRegistry.h"

#include "onboardingfavorites/BoundedBulkCompanyInput.h"

#include <QTest>

namespace {

// Fifty of these joined with ", " take 81 + 410 + 98 = 589 characters, so these rows test the name
// limit without nearing the character limit.
QStringList numberedNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("Company %1").arg(i);
    return names;
}

} // namespace

class TestBoundedBulkInput : public QObject
{
    Q_OBJECT
private slots:
    void bounds_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("truncated");

        QTest::newRow("empty pieces and blanks") << "Acme,,,;   \nGlobex" << QStringList{"Acme", "Globex"} << false;
        // Unicode counts CR LF as one grapheme, so a splitter that works on graphemes must know
        // the pair as a separator.
        QTest::newRow("CRLF splits once") << "Acme\r\nGlobex\r\nInitech" << QStringList{"Acme", "Globex", "Initech"}
                                          << false;
        QTest::newRow("lone CR") << "Acme\rGlobex" << QStringList{"Acme", "Globex"} << false;
        QTest::newRow("only separators") << ",;,\n\r\n ; " << QStringList{} << false;
        QTest::newRow("duplicates and case kept") << "acme, ACME" << QStringList{"acme", "ACME"} << false;
        QTest::newRow("inner blanks kept, unicode blanks trimmed")
            << QString::fromUtf16(u"\u00A0Acme  Labs\u2003; Globex") << QStringList{"Acme  Labs", "Globex"} << false;
        QTest::newRow("50 names") << numberedNames(50).join(", ") << numberedNames(50) << false;
        QTest::newRow("51 names") << numberedNames(51).join("\n") << numberedNames(50) << true;
        // The blank piece is dropped before names are counted, so the flag stays false.
        QTest::newRow("51st name blank is no name") << numberedNames(50).join(";") + ";  ;" << numberedNames(50)
                                                    << false;

        // Character limits: 49 names of 99 characters, each with its comma, fill 4,900.
        const QString x = QString(99, 'x');
        const QString head = (x + ',').repeated(49);
        QStringList heads;
        for (int i = 0; i < 49; ++i)
            heads << x;
        QTest::newRow("5,000 characters") << head + QString(100, 'y') << heads + QStringList{QString(100, 'y')}
                                          << false;
        // 4,900 + 99 + 1 makes 5,000, so the cut drops just the "z".
        QTest::newRow("5,001 characters, cut between names")
            << head + QString(99, 'y') + ",z" << heads + QStringList{QString(99, 'y')} << true;
        // The first 5,000 characters are sent even when the cut falls inside a name.
        QTest::newRow("5,001 characters, cut inside a name") << head + QString(101, 'y')
                                                             << heads + QStringList{QString(100, 'y')} << true;
        // All 50 names survive, yet the flag is set: it reports that characters were cut, not that
        // a name was lost.
        QTest::newRow("5,001 characters, separator just past the limit")
            << head + QString(100, 'y') + "," << heads + QStringList{QString(100, 'y')} << true;
        QTest::newRow("one name longer than the limit") << QString(5001, 'n') << QStringList{QString(5000, 'n')}
                                                        << true;
        QTest::newRow("megabytes without a separator") << QString(2'000'000, 'n')
                                                       << QStringList{QString(5000, 'n')} << true;
        // A combining mark joins its base into one character as the user sees it.
        const QString accented = QString::fromUtf16(u"e\u0301");
        // Each letter takes two code units, so the input has 5,100 units but 5,000 characters and
        // passes uncut.
        QTest::newRow("graphemes counted, not code units")
            << head + accented.repeated(100) << heads + QStringList{accented.repeated(100)} << false;
        QTest::newRow("5,001 characters of combined letters, cut whole")
            << accented.repeated(5001) << QStringList{accented.repeated(5000)} << true;
        // The comma and its mark form one character, which is not a plain comma, so nothing is
        // split.
        QTest::newRow("comma carrying a mark is text") << QString::fromUtf16(u"Acme,\u0301Globex")
                                                       << QStringList{QString::fromUtf16(u"Acme,\u0301Globex")}
                                                       << false;
    }
    void bounds()
    {
        QFETCH(QString, pasted);
        QFETCH(QStringList, names);
        QFETCH(bool, truncated);
        const BoundedBulkCompanyInput bounded = BoundedBulkCompanyInput::from(pasted);
        QCOMPARE(bounded.names, names);
        // The text is rebuilt with one name per line, so the pasted separators and outer blanks
        // are gone from it.
        QCOMPARE(bounded.text, names.join('\n'));
        QCOMPARE(bounded.wasTruncated, truncated);
    }

};

PELLORA_TEST_GUILESS_MAIN(TestBoundedBulkInput)
#include "tst_boundedbulkinput.moc"
