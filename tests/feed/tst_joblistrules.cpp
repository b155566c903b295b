/*
 * Checks the job list's rules as plain function calls, with no list, backend or window behind
 * them. The selection tests pass ids and flags straight in, while the badge and label tests first
 * build a posting through ruleJob from a few JSON fields. Qt Test runs each slot that has a _data
 * partner once per row of that partner's table, so a new case is normally a new row.
 */
#include "feed/JobListSelectionReconciliation.h"
#include "feed/JobRowPresentation.h"
#include "harness/TestRegistry.h"
#include "jobs/JobFormatters.h"

#include <QJsonObject>
#include <QTest>

namespace {

// Lays the fields in extra over a default card, so a test names just what it cares about; a key
// that is already in the card replaces the default. The merged card must still parse, because the
// result of fromJson is dereferenced straight away.
JobPosting ruleJob(const QJsonObject &extra)
{
    QJsonObject json{{"id", 7}, {"title", "Product Manager"}, {"company_name", "Acme"}, {"company_id", 3},
                     {"first_seen_at", "2026-11-01T10:00:00Z"}};
    // Funding and the accelerator batch come in the card's company block.
    QJsonObject company;
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        if (it.key() == u"funding_series" || it.key() == u"valuation_millions" || it.key() == u"yc_batch")
            company.insert(it.key(), it.value());
        else
            json.insert(it.key(), it.value());
    }
    // Without funding or batch fields the card carries no company block at all. With one, the
    // block repeats the id and name of the top-level fields, so both describe the same company.
    if (!company.isEmpty()) {
        company.insert("id", 3);
        company.insert("name", "Acme");
        json.insert("company", company);
    }
    // A fixed instant instead of the current time keeps results the same on any day.
    return JobPosting(*APIJobPosting::fromJson(json), QDateTime::fromString("2026-12-01T00:00:00Z", Qt::ISODate));
}

} // namespace

// The job list's pure rules: which row is selected as rows come and go, and what a row
// shows beside the record's fields.
class TestJobListRules : public QObject
{
    Q_OBJECT

private slots:
    void nextRowTakesTheLeavingRowsPlace_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<int>("index");
        QTest::addColumn<qint64>("next"); // -1: none
        // The index is the leaving row's place in the list that still holds it: taking index 1 out
        // of 1, 2, 3 selects 3, and taking index 2 out falls back to 2.
        QTest::newRow("middle: the next row") << QList<qint64>{1, 2, 3} << 1 << qint64(3);
        QTest::newRow("last: the previous row") << QList<qint64>{1, 2, 3} << 2 << qint64(2);
        QTest::newRow("only row: none") << QList<qint64>{1} << 0 << qint64(-1);
    }
    void nextRowTakesTheLeavingRowsPlace()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(int, index);
        QFETCH(qint64, next);
        // The table's -1 becomes an empty optional here, so "none" is compared as a missing id and
        // not as a number.
        QCOMPARE(JobListSelectionReconciliation::nextJobId(ids, index),
                 next < 0 ? std::nullopt : std::optional<qint64>(next));
    }

    void selectionRules()
    {
        using namespace JobListSelectionReconciliation;
        const QList<qint64> visible{1, 2};
        // Job 2 is visible and becomes the selection; 9 is not in the list, and 2 with a 1 as
        // second argument also gives none.
        QCOMPARE(selectionForDetailChange(2, std::nullopt, visible), std::optional<qint64>(2));
        QCOMPARE(selectionForDetailChange(9, std::nullopt, visible), std::nullopt);
        QCOMPARE(selectionForDetailChange(2, 1, visible), std::nullopt);
        QVERIFY(shouldReplaceStaleDetail(5, 5));
        QVERIFY(!shouldReplaceStaleDetail(5, std::nullopt));
        // Deferral holds for just the first combination: an error text, or true as the second
        // flag, ends it.
        QVERIFY(shouldDeferStaleDetailReplacement(true, false, std::nullopt));
        QVERIFY(!shouldDeferStaleDetailReplacement(true, false, QString("Failed to load jobs")));
        QVERIFY(!shouldDeferStaleDetailReplacement(true, true, std::nullopt));
        // Job 5 is absent from the visible 1 and 2, which is what lets its detail be replaced. The
        // cases below change one condition at a time, and each turns the answer to false.
        QVERIFY(shouldReplaceDepartedMutationDetail(5, 5, visible, true, false));
        QVERIFY(!shouldReplaceDepartedMutationDetail(2, 2, visible, true, false)); // removal still pending
        QVERIFY(!shouldReplaceDepartedMutationDetail(5, 5, visible, false, false));
        QVERIFY(!shouldReplaceDepartedMutationDetail(5, 5, visible, true, true));
    }

    void matchScoreBands_data()
    {
        QTest::addColumn<qint64>("score");
        QTest::addColumn<QString>("color");
        // Rows sit on both sides of each boundary, so the lower bounds 75, 55, 40 and 25 belong to
        // the better band: 55 is still 22D3EE, 54 already F59E0B.
        QTest::newRow("75") << qint64(75) << "34D399";
        QTest::newRow("74") << qint64(74) << "22D3EE";
        QTest::newRow("55") << qint64(55) << "22D3EE";
        QTest::newRow("54") << qint64(54) << "F59E0B";
        QTest::newRow("40") << qint64(40) << "F59E0B";
        QTest::newRow("39") << qint64(39) << "F97316";
        QTest::newRow("25") << qint64(25) << "F97316";
        QTest::newRow("24") << qint64(24) << "EF4444";
    }
    void matchScoreBands()
    {
        QFETCH(qint64, score);
        QFETCH(QString, color);
        QCOMPARE(JobFormatters::matchScoreColor(score), color);
    }

    void badges_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QString>("funding");
        QTest::addColumn<QString>("accelerator");
        QTest::newRow("stage and millions") << QJsonObject{{"funding_series", "Series B"}, {"valuation_millions", 850}}
                                            << "Series B \u00b7 $850M" << "";
        // The unit is picked before rounding: 999.6 is below 1000, so it stays in millions and
        // then rounds to $1000M, while exactly 1000 turns into $1B.
        QTest::newRow("just below a billion") << QJsonObject{{"funding_series", "Series B"}, {"valuation_millions", 999.6}}
                                              << "Series B \u00b7 $1000M" << "";
        QTest::newRow("a billion") << QJsonObject{{"funding_series", "Series B"}, {"valuation_millions", 1000}}
                                   << "Series B \u00b7 $1B" << "";
        QTest::newRow("stage alone") << QJsonObject{{"funding_series", "Seed"}} << "Seed" << "";
        // A stage that is not accepted drops the whole badge, valuation included.
        QTest::newRow("stage not allowed") << QJsonObject{{"funding_series", "Grant"}, {"valuation_millions", 5}} << ""
                                           << "";
        // The batch is trimmed and put in upper case, so " w21 " reads W21; blanks alone give no
        // badge.
        QTest::newRow("batch") << QJsonObject{{"yc_batch", " w21 "}} << "" << "YC W21";
        QTest::newRow("blank batch") << QJsonObject{{"yc_batch", "   "}} << "" << "";
    }
    void badges()
    {
        QFETCH(QJsonObject, fields);
        QFETCH(QString, funding);
        QFETCH(QString, accelerator);
        const JobPosting job = ruleJob(fields);
        // A missing badge is turned into an empty string to match the empty cells of the table.
        QCOMPARE(JobRowPresentation::fundingBadgeText(job).value_or(QString()), funding);
        QCOMPARE(JobRowPresentation::acceleratorBadgeText(job).value_or(QString()), accelerator);
    }

    void spokenLabel()
    {
        const JobPosting job = ruleJob({{"match_score", 82}, {"user_status", "applying"}});
        const QString label = JobRowPresentation::accessibilityLabel(job, QDateTime::fromString("2026-12-01T00:00:00Z", Qt::ISODate));
        // Start, middle and end are checked separately, leaving the rest of the label free to
        // change. The status "applying" must be spoken as "Check later".
        QVERIFY2(label.startsWith("Product Manager, Acme, "), qPrintable(label));
        QVERIFY2(label.contains(", Remote, "), qPrintable(label));
        QVERIFY2(label.endsWith(", Match 82 percent, Check later"), qPrintable(label));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestJobListRules)
#include "tst_joblistrules.moc"
