#include "harness/TestRegistry.h"
#include "JobDetailFixture.h"

#include "preferences/BrowseFilterState.h"
#include "sidebar/SidebarViewModel.h"

// A job opened from its list row: the row's card is the job on screen at once (header,
// actions), the description follows with the detail's answer; an answer for a job the user
// has left is dropped, and a failed fetch shows the failure rather than keeping the card.
class tst_jobdetailrowstandin : public QObject
{
    Q_OBJECT

    struct World : JobDetailFixture
    {
        World()
        {
            SidebarViewModel::Dependencies dependencies;
            dependencies.apiClient = f.client.get();
            dependencies.preferences = [] { return JobPreferences(); };
            dependencies.browseFilters = &browse;
            dependencies.schedulesBackgroundCountRetries = false;
            dependencies.clock = &clock;
            sidebar = std::make_unique<SidebarViewModel>(dependencies);
            // As for the service's own address, where the header offers the Share button.
            turnSharingOn();
            screen->setSidebar(sidebar.get());
        }
        ~World() { screen->disappear(); }

        // The list's card of a job, as the job list hands it over when the job is opened.
        void offerRow(qint64 id)
        {
            const auto listing = APIJobPosting::fromJson(QJsonObject{
                {"id", id}, {"title", QStringLiteral("Listed role %1").arg(id)},
                {"company_name", QStringLiteral("Company %1").arg(id)}, {"company_id", id + 100},
                {"job_url", QStringLiteral("https://jobs.example.com/%1").arg(id)},
                {"first_seen_at", "2026-12-01T10:00:00Z"}});
            QVERIFY(listing);
            sidebar->offerDetailRow(JobPosting(*listing, clock.now()));
        }

        void holdDetail(qint64 id, int status = 200)
        {
            const QJsonObject body = status == 200 ? detailReplyJson(detailJobJson(id)) : QJsonObject{{"success", false}};
            f.backend.on("GET", detailPath(id), FakeReply::json(status, body).heldUntil(QString::number(id)));
        }

        void open(qint64 id)
        {
            screen->setJobId(id);
            screen->appear();
        }

        BrowseFilterState browse{[] { return JobPreferences(); }};
        std::unique_ptr<SidebarViewModel> sidebar;
    };

private slots:
    void theRowStandsInUntilTheDetailAnswers()
    {
        World x;
        x.holdDetail(1);
        x.offerRow(1);
        x.open(1);
        // Drawn from the row before the server has been reached, and without the entrance wait.
        QCOMPARE(x.screen->face(), QStringLiteral("job"));
        QCOMPARE(x.model().job()->title(), QStringLiteral("Listed role 1"));
        QCOMPARE(x.model().descriptionStateValue(), QStringLiteral("loading"));
        QVERIFY(x.model().isLoading());
        QVERIFY(x.screen->contentAppeared());
        QVERIFY(x.screen->share() != nullptr);
        // A card is no detail: neither cache keeps it.
        QVERIFY(!x.model().detailCacheHolds(1));
        QTRY_COMPARE(x.detailRequests(1), 1);
        x.f.backend.releaseGate("1");
        QTRY_VERIFY(!x.model().isLoading());
        QCOMPARE(x.model().job()->title(), QStringLiteral("Role 1"));
        QCOMPARE(x.model().descriptionStateValue(), QStringLiteral("available"));
        QCOMPARE(x.screen->descriptionContent(), QStringLiteral("About role 1."));
        QVERIFY(x.model().detailCacheHolds(1));
        QCOMPARE(x.f.eventsNamed("job_detail_viewed").size(), 1);
    }

    void aRowOfAnotherJobIsNotShown()
    {
        World x;
        x.holdDetail(1);
        x.offerRow(2);
        x.open(1);
        QCOMPARE(x.screen->face(), QStringLiteral("loading"));
        QVERIFY(!x.model().hasJob());
        x.f.backend.releaseGate("1");
        QTRY_COMPARE(x.screen->face(), QStringLiteral("job"));
        QCOMPARE(x.model().job()->title(), QStringLiteral("Role 1"));
    }

    // The user moved on from job 1 while its detail was on its way: job 2's card stays, and
    // job 1's late answer changes nothing; job 2's own answer completes it.
    void aLateAnswerForAJobTheUserLeftIsDropped()
    {
        World x;
        x.holdDetail(1);
        x.holdDetail(2);
        x.offerRow(1);
        x.open(1);
        QTRY_COMPARE(x.detailRequests(1), 1);
        x.offerRow(2);
        x.screen->setJobId(2);
        QCOMPARE(x.model().job()->title(), QStringLiteral("Listed role 2"));
        QTRY_COMPARE(x.detailRequests(2), 1);
        x.f.backend.releaseGate("1");
        // The client keeps every answer it receives; the view model hears of it right after.
        QTRY_VERIFY(JobEndpoints::cachedJobDetailForDisplay(*x.f.client, 1).has_value());
        QCoreApplication::processEvents();
        QCOMPARE(x.model().job()->id(), qint64(2));
        QCOMPARE(x.model().job()->title(), QStringLiteral("Listed role 2"));
        QCOMPARE(x.model().descriptionStateValue(), QStringLiteral("loading"));
        QVERIFY(x.model().isLoading());
        x.f.backend.releaseGate("2");
        QTRY_VERIFY(!x.model().isLoading());
        QCOMPARE(x.model().job()->title(), QStringLiteral("Role 2"));
        QCOMPARE(x.screen->descriptionContent(), QStringLiteral("About role 2."));
    }

    // Even a failure that would pass keeps no card on screen: without its detail the job
    // would wait for a description that never comes.
    void aFailedFetchAfterTheRowShowsTheFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("404") << 404;
        QTest::newRow("503 (would keep cached content)") << 503;
    }
    void aFailedFetchAfterTheRowShowsTheFailure()
    {
        QFETCH(int, status);
        World x;
        x.holdDetail(1, status);
        x.offerRow(1);
        x.open(1);
        QCOMPARE(x.screen->face(), QStringLiteral("job"));
        QTRY_COMPARE(x.detailRequests(1), 1);
        x.f.backend.releaseGate("1");
        QTRY_COMPARE(x.screen->face(), QStringLiteral("error"));
        QVERIFY(!x.model().hasJob());
        QCOMPARE(x.model().errorMessageValue(), QStringLiteral("Failed to load job details"));
    }

    // Triage acts on the card before the detail has come; the card must not be kept as the
    // job's detail, or a later visit would show it from the cache and, when the refresh then
    // failed in a way that passes, wait for its description for ever.
    void anActionOnTheCardKeepsNoDetailOfIt()
    {
        World x;
        x.holdDetail(2);
        x.holdDetail(3);
        x.f.backend.on("POST", x.actionPath(2),
                       FakeReply::json(200, QJsonObject{{"success", true}, {"status", "check_later"}}));
        x.offerRow(2);
        x.open(2);
        QTRY_COMPARE(x.detailRequests(2), 1);
        Pending<void>(x.model().performAction(JobAction::CheckLater)).result();
        QCOMPARE(x.f.backend.requestCount("POST", x.actionPath(2)), 1);
        QCOMPARE(x.model().job()->userStatus(), std::optional(JobUserStatus::CheckLater));
        QVERIFY(!x.model().detailCacheHolds(2));
        // The list moves on before job 2's detail has answered.
        x.offerRow(3);
        x.screen->setJobId(3);
        QVERIFY(!x.model().detailCacheHolds(2));

        x.f.backend.removeRoute("GET", x.detailPath(2));
        x.f.backend.on("GET", x.detailPath(2), FakeReply::json(503, QJsonObject{{"success", false}}));
        x.offerRow(2);
        x.screen->setJobId(2);
        QTRY_COMPARE(x.detailRequests(2), 2);
        QTRY_COMPARE(x.screen->face(), QStringLiteral("error"));
        QVERIFY(!x.model().hasJob());
        QVERIFY(!x.model().isLoading());
        QCOMPARE(x.model().descriptionStateValue(), QStringLiteral("failed"));
        QCOMPARE(x.model().errorMessageValue(), QStringLiteral("Failed to load job details"));
    }
};

#include "tst_jobdetailrowstandin.moc"
PELLORA_TEST_MAIN(tst_jobdetailrowstandin)
