#include "harness/TestRegistry.h"
#include "JobDetailFixture.h"

#include "description/JobDescriptionDocument.h"
#include "jobs/JobDetailArrivals.h"
#include "jobs/JobEndpoints.h"

// A job's detail read ahead of the user (the list's next row, the feed's first rows) has its
// description's page made on a worker, kept by the detail screen for the view that shows it.
class tst_jobdetaildescriptionahead : public QObject
{
    Q_OBJECT

private slots:
    void aDetailReadAheadHasItsPageMade_data()
    {
        QTest::addColumn<bool>("feedBatch");
        QTest::newRow("the list's next row") << false;
        QTest::newRow("the feed's first rows") << true;
    }
    void aDetailReadAheadHasItsPageMade()
    {
        QFETCH(bool, feedBatch);
        JobDetailFixture x;
        QJsonObject job = detailJobJson(2);
        const QString description = u"<p>Role 2.</p><ul><li>We sponsor visas.</li></ul>"_qs;
        job.insert("description", description);
        x.f.backend.on("GET", x.detailPath(2), FakeReply::json(200, detailReplyJson(job)));
        if (feedBatch)
            await(JobEndpoints::prefetchJobDetails(*x.f.client, {2}, 1));
        else
            QVERIFY(await(JobEndpoints::getJob(*x.f.client, 2)).ok());
        PreparedDescriptions &prepared = *x.screen->preparedDescriptions();
        QTRY_VERIFY(prepared.page(description, true));
        QCOMPARE(prepared.page(description, true), std::optional(JobDescriptionDocument::renderedHTML(description, true)));
        // What the screen then hands its description view is that text, read ahead.
        x.load(2);
        QCOMPARE(x.screen->descriptionContent(), description);
        QVERIFY(x.screen->descriptionIsHTML());
    }

    // A screen gone is told of no more details: its listener is let go at the next one.
    void aScreenGoneHearsNoMore()
    {
        JobDetailFixture x;
        x.serveDetail(3);
        x.serveDetail(4);
        const qsizetype listeners = x.f.client->attachment<JobDetailArrivals>().listeners.size();
        x.screen.reset();
        QVERIFY(await(JobEndpoints::getJob(*x.f.client, 3)).ok());
        QCOMPARE(x.f.client->attachment<JobDetailArrivals>().listeners.size(), listeners - 1);
        QVERIFY(await(JobEndpoints::getJob(*x.f.client, 4)).ok());
    }
};

PELLORA_TEST_MAIN(tst_jobdetaildescriptionahead)
#include "tst_jobdetaildescriptionahead.moc"
