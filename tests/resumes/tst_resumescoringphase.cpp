/*
 * Checks the value logic behind the scoring display through direct calls, with no coordinator,
 * clock or store involved. decode() feeds JSON text to the reply parser, while run() builds a
 * progress record in code for the phase rules. Most checks are tables: a function ending in _data
 * fills the rows, and its namesake runs once for each row. The expected texts depend on the locale
 * that initTestCase() sets before the first row.
 */
#include "harness/TestRegistry.h"
#include "jobs/ResumeScoringProgressResponse.h"
#include "resumes/ResumeScoringPhase.h"

#include <QJsonDocument>
#include <QLocale>
#include <QTest>

// The scoring-progress reply is strict; the phase follows the resume's status first and
// the run's second; every phase has its title, spoken progress and remaining-time text.

namespace {

using Phase = ResumeScoringPhase;

// Sets the event type, the status and the two counts and leaves the optional fields empty, so the
// phase expected of a row follows from its status and counts alone.
ResumeScoringProgress run(const QString &status, qint64 scored, qint64 total)
{
    ResumeScoringProgress progress;
    progress.eventType = QStringLiteral("scoring_progress");
    progress.status = status;
    progress.scoredJobs = scored;
    progress.totalJobs = total;
    return progress;
}

// Text that is not valid JSON, or not an object, becomes an empty object here. A slip in a row's
// literal therefore shows up as a reply without its keys and not as a parse error.
std::optional<ResumeScoringProgressResponse> decode(const QByteArray &json)
{
    return ResumeScoringProgressResponse::fromJson(QJsonDocument::fromJson(json).object());
}

} // namespace


class TestResumeScoringPhase : public QObject
{
    Q_OBJECT
private slots:
    // The expected strings contain grouped numbers such as "1,500". Without a fixed default locale
    // they would change with the machine that runs the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // A reply has three outcomes: rejected, accepted without progress, or accepted with progress.
    // A missing progress key and a null one mean the same. In rows that do not decode, hasProgress
    // is a filler that decoding() does not look at.
    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("hasProgress");
        // The start time "x" is no date, and the reply still decodes.
        const QByteArray full = R"({"success":true,"progress":{"event_type":"scoring","total_jobs":40,"scored_jobs":3,)"
                                R"("status":"scoring","started_at":"x","estimated_seconds_remaining":90,)"
                                R"("run_id":"r1","resume_id":7,"is_complete":false}})";
        QTest::newRow("full") << full << true << true;
        QTest::newRow("no progress key") << QByteArray(R"({"success":true})") << true << false;
        QTest::newRow("null progress") << QByteArray(R"({"success":true,"progress":null})") << true << false;
        QTest::newRow("camel keys") << QByteArray(R"({"success":true,"progress":{"eventType":"e","totalJobs":1,)"
                                                  R"("scoredJobs":0,"status":"queued"}})")
                                    << true << true;
        // One missing count rejects the whole reply; the parser does not accept it with the
        // progress left out.
        QTest::newRow("no scored_jobs")
            << QByteArray(R"({"success":true,"progress":{"event_type":"e","total_jobs":1,"status":"queued"}})")
            << false << false;
        // An optional field may be absent, as resume_id is in the row with camel keys, but a value
        // of the wrong type rejects the reply. The text "7" is not turned into a number.
        QTest::newRow("resume_id as text")
            << QByteArray(R"({"success":true,"progress":{"event_type":"e","total_jobs":1,"scored_jobs":0,)"
                          R"("status":"queued","resume_id":"7"}})")
            << false << false;
        // A count of 1.5 is rejected and not rounded.
        QTest::newRow("fractional count")
            << QByteArray(R"({"success":true,"progress":{"event_type":"e","total_jobs":1.5,"scored_jobs":0,)"
                          R"("status":"queued"}})")
            << false << false;
        // Null progress is acceptable in itself, as an earlier row shows, so what fails here is
        // the absence of success.
        QTest::newRow("no success") << QByteArray(R"({"progress":null})") << false << false;
    }
    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, decodes);
        QFETCH(bool, hasProgress);
        const auto reply = decode(json);
        QCOMPARE(reply.has_value(), decodes);
        if (reply)
            QCOMPARE(reply->progress.has_value(), hasProgress);
    }

    void fullRecordKeepsEveryField()
    {
        const auto reply = decode(R"({"success":true,"progress":{"event_type":"scoring","total_jobs":40,)"
                                  R"("scored_jobs":3,"status":"scoring","estimated_seconds_remaining":90,)"
                                  R"("run_id":"r1","resume_id":7}})");
        // QVERIFY leaves the function when it fails, so the lines below dereference both optionals
        // only when they hold a value.
        QVERIFY(reply && reply->progress);
        QCOMPARE(reply->progress->estimatedSecondsRemaining, std::optional<qint64>(90));
        QCOMPARE(reply->progress->runId, std::optional<QString>("r1"));
        QCOMPARE(reply->progress->resumeId, std::optional<qint64>(7));
        // A key that the JSON lacks stays nullopt and does not become an empty text.
        QCOMPARE(reply->progress->completedAt, std::nullopt);
    }

    // The resume's status is looked at first. A failed or error status gives failed; no status,
    // ready or completed lets the run decide; the other statuses here give parsing. Case does not
    // matter in either status.
    void resolve_data()
    {
        QTest::addColumn<std::optional<QString>>("status");
        QTest::addColumn<std::optional<ResumeScoringProgress>>("progress");
        QTest::addColumn<Phase>("expected");
        // A typed empty optional, because QTest requires the streamed value to have exactly the
        // column's type; a bare std::nullopt would not match.
        const std::optional<ResumeScoringProgress> none;
        // The scored count separates two phases of one run status: 0 of 40 is scoring, while 3 of
        // 40 in the next row is partial.
        QTest::newRow("Ready, SCORING 0 of 40") << std::optional<QString>("Ready") << std::optional(run("SCORING", 0, 40))
                                               << Phase::scoring(0, 40);
        QTest::newRow("ready, scoring 3 of 40") << std::optional<QString>("ready") << std::optional(run("scoring", 3, 40))
                                               << Phase::partial(3, 40);
        // A completed resume status speaks of the resume and not of the scoring, so the run still
        // decides: 2 of 5 gives partial.
        QTest::newRow("processing counts as scoring")
            << std::optional<QString>("completed") << std::optional(run("Processing", 2, 5)) << Phase::partial(2, 5);
        // Even a finished run does not count while the resume is only uploaded.
        QTest::newRow("uploaded is parsing whatever the run")
            << std::optional<QString>("uploaded") << std::optional(run("completed", 5, 5)) << Phase::parsing();
        // An empty status is a status that is not recognised, hence parsing. No status at all
        // gives queued, as a later row shows.
        QTest::newRow("empty status is parsing") << std::optional<QString>("") << none << Phase::parsing();
        // The text is compared without trimming, so " ready" does not match ready.
        QTest::newRow("leading space is parsing") << std::optional<QString>(" ready") << none << Phase::parsing();
        QTest::newRow("ERROR") << std::optional<QString>("ERROR") << std::optional(run("scoring", 1, 2)) << Phase::failed();
        QTest::newRow("failed") << std::optional<QString>("failed") << none << Phase::failed();
        QTest::newRow("no status, no run") << std::optional<QString>() << none << Phase::queued();
        QTest::newRow("ready, no run") << std::optional<QString>("READY") << none << Phase::queued();
        // The counts are passed on as reported: 12 of 40 stays 12 of 40 in a completed phase.
        QTest::newRow("no status, completed run")
            << std::optional<QString>() << std::optional(run("completed", 12, 40)) << Phase::completed(12, 40);
        QTest::newRow("run failed") << std::optional<QString>() << std::optional(run("Failed", 1, 2)) << Phase::failed();
        QTest::newRow("run queued") << std::optional<QString>() << std::optional(run("queued", 0, 2)) << Phase::queued();
        QTest::newRow("run pending") << std::optional<QString>() << std::optional(run("pending", 0, 2)) << Phase::queued();
        // A run whose status is empty falls back to queued, where an empty resume status falls
        // back to parsing.
        QTest::newRow("run empty") << std::optional<QString>() << std::optional(run("", 0, 2)) << Phase::queued();
    }
    void resolve()
    {
        QFETCH(std::optional<QString>, status);
        QFETCH(std::optional<ResumeScoringProgress>, progress);
        QFETCH(Phase, expected);
        QCOMPARE(Phase::resolve(status, progress), expected);
    }

    // The spoken text is the title, followed by a percentage for scoring and partial phases with a
    // total above zero. The other phases speak just the title.
    void texts_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("spoken");
        const QString scoring = QStringLiteral("Scoring your jobs\u2026");
        QTest::newRow("idle") << Phase::idle() << "" << "";
        QTest::newRow("parsing") << Phase::parsing() << QStringLiteral("Reading your resume\u2026")
                                 << QStringLiteral("Reading your resume\u2026");
        QTest::newRow("queued") << Phase::queued() << QStringLiteral("Resume ready \u2014 match scoring is queued")
                                << QStringLiteral("Resume ready \u2014 match scoring is queued");
        QTest::newRow("scoring 0 of 40") << Phase::scoring(0, 40) << scoring << scoring + ". 0 percent complete.";
        // With a total of 0 there is nothing to divide by, so the percentage is left out.
        QTest::newRow("scoring 0 of 0") << Phase::scoring(0, 0) << scoring << scoring;
        QTest::newRow("partial 1 of 3") << Phase::partial(1, 3) << "Match scores available for 1 of 3 jobs"
                                        << "Match scores available for 1 of 3 jobs. 33 percent complete.";
        QTest::newRow("partial grouped") << Phase::partial(1500, 2000) << "Match scores available for 1,500 of 2,000 jobs"
                                         << "Match scores available for 1,500 of 2,000 jobs. 75 percent complete.";
        // The title shows the counts as they came, 250 of 100, while the percentage is held at
        // 100. The next row does the same at the lower end: -5 is shown and 0 percent is spoken.
        QTest::newRow("partial over total is 100 percent")
            << Phase::partial(250, 100) << "Match scores available for 250 of 100 jobs"
            << "Match scores available for 250 of 100 jobs. 100 percent complete.";
        QTest::newRow("partial negative is 0 percent")
            << Phase::partial(-5, 100) << "Match scores available for -5 of 100 jobs"
            << "Match scores available for -5 of 100 jobs. 0 percent complete.";
        // Multiplying this count by 100 would overflow a qint64, so the row guards how the
        // percentage is computed. Its title is taken from title() itself, which leaves the
        // percentage as the part under test.
        QTest::newRow("partial huge counts") << Phase::partial(std::numeric_limits<qint64>::max(), 1)
                                             << Phase::partial(std::numeric_limits<qint64>::max(), 1).title()
                                             << Phase::partial(std::numeric_limits<qint64>::max(), 1).title()
                + ". 100 percent complete.";
        // A count of zero gives a sentence without a number, so the user does not read "0 jobs
        // updated".
        QTest::newRow("completed nothing") << Phase::completed(0, 50)
                                           << QStringLiteral("Match scoring complete \u2014 your scores are up to date")
                                           << QStringLiteral("Match scoring complete \u2014 your scores are up to date");
        // The completed title uses the count capped by the total, so 120 of 100 reads as 100 jobs.
        // The next row has no total to cap with and keeps its 7. reportedCount() checks the same
        // rule on its own.
        QTest::newRow("completed over total") << Phase::completed(120, 100)
                                              << QStringLiteral("Match scoring complete \u2014 100 jobs updated")
                                              << QStringLiteral("Match scoring complete \u2014 100 jobs updated");
        QTest::newRow("completed no total") << Phase::completed(7, 0)
                                            << QStringLiteral("Match scoring complete \u2014 7 jobs updated")
                                            << QStringLiteral("Match scoring complete \u2014 7 jobs updated");
        QTest::newRow("completed grouped") << Phase::completed(1500, 2000)
                                           << QStringLiteral("Match scoring complete \u2014 1,500 jobs updated")
                                           << QStringLiteral("Match scoring complete \u2014 1,500 jobs updated");
        QTest::newRow("failed") << Phase::failed() << "Resume analysis needs another try"
                                << "Resume analysis needs another try";
    }
    void texts()
    {
        QFETCH(Phase, phase);
        QFETCH(QString, title);
        QFETCH(QString, spoken);
        QCOMPARE(phase.title(), title);
        QCOMPARE(phase.accessibilityValue(), spoken);
        // Idle is the one phase that is hidden, which matches its empty title and empty spoken
        // text.
        QCOMPARE(phase.isVisible(), phase.kind != Phase::Kind::Idle);
    }

    // Seconds are rounded up to whole minutes: 60 gives 1, 61 gives 2, 121 gives 3. The rows sit
    // on both sides of each boundary. Zero, a negative value and no value give no label, so the
    // text does not promise "0 minutes".
    void timeLabel_data()
    {
        QTest::addColumn<std::optional<qint64>>("seconds");
        QTest::addColumn<std::optional<QString>>("label");
        const std::optional<QString> one("About 1 minute remaining");
        QTest::newRow("none") << std::optional<qint64>() << std::optional<QString>();
        QTest::newRow("0") << std::optional<qint64>(0) << std::optional<QString>();
        QTest::newRow("-5") << std::optional<qint64>(-5) << std::optional<QString>();
        QTest::newRow("1") << std::optional<qint64>(1) << one;
        QTest::newRow("59") << std::optional<qint64>(59) << one;
        QTest::newRow("60") << std::optional<qint64>(60) << one;
        QTest::newRow("61") << std::optional<qint64>(61) << std::optional<QString>("About 2 minutes remaining");
        QTest::newRow("120") << std::optional<qint64>(120) << std::optional<QString>("About 2 minutes remaining");
        QTest::newRow("121") << std::optional<qint64>(121) << std::optional<QString>("About 3 minutes remaining");
    }
    void timeLabel()
    {
        QFETCH(std::optional<qint64>, seconds);
        QFETCH(std::optional<QString>, label);
        QCOMPARE(Phase::estimatedTimeLabel(seconds), label);
    }

    // A count of zero or less is not reported at all. Otherwise the total caps it, 12 of 10
    // becoming 10, unless the total is 0, in which case 5 stays 5.
    void reportedCount()
    {
        QCOMPARE(Phase::reportedScoredCount(0, 50), std::nullopt);
        QCOMPARE(Phase::reportedScoredCount(-1, 50), std::nullopt);
        QCOMPARE(Phase::reportedScoredCount(12, 10), std::optional<qint64>(10));
        QCOMPARE(Phase::reportedScoredCount(5, 0), std::optional<qint64>(5));
        QCOMPARE(Phase::reportedScoredCount(5, 40), std::optional<qint64>(5));
    }
};

PELLORA_TEST_APPLESS_MAIN(TestResumeScoringPhase)
#include "tst_resumescoringphase.moc"
