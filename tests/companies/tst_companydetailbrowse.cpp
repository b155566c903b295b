/*
 * Exercises one company's detail pane: paging through its jobs, resets, search, filters and the
 * events it reports. Replies come from a queue that each job request takes from in turn, so a test
 * has to script pages in the order the model will ask for them, before the action that triggers
 * the request. The tests then check the jobs shown against the number of requests. Pages are given
 * different sizes, which lets the job count tell which reply ended up on screen.
 */
#include "harness/TestRegistry.h"
#include "companies/CompaniesFixture.h"

#include "companyscreens/CompanyDetailBrowseViewModel.h"
#include "harness/AnalyticsCapture.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

// The company id 4 matches the company that `DetailWorld` opens.
QJsonObject detailJob(qint64 id, const QString &title, const QString &function = "product")
{
    return {{"id", id}, {"title", title}, {"company", "Acme"}, {"company_id", 4}, {"location", "Berlin"},
            {"job_function", function}, {"posted_at", "2023-11-01T10:00:00Z"}};
}

// One company's job pages over the loopback backend: each request takes the next scripted page.
struct DetailWorld
{
    // Declared before `model` so that it outlives it: the model's dependencies point at this
    // fixture's client, filters and clock.
    CompaniesFixture f;
    std::unique_ptr<CompanyDetailBrowseViewModel> model;

    DetailWorld()
    {
        APICompany wire;
        wire.id = 4;
        wire.name = "Acme";
        wire.totalJobCount = 120;
        // One function with jobs, one with a zero count and one unknown name; of the three only
        // "product" may be offered in the menu.
        wire.functionCounts = QMap<QString, qint64>{{"product", 3}, {"design", 0}, {"nonsense", 5}};
        model = std::make_unique<CompanyDetailBrowseViewModel>(CompanyListItem(wire), f.detailDependencies());
    }

    // Queues one page with ids `from` to `to`, both included, so page(1, 50, true) holds 50 jobs.
    // `total` is sent as given and does not follow from the number of jobs. A non-empty `gate`
    // holds the reply until the test releases it.
    void page(qint64 from, qint64 to, bool hasMore, qint64 total = 120, const QString &gate = {})
    {
        QJsonArray jobs;
        for (qint64 id = from; id <= to; ++id)
            jobs.append(detailJob(id, QStringLiteral("Role %1").arg(id)));
        FakeReply reply = FakeReply::json(200, QJsonObject{{"success", true}, {"jobs", jobs}, {"total", total}, {"hasMore", hasMore}});
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", gate.isEmpty() ? reply : reply.heldUntil(gate));
    }

    // Counts requests as they arrive, including one whose reply is still held.
    int jobRequests() const { return f.client.backend.requestCount("GET", "/api/roleseek/jobs"); }
};

} // namespace

class TestCompanyDetailBrowse : public QObject
{
    Q_OBJECT
private slots:
    // No load is started here, so the 120 in both counts can only come from the list row the model
    // was built with.
    void totalsBeforeTheFirstReplyAndOffers()
    {
        DetailWorld w;
        QCOMPARE(w.model->matchingCount(), 120);
        QCOMPARE(w.model->totalCount(), 120);
        QCOMPARE(w.model->availableFunctions(), QList<JobFunction>({JobFunction::Product}));
    }

    // A page that overlaps the one before (the list moved between requests) adds only the
    // jobs not yet shown, while the offset still follows what the server sent.
    void pagingNeverShowsAJobTwice_data()
    {
        // The second page also has 50 jobs, starting at `secondFrom`. From 51 all are new, giving
        // 100; from 41 the ids 41 to 50 repeat, giving 90; from 1 nothing is new and 50 remain.
        QTest::addColumn<qint64>("secondFrom");
        QTest::addColumn<int>("expectedJobs");
        QTest::newRow("adjacent pages") << qint64(51) << 100;
        QTest::newRow("overlapping pages") << qint64(41) << 90;
        QTest::newRow("same page again") << qint64(1) << 50;
    }
    void pagingNeverShowsAJobTwice()
    {
        QFETCH(qint64, secondFrom);
        QFETCH(int, expectedJobs);
        DetailWorld w;
        w.page(1, 50, true);
        Pending<void>(w.model->loadIfNeeded()).result();
        QCOMPARE(w.model->jobs().size(), 50);
        w.page(secondFrom, secondFrom + 49, false);
        Pending<void>(w.model->loadMore()).result();
        QCOMPARE(w.model->jobs().size(), expectedJobs);
        QSet<qint64> ids;
        for (const JobPosting &job : w.model->jobs())
            ids.insert(job.id());
        // Comparing distinct ids with the same number as the list size shows that no id appears
        // twice.
        QCOMPARE(ids.size(), expectedJobs);
        QCOMPARE(w.f.client.backend.requests("GET", "/api/roleseek/jobs").last().queryValue("offset"), "50");
        // The second reply ends the paging even when it added no job.
        QVERIFY(!w.model->hasMore());
    }

    void resetsDuringALoadCollapseIntoOneQueuedReset()
    {
        DetailWorld w;
        w.page(1, 50, true, 120, "first");
        Pending<void> first(w.model->loadIfNeeded());
        // The first request has to be in flight before the resets; without this wait they might
        // not overlap with a load at all.
        QTRY_COMPARE(w.jobRequests(), 1);
        w.page(1, 10, false);
        // Both reloads return while the first reply is still held, which shows that they are put
        // off and not run at once. Together they lead to one further request, hence one scripted
        // page.
        Pending<void>(w.model->reload(false)).result();
        Pending<void>(w.model->reload(true)).result();
        Pending<void>(w.model->loadMore()).result(); // ignored during a reset, never replayed
        w.f.client.backend.releaseGate("first");
        first.result();
        // Ten jobs, not sixty: the queued reset replaces the first page and does not add to it.
        QTRY_COMPARE(w.model->jobs().size(), 10);
        QTRY_VERIFY(!w.model->isLoading());
        // One request for the first load and one for both resets; the ignored `loadMore` adds
        // none.
        QCOMPARE(w.jobRequests(), 2);
    }

    void declaredFailureShowsTheServerText_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("message");
        // When the server sends both texts, "error" wins over "message".
        QTest::newRow("error and message") << QJsonObject{{"success", false}, {"error", "Nope"}, {"message", "Other"}} << "Nope";
        QTest::newRow("neither") << QJsonObject{{"success", false}} << "Failed to load jobs";
    }
    void declaredFailureShowsTheServerText()
    {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, message);
        DetailWorld w;
        w.f.client.backend.enqueue("GET", "/api/roleseek/jobs", FakeReply::json(200, reply));
        Pending<void>(w.model->loadIfNeeded()).result();
        QCOMPARE(w.model->errorMessageText(), message);
        // After the failure the matching count no longer shows the 120 taken from the list row.
        QVERIFY(w.model->jobs().isEmpty() && !w.model->matchingCount());
    }

    void searchTypingReloadsOnceAfterThePause()
    {
        DetailWorld w;
        w.page(1, 5, false);
        Pending<void>(w.model->loadIfNeeded()).result();
        w.page(1, 2, false);
        // The keys fall at 0, 100 and 200 ms and the clock ends at 300 ms with no new request, so
        // each key restarts the pause.
        for (const QString text : {"R", "Ro", "Rol"}) {
            w.model->setSearchTextFromView(text);
            w.f.clock.advance(100ms);
        }
        QCOMPARE(w.jobRequests(), 1);
        // Moves to 420 ms, which is 220 ms after the last key and past the end of the pause.
        w.f.clock.advance(120ms);
        QTRY_COMPARE(w.model->jobs().size(), 2);
        QTRY_VERIFY(!w.model->isLoading());
        // Index 1 is the request after the first load; it carries the finished text and none of
        // the shorter ones.
        QCOMPARE(w.f.client.backend.requests("GET", "/api/roleseek/jobs")[1].queryValue("search"), "Rol");
    }

    // What the screen reports: each change of the function menu or of a shared browse
    // filter is recorded with its values sorted and joined, and reloads the list once
    // after the filter pause; the other actions are recorded with the company.
    void screenReportsAndFollowsFilters_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<bool>("reloads");
        const auto filter = [](const char *type, const char *value) {
            return QVariantMap{{"company_id", 4}, {"filter_type", type}, {"value", value}};
        };
        // The action selects product, design and product again; the event holds each name once and
        // in sorted order.
        QTest::newRow("function menu") << 0 << "company_jobs_filter_changed" << filter("job_function", "design,product") << true;
        // An emptied menu is still reported, with an empty value, and still reloads.
        QTest::newRow("function menu emptied") << 1 << "company_jobs_filter_changed" << filter("job_function", "") << true;
        QTest::newRow("modality") << 2 << "company_jobs_filter_changed" << filter("modality", "internship") << true;
        QTest::newRow("regions") << 3 << "company_jobs_filter_changed" << filter("location", "canada,europe") << true;
        QTest::newRow("search submitted")
            << 4 << "search_performed"
            << QVariantMap{{"company_id", 4}, {"query", "pm lead"}, {"surface", "company_jobs"}} << true;
        QTest::newRow("chart opened") << 5 << "company_chart_interaction" << QVariantMap{{"company_id", 4}, {"event", "open"}} << false;
        QTest::newRow("job opened") << 6 << "company_job_opened" << QVariantMap{{"company_id", 4}, {"job_id", 9}} << false;
    }
    void screenReportsAndFollowsFilters()
    {
        QFETCH(int, action);
        QFETCH(QString, event);
        QFETCH(QVariantMap, properties);
        QFETCH(bool, reloads);
        DetailWorld w;
        w.page(1, 3, false);
        Pending<void>(w.model->loadIfNeeded()).result();
        // The actions that do not reload leave this page unused in the queue.
        w.page(1, 2, false);
        // Created before the action, so the capture is in place when the event is recorded.
        AnalyticsCapture analytics;
        switch (action) {
        case 0: w.model->setSelectedFunctionNames({"product", "design", "product"}); break;
        case 1: w.model->setSelectedFunctionNames({}); break;
        // This case and the next change the shared filter state and never touch the model, which
        // has to notice the change through the filters it was given.
        case 2: w.f.browse.setModalityValue("internship"); break;
        case 3: w.f.browse.setLocationFilterValues({"europe", "canada"}); break;
        case 4:
            // The blanks at both ends and the line break must be gone from the reported query,
            // while the space inside "pm lead" stays.
            w.model->setSearchText("  pm lead \n");
            w.model->submitSearch();
            break;
        case 5: w.model->recordChartInteraction(true); break;
        case 6: w.model->recordJobOpened(9); break;
        }
        const auto recorded = analytics.eventsNamed(event);
        // Checked before the clock moves, so the event has to be recorded with the action itself
        // and not after the pause.
        QCOMPARE(recorded.size(), 1);
        // Values are compared as text, so an id matches whatever integer type it was recorded
        // with. Further properties in the event are not checked.
        for (auto it = properties.cbegin(); it != properties.cend(); ++it)
            QCOMPARE(recorded.first().properties.value(it.key()).toString(), it.value().toString());
        w.f.clock.advance(150ms);
        if (reloads)
            QTRY_COMPARE(w.jobRequests(), 2);
        QTRY_VERIFY(!w.model->isLoading());
        // Read once loading has ended, so it catches a second, unwanted reload as well as a reload
        // after an action that should cause none.
        QCOMPARE(w.jobRequests(), reloads ? 2 : 1);
    }
};

PELLORA_TEST_MAIN(TestCompanyDetailBrowse)
#include "tst_companydetailbrowse.moc"
