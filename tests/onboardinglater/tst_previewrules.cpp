/*
 * Checks the ordering and query rules directly, with no backend, store or waiting. The ordering
 * test turns JSON cards into jobs, passes them with a limit to the sort policy and compares the
 * resulting ids. The query tests build filters from preferences and look at which optional fields
 * are filled.
 */
#include "harness/TestRegistry.h"

#include "PreviewJobs.h"
#include "onboardinglater/HuntPreviewJobQuery.h"
#include "onboardinglater/HuntPreviewJobSortPolicy.h"

#include <QTest>

using namespace PreviewJobs;
using Cards = QList<QJsonObject>;

// The newest-first order of the preview lanes and the query built from the preferences.
class TestPreviewRules : public QObject
{
    Q_OBJECT
private slots:
    void ordering_data()
    {
        QTest::addColumn<Cards>("cards");
        // Rows have to stream qsizetype(3) and not a plain 3: Qt Test requires each value to have
        // its column's exact type.
        QTest::addColumn<qsizetype>("limit");
        QTest::addColumn<QList<qint64>>("expected");
        // A day-only job counts as noon UTC of its day.
        QTest::newRow("15:00 before the day-only job")
            << Cards{dayCard(1, "2026-03-05"), card(2, "2026-03-05T15:00:00Z")} << qsizetype(3)
            << QList<qint64>{2, 1};
        // 09:00 is before noon, so the day-only job is the newer one. The input has them the other
        // way round, so the expected order cannot come from leaving the list alone.
        QTest::newRow("09:00 after the day-only job")
            << Cards{card(2, "2026-03-05T09:00:00Z"), dayCard(1, "2026-03-05")} << qsizetype(3)
            << QList<qint64>{1, 2};
        // Jobs 5 and 3 share an instant and keep their input order, which needs a stable sort; a
        // tie-break on ascending id would give 3 before 5.
        QTest::newRow("equal instants keep their order")
            << Cards{card(5, "2026-03-01T10:00:00Z"), card(3, "2026-03-01T10:00:00Z"), card(4, "2026-03-02T10:00:00Z")}
            << qsizetype(3) << QList<qint64>{4, 5, 3};
        QTest::newRow("dateless last, in input order")
            << Cards{card(7), card(8, "2026-01-01T00:00:00Z"), card(9)} << qsizetype(3) << QList<qint64>{8, 7, 9};
        // The input runs oldest first, so sorting must come before cutting: cutting first would
        // leave 3, 2, 1.
        QTest::newRow("cut to the limit")
            << Cards{card(1, "2026-03-01T00:00:00Z"), card(2, "2026-03-02T00:00:00Z"), card(3, "2026-03-03T00:00:00Z"),
                     card(4, "2026-03-04T00:00:00Z"), card(5, "2026-03-05T00:00:00Z")}
            << qsizetype(3) << QList<qint64>{5, 4, 3};
        QTest::newRow("limit 0") << Cards{card(1, "2026-03-01T00:00:00Z")} << qsizetype(0) << QList<qint64>{};
        // A limit beyond the end returns what there is.
        QTest::newRow("limit above the count")
            << Cards{card(1, "2026-03-01T00:00:00Z"), card(2, "2026-03-02T00:00:00Z")} << qsizetype(10)
            << QList<qint64>{2, 1};
        QTest::newRow("empty") << Cards{} << qsizetype(3) << QList<qint64>{};
    }
    void ordering()
    {
        QFETCH(Cards, cards);
        QFETCH(qsizetype, limit);
        QFETCH(QList<qint64>, expected);
        QList<JobPosting> jobs;
        for (const QJsonObject &c : cards)
            jobs.append(job(c));
        QCOMPARE(ids(HuntPreviewJobSortPolicy::topJobs(jobs, limit)), expected);
    }

    // Pins the exact instant, which the ordering rows only place between 09:00 and 15:00.
    void dayOnlyJobCountsAsNoonUTC()
    {
        QCOMPARE(HuntPreviewJobSortPolicy::orderingInstant(job(dayCard(1, "2026-03-05"))),
                 QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::UTC));
    }

    void queryFollowsTheModality_data()
    {
        QTest::addColumn<int>("modality");
        QTest::addColumn<bool>("hasExperience");
        QTest::addColumn<bool>("hasLevels");
        QTest::newRow("full time: ranges, no levels") << int(JobModality::FullTime) << true << false;
        QTest::newRow("internship: levels, no ranges") << int(JobModality::Internship) << false << true;
        QTest::newRow("all: both") << int(JobModality::All) << true << true;
    }
    void queryFollowsTheModality()
    {
        QFETCH(int, modality);
        QFETCH(bool, hasExperience);
        QFETCH(bool, hasLevels);
        JobPreferences p;
        p.jobModality = JobModality(modality);
        // Given largest first but expected as "0-2", "6+": the query puts the ranges in ascending
        // order, whatever the order of choice.
        p.experienceRanges = {ExperienceRange::SixPlus, ExperienceRange::ZeroToTwo};
        p.internshipLevels = {QStringLiteral("mba")};
        const JobFeedFilters filters = HuntPreviewJobQuery::jobs(p, 3);
        QCOMPARE(filters.experienceRanges.has_value(), hasExperience);
        // Guards the dereference, since reading an empty optional is undefined.
        if (hasExperience)
            QCOMPARE(*filters.experienceRanges, (QStringList{"0-2", "6+"}));
        QCOMPARE(filters.internshipLevels.has_value(), hasLevels);
        QCOMPARE(filters.sort, QStringLiteral("newest"));
        QCOMPARE(filters.limit, 3);
        QCOMPARE(filters.offset, 0);
        QVERIFY(!filters.companyId);
        QVERIFY(!filters.favoriteCompaniesOnly);
        // The company search follows the same modality rule for levels as the job query.
        QCOMPARE(HuntPreviewJobQuery::companySearch(p).internshipLevels.has_value(), hasLevels);
    }

    // Full time normally sends ranges, yet an empty choice gives no value at all, so the filter is
    // absent and not an empty list.
    void noRangesChosenSendsNone()
    {
        JobPreferences p;
        p.jobModality = JobModality::FullTime;
        QVERIFY(!HuntPreviewJobQuery::experienceRanges(p));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestPreviewRules)
#include "tst_previewrules.moc"
