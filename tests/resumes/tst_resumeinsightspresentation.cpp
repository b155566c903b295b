/*
 * Feeds numbers and records into the functions that prepare the resume analysis and the scoring
 * card for display, and compares the text, band name and bar fraction they return. The functions
 * hand back plain strings, numbers and QVariantMap rows, so no window is needed. Bands are names
 * such as "success" or "danger", not colour values. Rows on both sides of a threshold fix where
 * each band begins, and out-of-range rows fix how far a bar may go.
 */
#include "harness/TestRegistry.h"
#include "resumes/ResumeInsightsPresentation.h"
#include "resumes/ResumeScoringCardText.h"

#include <QLocale>
#include <QTest>

#include <limits>

// The words and colours of the resume analysis and of the sidebar's scoring card: score
// bands, bars kept within their tracks, the extraction summaries and the card's texts.

using P = ResumeInsightsPresentation;
using Card = ResumeScoringCardText;

class TestResumeInsightsPresentation : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other functions. Texts such as "1,500" and "3 days ago"
    // follow the default locale, so without it the results would depend on the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void scoreBands_data()
    {
        QTest::addColumn<qint64>("score");
        QTest::addColumn<QString>("band");
        // Both thresholds belong to the upper band: 70 is already success and 50 is already
        // warning. Anything lower, negative scores included, is danger.
        QTest::newRow("70") << qint64(70) << "success";
        QTest::newRow("69") << qint64(69) << "warning";
        QTest::newRow("50") << qint64(50) << "warning";
        QTest::newRow("49") << qint64(49) << "danger";
        QTest::newRow("negative") << qint64(-3) << "danger";
    }
    void scoreBands()
    {
        QFETCH(qint64, score);
        QFETCH(QString, band);
        QCOMPARE(P::scoreBand(score), band);
    }

    void dimensions_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("band");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("text");
        // A dimension turns to warning at 40, not at 50 as the overall score does. The band is
        // taken from the exact value and the text is cut, not rounded: 69.9 stays below 70 and
        // reads "69", 72.8 reads "72".
        QTest::newRow("70") << 70.0 << "success" << 0.7 << "70";
        QTest::newRow("69.9") << 69.9 << "warning" << 0.699 << "69";
        QTest::newRow("40") << 40.0 << "warning" << 0.4 << "40";
        QTest::newRow("39.9") << 39.9 << "danger" << 0.399 << "39";
        QTest::newRow("72.8") << 72.8 << "success" << 0.728 << "72";
        // Only the bar is limited to the range 0 to 1. The text keeps the score as it came, here
        // 250 and in the next row -20.
        QTest::newRow("above 100 fills the track") << 250.0 << "success" << 1.0 << "250";
        QTest::newRow("below 0 is empty") << -20.0 << "danger" << 0.0 << "-20";
        // A value that is not finite counts as zero throughout. Infinity therefore gives an empty
        // bar and danger, while the huge but finite 1e300 fills the bar.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "danger" << 0.0 << "0";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "danger" << 0.0 << "0";
        // 1e300 does not fit into a 64-bit integer, whose maximum is about 9.22e18, so the text
        // stops at a fixed value below that.
        QTest::newRow("huge") << 1e300 << "success" << 1.0 << "9000000000000000000";
    }
    void dimensions()
    {
        QFETCH(double, score);
        QFETCH(QString, band);
        QFETCH(double, fraction);
        QFETCH(QString, text);
        QCOMPARE(P::dimensionBand(score), band);
        // Fractions such as 0.699 have no exact binary form, so a small difference is allowed.
        QVERIFY(qAbs(P::dimensionFraction(score) - fraction) < 1e-9);
        QCOMPARE(P::dimensionText(score), text);
    }

    void skillGaps_data()
    {
        QTest::addColumn<QList<qint64>>("frequencies");
        QTest::addColumn<QList<double>>("ratios");
        QTest::addColumn<QStringList>("bands");
        // Each ratio is the frequency divided by the largest one in the list: 8 / 10 = 0.8 and 4 /
        // 10 = 0.4. Danger needs more than 0.7, as the next row shows by giving exactly 0.7 the
        // warning band.
        QTest::newRow("sorted") << QList<qint64>{10, 8, 5, 4, 2} << QList<double>{1.0, 0.8, 0.5, 0.4, 0.2}
                                << QStringList{"danger", "danger", "warning", "textSecondary", "textSecondary"};
        QTest::newRow("exactly 0.7") << QList<qint64>{10, 7} << QList<double>{1.0, 0.7}
                                     << QStringList{"danger", "warning"};
        // The divisor is the largest frequency, not the first. Dividing by the first would mean 3
        // / 0 here, and in the unsorted row 8 / 2 = 4, far outside the track.
        QTest::newRow("zero first, 3 later stays in its track")
            << QList<qint64>{0, 3} << QList<double>{0.0, 1.0} << QStringList{"textSecondary", "danger"};
        QTest::newRow("unsorted: the largest is full") << QList<qint64>{2, 8} << QList<double>{0.25, 1.0}
                                                       << QStringList{"textSecondary", "danger"};
        QTest::newRow("single") << QList<qint64>{4} << QList<double>{1.0} << QStringList{"danger"};
        // With nothing but zeros there is no usable divisor, and the ratio has to be 0 instead of
        // not-a-number.
        QTest::newRow("single zero") << QList<qint64>{0} << QList<double>{0.0} << QStringList{"textSecondary"};
    }
    void skillGaps()
    {
        QFETCH(QList<qint64>, frequencies);
        QFETCH(QList<double>, ratios);
        QFETCH(QStringList, bands);
        QList<SkillGap> gaps;
        for (qint64 f : frequencies)
            gaps.append(SkillGap{QStringLiteral("skill %1").arg(gaps.size()), f});
        const QVariantList rows = P::skillGapRows(gaps);
        QCOMPARE(rows.size(), frequencies.size());
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantMap row = rows.at(i).toMap();
            QVERIFY2(qAbs(row.value("ratio").toDouble() - ratios.at(i)) < 1e-9, qPrintable(QString::number(i)));
            QCOMPARE(row.value("band").toString(), bands.at(i));
            QCOMPARE(row.value("countText").toString(), QString::number(frequencies.at(i)) + QChar(0x00D7));
        }
    }

    void extractionOfAnEmptyRecord()
    {
        // A record without any values still gives a full card: lists come back empty, and the
        // texts have their own wording for nothing found.
        const QVariantMap card = P::extraction(StructuredResume{});
        QVERIFY(card.value("education").toList().isEmpty());
        QVERIFY(card.value("experience").toList().isEmpty());
        QCOMPARE(card.value("yearsText").toString(), "0 years total detected");
        QVERIFY(card.value("skills").toList().isEmpty());
        QVERIFY(card.value("tools").toList().isEmpty());
        QCOMPARE(card.value("seniority").toString(), "Unknown");
        QCOMPARE(card.value("industries").toString(), "None detected");
    }

    void extractionSummaries()
    {
        StructuredResume structured;
        // The four lists are set by position. The card joins the third, the fourth and the first,
        // in that order, into skills, and shows the second separately as tools.
        structured.skills = ResumeSkills{QList<QString>{"Listening"}, QList<QString>{"Jira"}, QList<QString>{"SQL", "Go"},
                                         QList<QString>{"Scrum"}};
        // The capitals are normalised word by word: "mid level" becomes "Mid Level" and "SENIOR"
        // becomes "Senior". QMap walks its keys in order, engineering first, yet product is
        // expected first, so the text does not follow key order.
        structured.seniorityByFunction = QMap<QString, QString>{{"product", "mid level"}, {"engineering", "SENIOR"}};
        // The repeated entry is meant to stay: the list is joined without removing duplicates.
        structured.industries = QList<QString>{"Fintech", "Health", "Fintech"};
        structured.totalYearsExperience = 1;
        // The first entry has an empty but present second value, which is still joined with the
        // separator. In the second entry both title values are absent, so no separator appears,
        // and a missing year gives an empty string.
        structured.education = QList<ResumeEducation>{{"Biology", QString(""), std::nullopt, 2024},
                                                      {std::nullopt, std::nullopt, "MIT", std::nullopt}};
        const QVariantMap card = P::extraction(structured);
        QCOMPARE(card.value("skills").toStringList(), (QStringList{"SQL", "Go", "Scrum", "Listening"}));
        QCOMPARE(card.value("tools").toStringList(), QStringList{"Jira"});
        QCOMPARE(card.value("seniority").toString(), "Mid Level (product), Senior (engineering)");
        QCOMPARE(card.value("industries").toString(), "Fintech, Health, Fintech");
        QCOMPARE(card.value("yearsText").toString(), "1 years total detected");
        const QVariantList education = card.value("education").toList();
        QCOMPARE(education.at(0).toMap().value("title").toString(), QStringLiteral(" \u00B7 Biology"));
        QCOMPARE(education.at(0).toMap().value("school").toString(), "Unknown school");
        QCOMPARE(education.at(0).toMap().value("year").toString(), QStringLiteral("\u00B7 2024"));
        QCOMPARE(education.at(1).toMap().value("title").toString(), QString());
        QCOMPARE(education.at(1).toMap().value("year").toString(), QString());
    }

    void scoreOverview()
    {
        ScoreStats stats;
        // Without an average the card shows 0 with the danger band, while a missing top score is
        // reported through hasTopScore.
        QVariantMap card = P::scoreStats(stats);
        QCOMPARE(card.value("average").toString(), "0");
        QCOMPARE(card.value("averageFraction").toDouble(), 0.0);
        QCOMPARE(card.value("averageBand").toString(), "danger");
        QCOMPARE(card.value("totalText").toString(), "0 jobs scored");
        QVERIFY(!card.value("hasTopScore").toBool());
        stats.avgScore = 70;
        stats.topScore = 87;
        stats.totalScored = 1500;
        card = P::scoreStats(stats);
        QCOMPARE(card.value("averageBand").toString(), "success");
        QCOMPARE(card.value("topText").toString(), "Best: 87");
        // The total is written without a thousands separator here, unlike the counts on the
        // scoring card.
        QCOMPARE(card.value("totalText").toString(), "1500 jobs scored");
    }

    void scoredJobShowsSixDimensions()
    {
        ScoredJob job;
        job.jobId = 4;
        job.score = 120;
        for (int i = 0; i < 8; ++i)
            job.dimensionScores.append(DimensionScore{QStringLiteral("D%1").arg(i), 50, 0.1, std::nullopt, std::nullopt});
        const QVariantMap row = P::scoredJob(job);
        QCOMPARE(row.value("dimensions").toList().size(), 6);
        QCOMPARE(row.value("title").toString(), "Unknown role");
        QCOMPARE(row.value("fraction").toDouble(), 1.0);
        QVERIFY(!row.value("hasExplanation").toBool());
    }

    void relativeTimes()
    {
        // The current time is passed in as a fixed value, so the results do not depend on the
        // clock. Times after it read "in ...", earlier ones "... ago".
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        QCOMPARE(P::analyzedText(std::nullopt, now), "Analyzed recently");
        QCOMPARE(P::analyzedText(now.addDays(-3), now), "Analyzed 3 days ago");
        QCOMPARE(P::spelledOutRelative(now.addSecs(120), now), "in 2 minutes");
        QCOMPARE(P::spelledOutRelative(now.addSecs(-3600), now), "1 hour ago");
    }

    void cardTexts_data()
    {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<qint64>("scored");
        QTest::addColumn<qint64>("total");
        // An invalid QVariant stands for no estimate. The scoring phase then has an empty time
        // line, while parsing has a fixed text that needs no estimate.
        QTest::addColumn<QVariant>("estimate");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("bar");
        QTest::addColumn<double>("value");
        const QVariant none;
        QTest::newRow("parsing") << "parsing" << qint64(0) << qint64(0) << none << "Reading your resume"
                                 << "Extracting your experience and skills." << "Usually under 1 minute" << false << 0.0;
        QTest::newRow("queued") << "queued" << qint64(0) << qint64(0) << none << "Resume ready"
                                << "Your resume is parsed. Match scoring is queued." << "" << false << 0.0;
        // A total of 0 hides the bar, so no fraction of 0 / 0 is needed. The estimate of 90 reads
        // as about 2 minutes.
        QTest::newRow("scoring 0 of 0") << "scoring" << qint64(0) << qint64(0) << QVariant(90) << "Matching jobs"
                                        << "0 of 0 jobs scored." << "About 2 minutes remaining" << false << 0.0;
        // The bar stops at 1.0 instead of 12 / 10 = 1.2, but the text keeps both numbers as they
        // came.
        QTest::newRow("scoring 12 of 10") << "scoring" << qint64(12) << qint64(10) << none << "Matching jobs"
                                          << "12 of 10 jobs scored." << "" << true << 1.0;
        QTest::newRow("partial grouped") << "partial" << qint64(1500) << qint64(2000) << none << "Matching jobs"
                                         << "1,500 of 2,000 jobs scored." << "" << true << 0.75;
        // Once completed, the number shown is limited to the total, so 12 of 10 reads 10. A total
        // of 0 sets no limit, so 5 stays 5, and with nothing scored the sentence has no number at
        // all.
        QTest::newRow("completed 12 of 10") << "completed" << qint64(12) << qint64(10) << none << "Resume analyzed"
                                            << "10 jobs scored. Review the experience and skills Pellora extracted."
                                            << "" << false << 0.0;
        QTest::newRow("completed 5 of 0") << "completed" << qint64(5) << qint64(0) << none << "Resume analyzed"
                                          << "5 jobs scored. Review the experience and skills Pellora extracted."
                                          << "" << false << 0.0;
        QTest::newRow("completed nothing") << "completed" << qint64(0) << qint64(40) << none << "Resume analyzed"
                                           << "Your match scores are up to date. Review the experience and skills Pellora extracted."
                                           << "" << false << 0.0;
        QTest::newRow("failed") << "failed" << qint64(0) << qint64(0) << none << "Resume analysis paused"
                                << "Open Profile to review your resume and try again." << "" << false << 0.0;
    }
    void cardTexts()
    {
        QFETCH(QString, phase);
        QFETCH(qint64, scored);
        QFETCH(qint64, total);
        QFETCH(QVariant, estimate);
        QFETCH(QString, title);
        QFETCH(QString, detail);
        QFETCH(QString, time);
        QFETCH(bool, bar);
        QFETCH(double, value);
        QCOMPARE(Card::title(phase), title);
        QCOMPARE(Card::detail(phase, scored, total), detail);
        QCOMPARE(Card::timeLine(phase, estimate), time);
        QCOMPARE(Card::showsProgress(phase, total), bar);
        // Rows without a bar carry 0.0 only to fill the column; it is not compared.
        if (bar)
            QCOMPARE(Card::progressValue(scored, total), value);
        QCOMPARE(Card::canDismiss(phase), phase == "completed" || phase == "failed");
        QCOMPARE(Card::actionLabel(phase), phase == "completed" ? "View analysis" : "Open Profile");
    }
};

PELLORA_TEST_APPLESS_MAIN(TestResumeInsightsPresentation)
#include "tst_resumeinsightspresentation.moc"
