/*
 * Checks the content helpers of the completion bridge: which job is previewed, how many jobs are
 * counted, and the wording for resume, alerts and match score. Postings are built from small JSON
 * cards by job and jobs, then handed over as a favourites list and a top-match list. The texts are
 * produced while their table is filled, so the test slot itself just compares strings.
 */
#include "harness/TestRegistry.h"

#include "gettingstarted/CompletionBridgeContent.h"
#include "jobs/APIJobPosting.h"

#include <QJsonObject>
#include <QTest>

namespace {

// A job card as the server sends it, with a match score when one is given.
JobPosting job(qint64 id, std::optional<qint64> score = std::nullopt)
{
    QJsonObject card{{"id", id}, {"title", QStringLiteral("Role %1").arg(id)}, {"companyName", "Acme"}, {"companyId", 1}};
    // Without a score the key is left out entirely, which keeps "not scored" distinct from a score
    // of 0.
    if (score)
        card.insert("matchScore", *score);
    return JobPosting(*APIJobPosting::fromJson(card), QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC));
}

// Order and repeats are kept, since the preview depends on the first entry and the count has to
// cope with duplicates.
QList<JobPosting> jobs(std::initializer_list<qint64> ids)
{
    QList<JobPosting> out;
    for (qint64 id : ids)
        out.append(job(id));
    return out;
}

} // namespace

class TestCompletionBridgeContent : public QObject
{
    Q_OBJECT
private slots:
    void previewAndCount_data();
    void previewAndCount();
    void texts_data();
    void texts();
};

void TestCompletionBridgeContent::previewAndCount_data()
{
    QTest::addColumn<QList<JobPosting>>("favorites");
    QTest::addColumn<QList<JobPosting>>("top");
    // The cell is 0 where no preview is expected, so no row may use 0 as a real job id.
    QTest::addColumn<qint64>("previewId"); // 0: none
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("liveJobs");

    QTest::newRow("favourite first, all counted") << jobs({1, 2}) << jobs({3}) << qint64(1) << 3 << "3 matches loaded";
    QTest::newRow("top match without favourites") << jobs({}) << jobs({3, 4}) << qint64(3) << 2 << "2 matches loaded";
    QTest::newRow("one job in both lists counts once") << jobs({1}) << jobs({1}) << qint64(1) << 1 << "1 matches loaded";
    QTest::newRow("no jobs") << jobs({}) << jobs({}) << qint64(0) << 0 << "Inbox ready to refresh";
    // The scores 10 and 99 show that list membership decides, not the score: job 5 is previewed
    // although job 6 matches better.
    QTest::newRow("a favourite beats a better top match")
        << QList<JobPosting>{job(5, 10)} << QList<JobPosting>{job(6, 99)} << qint64(5) << 2 << "2 matches loaded";
    // Counting goes by distinct id over both lists: 7, 7 and 8, 7 hold just 7 and 8, so the count
    // is 2.
    QTest::newRow("a repeat within one list counts once") << jobs({7, 7}) << jobs({8, 7}) << qint64(7) << 2
                                                          << "2 matches loaded";
}

void TestCompletionBridgeContent::previewAndCount()
{
    QFETCH(QList<JobPosting>, favorites);
    QFETCH(QList<JobPosting>, top);
    QFETCH(qint64, previewId);
    QFETCH(int, count);
    QFETCH(QString, liveJobs);

    const std::optional<JobPosting> preview = CompletionBridgeContent::previewJob(favorites, top);
    QCOMPARE(preview ? preview->id() : qint64(0), previewId);
    QCOMPARE(CompletionBridgeContent::previewJobCount(favorites, top), count);
    // The text is made from the expected count, not the computed one, so a wrong count and wrong
    // wording fail on separate lines.
    QCOMPARE(CompletionBridgeContent::liveJobsDetail(count), liveJobs);
}

void TestCompletionBridgeContent::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    using namespace CompletionBridgeContent;
    // The first flag decides: once it is true, the second makes no difference to the text.
    QTest::newRow("resume scored while uploaded") << resumeReadinessDetail(true, true) << "Match scoring is running";
    QTest::newRow("resume scored") << resumeReadinessDetail(true, false) << "Match scoring is running";
    QTest::newRow("resume uploaded") << resumeReadinessDetail(false, true) << "Uploaded and ready";
    QTest::newRow("no resume") << resumeReadinessDetail(false, false) << "You can add it later";
    // Job alerts go to the account's other devices; this computer shows none.
    QTest::newRow("alerts chosen for favourites only") << alertsDetail(true, true) << "Favorites only, on your other devices";
    QTest::newRow("alerts chosen for every match") << alertsDetail(true, false) << "New matches, on your other devices";
    // With the first flag false the favourites choice is ignored, so both skipped rows expect the
    // same sentence.
    QTest::newRow("alerts skipped") << alertsDetail(false, false) << "Not set up: new matches wait in New Jobs";
    QTest::newRow("alerts skipped, favourites only saved earlier")
        << alertsDetail(false, true) << "Not set up: new matches wait in New Jobs";
    QTest::newRow("not scored yet") << matchBadgeText(std::nullopt) << "Scoring soon";
    // Zero must not be treated like a missing score, which reads "Scoring soon".
    QTest::newRow("a score of zero is a score") << matchBadgeText(0) << "0% match";
    QTest::newRow("scored") << matchBadgeText(87) << "87% match";
}

void TestCompletionBridgeContent::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

PELLORA_TEST_GUILESS_MAIN(TestCompletionBridgeContent)
#include "tst_completionbridgecontent.moc"
