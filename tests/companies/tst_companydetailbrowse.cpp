#include "harness/TestRegistry.h"
#include "companies/CompaniesFixture.h"

#include "companyscreens/CompanyDetailBrowseViewModel.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

QJsonObject detailJob(qint64 id, const QString &title, const QString &function = "product")
{
    return {{"id", id}, {"title", title}, {"company", "Acme"}, {"company_id", 4}, {"location", "Berlin"},
            {"job_function", function}, {"posted_at", "2023-11-01T10:00:00Z"}};
}

// One company's job pages over the loopback backend: each request takes the next scripted page.
struct DetailWorld
{
    CompaniesFixture f;
    std::unique_ptr<CompanyDetailBrowseViewModel> model;

    DetailWorld()
    {
        APICompany wire;
        wire.id = 4;
        wire.name = "Acme";
        wire.totalJobCount = 120;
        wire.functionCounts = QMap<QString, qint64>{{"product", 3}, {"design", 0}, {"nonsense", 5}};
        CompanyDetailBrowseViewModel::Dependencies deps;
        deps.apiClient = f.client.client.get();
        deps.browseFilters = &f.browse;
        deps.preferences = [] { return JobPreferences(); };
        deps.clock = &f.clock;
        deps.recordCompanyStarred = [] {};
        model = std::make_unique<CompanyDetailBrowseViewModel>(CompanyListItem(wire), std::move(deps));
    }

    void page(qint64 from, qint64 to, bool hasMore, qint64 total = 120, const QString &gate = {})
    {
        QJsonArray jobs;
        for (qint64 id = from; id <= to; ++id)
            jobs.append(detailJob(id, QStringLiteral("Role %1").arg(id)));
        FakeReply reply = FakeReply::json(200, QJsonObject{{"success", true}, {"jobs", jobs}, {"total", total}, {"hasMore", hasMore}});
        f.client.backend.enqueue("GET", "/api/roleseek/jobs", gate.isEmpty() ? reply : reply.heldUntil(gate));
    }

    int jobRequests() const { return f.client.backend.requestCount("GET", "/api/roleseek/jobs"); }
};

} // namespace

class TestCompanyDetailBrowse : public QObject
{
    Q_OBJECT
private slots:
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
        QCOMPARE(ids.size(), expectedJobs);
        QCOMPARE(w.f.client.backend.requests("GET", "/api/roleseek/jobs").last().queryValue("offset"), "50");
        QVERIFY(!w.model->hasMore());
    }

    void resetsDuringALoadCollapseIntoOneQueuedReset()
    {
        DetailWorld w;
        w.page(1, 50, true, 120, "first");
        Pending<void> first(w.model->loadIfNeeded());
        QTRY_COMPARE(w.jobRequests(), 1);
        w.page(1, 10, false);
        Pending<void>(w.model->reload(false)).result();
        Pending<void>(w.model->reload(true)).result();
        Pending<void>(w.model->loadMore()).result(); // ignored during a reset, never replayed
        w.f.client.backend.releaseGate("first");
        first.result();
        QTRY_COMPARE(w.model->jobs().size(), 10);
        QTRY_VERIFY(!w.model->isLoading());
        QCOMPARE(w.jobRequests(), 2);
    }

    void declaredFailureShowsTheServerText_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("message");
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
        QVERIFY(w.model->jobs().isEmpty() && !w.model->matchingCount());
    }

    void searchTypingReloadsOnceAfterThePause()
    {
        DetailWorld w;
        w.page(1, 5, false);
        Pending<void>(w.model->loadIfNeeded()).result();
        w.page(1, 2, false);
        for (const QString text : {"R", "Ro", "Rol"}) {
            w.model->setSearchTextFromView(text);
            w.f.clock.advance(100ms);
        }
        QCOMPARE(w.jobRequests(), 1);
        w.f.clock.advance(120ms);
        QTRY_COMPARE(w.model->jobs().size(), 2);
        QTRY_VERIFY(!w.model->isLoading());
        QCOMPARE(w.f.client.backend.requests("GET", "/api/roleseek/jobs")[1].queryValue("search"), "Rol");
    }
};

PELLORA_TEST_MAIN(TestCompanyDetailBrowse)
#include "tst_companydetailbrowse.moc"
