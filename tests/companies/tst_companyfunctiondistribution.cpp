/*
 * Checks the arithmetic behind a chart of job counts per function: which keys become slices, in
 * what order, under which label and colour, and with what rounded share. A data row sends its map
 * through totalJobs() and slices(), then hands that total to sharePercent() for each slice and
 * compares the resulting text.
 */
#include "harness/TestRegistry.h"

#include "companies/CompanyFunctionDistribution.h"

#include <QTest>

using FunctionCounts = QMap<QString, qint64>;

// The chart's slices, labels, colours and shares.
class TestCompanyFunctionDistribution : public QObject
{
    Q_OBJECT

private slots:
    void slicesAndShares_data()
    {
        QTest::addColumn<FunctionCounts>("counts");
        QTest::addColumn<QStringList>("rows"); // label share% value, in slice order
        QTest::addColumn<qint64>("total");

        QTest::newRow("empty") << FunctionCounts{} << QStringList{} << qint64(0);
        QTest::newRow("all zero") << FunctionCounts{{"product", 0}, {"design", 0}} << QStringList{} << qint64(0);
        QTest::newRow("unknown key in title case, most jobs first")
            << FunctionCounts{{"engineering", 5}, {"product", 3}, {"research", 2}}
            << QStringList{"Engineering 50% 5", "Product 30% 3", "Research 20% 2"} << qint64(10);
        // Each share is 1/3, rounded to 33, so the shares add up to 99 and not 100. Equal counts
        // come out in alphabetical order.
        QTest::newRow("shares rounded one by one")
            << FunctionCounts{{"sales", 1}, {"support", 1}, {"legal", 1}}
            << QStringList{"Legal 33% 1", "Sales 33% 1", "Support 33% 1"} << qint64(3);
        QTest::newRow("zero counts leave the slices but stay in the total")
            << FunctionCounts{{"design", 1}, {"data", 0}, {"people", -0}}
            << QStringList{"Design 100% 1"} << qint64(1);
        // 7 of 8 is 87.5 and gives 88; 1 of 8 is 12.5 and gives 13, so these two shares add up to
        // 101.
        QTest::newRow("halves round away from zero")
            << FunctionCounts{{"partnerships", 1}, {"finance", 7}}
            << QStringList{"Finance 88% 7", "BD & Partnerships 13% 1"} << qint64(8);
        QTest::newRow("case differs: not the table's key")
            << FunctionCounts{{"Product", 2}, {"customer success", 1}}
            << QStringList{"Product 67% 2", "Customer Success 33% 1"} << qint64(3);
    }

    void slicesAndShares()
    {
        // The alias is needed here: the comma in QMap<QString, qint64> would split the macro's
        // arguments.
        QFETCH(FunctionCounts, counts);
        QFETCH(QStringList, rows);
        QFETCH(qint64, total);

        const qint64 sum = CompanyFunctionDistribution::totalJobs(counts);
        QCOMPARE(sum, total);
        QStringList shown;
        for (const auto &slice : CompanyFunctionDistribution::slices(counts))
            shown << QStringLiteral("%1 %2% %3")
                         .arg(slice.label)
                         .arg(CompanyFunctionDistribution::sharePercent(slice.value, sum))
                         .arg(slice.value);
        QCOMPARE(shown, rows);
    }

    void coloursComeFromTheChartsTable()
    {
        const QColor gray = CompanyFunctionDistribution::color(QStringLiteral("other"));
        // An unknown key, and a known one written in another case, both get the gray of "other".
        QCOMPARE(CompanyFunctionDistribution::color(QStringLiteral("research")), gray);
        QCOMPARE(CompanyFunctionDistribution::color(QStringLiteral("Product")), gray);
        QVERIFY(CompanyFunctionDistribution::color(QStringLiteral("product")) != gray);
        QCOMPARE(CompanyFunctionDistribution::color(QStringLiteral("legal")), QColor::fromRgbF(0.55f, 0.27f, 0.07f));
        // A total of zero gives a share of 0 instead of a division by zero.
        QCOMPARE(CompanyFunctionDistribution::sharePercent(3, 0), 0);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestCompanyFunctionDistribution)
#include "tst_companyfunctiondistribution.moc"
