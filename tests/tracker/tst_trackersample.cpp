/*
 * Runs the real tracker endpoints against the sample backend, to show that its replies decode and
 * that it keeps state between requests. Each test installs the sample data on a client fixture of
 * its own and sets tokens before the first call. One test walks through the reads; the other makes
 * changes and then reads the same job again to see them. The job ids and counts used here have to
 * match the sample data.
 */
#include "SampleData.h"
#include "harness/TestRegistry.h"
#include "net/ClientFixture.h"
#include "tracker/TrackerEndpoints.h"
#include "tracker/TrackerStageFilter.h"

#include <QTest>

// The sample backend serves every tracker endpoint in the shapes the client decodes.
class TestTrackerSample : public QObject
{
    Q_OBJECT

private slots:
    void readsDecode()
    {
        ClientFixture f;
        SampleData::install(f.backend);
        QVERIFY(f.client->setTokens("access", "refresh", false));
        const auto summary = await(TrackerEndpoints::getTrackerSummary(*f.client));
        // The checks run from outside in, so each optional is known to hold a value before the
        // next one is read. A failed QVERIFY leaves the test before the comparison below
        // dereferences stages.
        QVERIFY(summary.ok() && summary.value().summary && summary.value().summary->stages);
        QCOMPARE(summary.value().summary->stages->totalTracked, 12);
        const auto focus = await(TrackerEndpoints::getTrackerFocus(*f.client));
        QVERIFY(focus.ok() && !focus.value().items->isEmpty());
        // Goes through the full list of filters, so a filter for which the sample data has no job
        // fails here, with its name in the message.
        for (const TrackerStageFilter stage : TrackerStageFilters::allCases()) {
            TrackerEndpoints::JobsQuery query;
            query.stage = stage;
            const auto page = await(TrackerEndpoints::getTrackerJobs(*f.client, query));
            QVERIFY2(page.ok() && page.value().success && !page.value().jobs->isEmpty(),
                     qPrintable(TrackerStageFilters::rawValue(stage)));
        }
        const auto detail = await(TrackerEndpoints::getTrackerJobDetail(*f.client, 2001));
        QVERIFY(detail.ok() && detail.value().job);
        QCOMPARE(detail.value().notes->size(), 1);
        const auto timeline = await(TrackerEndpoints::getTrackerTimeline(*f.client, 2002));
        QVERIFY(timeline.ok() && timeline.value().success);
        QVERIFY(timeline.value().events->size() >= 2);
        QVERIFY(!timeline.value().displayTimeline->isEmpty());
    }

    void changesShowInTheNextRead()
    {
        ClientFixture f;
        SampleData::install(f.backend);
        QVERIFY(f.client->setTokens("access", "refresh", false));
        QVERIFY(await(TrackerEndpoints::moveTrackerStage(*f.client, 2001, TrackerStageFilter::Applied, std::nullopt))
                    .value().success);
        QVERIFY(await(TrackerEndpoints::createTrackerNote(*f.client, 2001, QStringLiteral("Onsite booked"))).value().success);
        const QDateTime due = QDateTime::fromSecsSinceEpoch(1'767'300'000, QTimeZone::utc());
        const auto created = await(TrackerEndpoints::createTrackerReminder(*f.client, 2001, due, QStringLiteral("Prep")));
        QVERIFY(created.value().success && created.value().reminder);
        // Uses the id from the create reply, so that reply must name a reminder the backend can
        // find again.
        QVERIFY(await(TrackerEndpoints::updateTrackerReminder(*f.client, created.value().reminder->id,
                                                              TrackerReminderAction::Done, std::nullopt))
                    .value().success);
        const auto detail = await(TrackerEndpoints::getTrackerJobDetail(*f.client, 2001)).value();
        QCOMPARE(detail.job->trackerStage, std::optional<QString>(QStringLiteral("applied")));
        // New notes and reminders are expected at the end of their lists, after the ones the
        // sample data starts with.
        QCOMPARE(detail.notes->last().noteText, QStringLiteral("Onsite booked"));
        QCOMPARE(detail.reminders->last().status, QStringLiteral("done"));
        QVERIFY(await(TrackerEndpoints::deleteTrackerNote(*f.client, detail.notes->last().id)).value().success);
        // Job 2001 starts with one note: adding makes two, and deleting the added one must bring
        // it back to one.
        QCOMPARE(await(TrackerEndpoints::getTrackerJobDetail(*f.client, 2001)).value().notes->size(), 1);
        // An id the sample data does not hold has to come back as a failed call, not as a success
        // without a job.
        QVERIFY(!await(TrackerEndpoints::getTrackerJobDetail(*f.client, 9)).ok());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestTrackerSample)
#include "tst_trackersample.moc"
