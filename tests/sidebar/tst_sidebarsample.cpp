/*
 * Connects a sidebar model to a backend filled with sample data and checks it against what the
 * same backend reports through the job endpoints. Expected totals are asked for at run time, so
 * the sample data can change without new numbers here. A test installs the data, sets tokens,
 * builds the model and loads its counts before it does anything else. One then acknowledges the
 * migration notice, the other moves a job between folders.
 */
#include "SampleData.h"
#include "core/ManualClock.h"
#include "harness/TestRegistry.h"
#include "jobs/JobEndpoints.h"
#include "net/ClientFixture.h"
#include "preferences/BrowseFilterState.h"
#include "sidebar/SidebarViewModel.h"

#include <QTest>

using S = SidebarSection;

namespace {

// A sidebar model over the sample backend, as the app reaches it after sign-in.
struct SampleSidebar
{
    // The model gets plain pointers to the client, the clock and the browse filters and owns none
    // of them, so the three must outlive this object. The tests declare them first for that
    // reason.
    explicit SampleSidebar(ClientFixture &client, ManualClock &clock, BrowseFilterState &browse)
    {
        SidebarViewModel::Dependencies deps;
        deps.apiClient = client.client.get();
        deps.preferences = [] { return JobPreferences(); };
        deps.browseFilters = &browse;
        // Completes at once, so a load that waits for the reveal of a count is not held up.
        deps.arriveAtCountReveal = [](ResourceRevealRequestID) -> QCoro::Task<> { co_return; };
        deps.schedulesBackgroundCountRetries = false;
        deps.clock = &clock;
        model = std::make_unique<SidebarViewModel>(std::move(deps));
    }
    std::unique_ptr<SidebarViewModel> model;
};

qint64 sampleFolderTotal(APIClient &api, JobStatusFilter status)
{
    const auto count = await(JobEndpoints::getSidebarJobsCount(api, status));
    // A failed request gives -1, which no folder total can be, so it cannot pass for an empty
    // folder.
    return count.ok() ? count.value() : -1;
}

} // namespace

class TestSidebarSample : public QObject
{
    Q_OBJECT
private slots:
    void countsCompaniesAndNotice();
    void triageAgainstTheSampleBoard();
};

void TestSidebarSample::countsCompaniesAndNotice()
{
    ManualClock clock;
    ClientFixture f(false, {}, &clock);
    SampleData::install(f.backend);
    QVERIFY(f.client->setTokens("access", "refresh", false));
    BrowseFilterState browse([] { return JobPreferences(); });
    SampleSidebar sidebar(f, clock, browse);
    SidebarViewModel &m = *sidebar.model;
    await(m.loadCounts());
    const std::pair<S, JobStatusFilter> folders[] = {{S::NewJobs, JobStatusFilter::New},
                                                     {S::CheckLater, JobStatusFilter::CheckLater},
                                                     {S::Applied, JobStatusFilter::Applied},
                                                     {S::NotInterested, JobStatusFilter::NotInterested}};
    for (const auto &[section, status] : folders)
        QCOMPARE(m.countState(section), SidebarCountState::exact(sampleFolderTotal(*f.client, status)));
    // Guards the comparison above, which would also hold if the sample data were empty and both
    // sides were zero.
    QVERIFY(m.count(S::NewJobs).value_or(0) > 0);
    QVERIFY(m.companiesCount() > 0);
    QVERIFY(m.pipelineMigrationNoticePending());
    m.acknowledgePipelineMigrationNotice();
    // The acknowledgement is sent in the background. The second model must not load before the
    // backend has it, or it could still be told that the notice is pending.
    spinUntil([&] { return f.backend.requestCount("POST", "/api/roleseek/notices/ack") == 1; });
    // The next run no longer sees it.
    SampleSidebar nextRun(f, clock, browse);
    await(nextRun.model->loadCounts());
    QVERIFY(!nextRun.model->pipelineMigrationNoticePending());
}

void TestSidebarSample::triageAgainstTheSampleBoard()
{
    ManualClock clock;
    ClientFixture f(false, {}, &clock);
    SampleData::install(f.backend);
    QVERIFY(f.client->setTokens("access", "refresh", false));
    BrowseFilterState browse([] { return JobPreferences(); });
    SampleSidebar sidebar(f, clock, browse);
    SidebarViewModel &m = *sidebar.model;
    await(m.loadCounts());
    const qint64 fresh = m.countState(S::NewJobs)->value;
    const qint64 later = m.countState(S::CheckLater)->value;
    JobFeedFilters filters;
    // Empties the location filter, so the page is not narrowed by place and can offer any new job.
    filters.locationFilter.reset();
    filters.status = QStringLiteral("new");
    const auto page = await(JobEndpoints::getJobs(*f.client, filters));
    // Checked before first() is called, which requires a list that is not empty.
    QVERIFY(page.ok() && page.value().jobs && !page.value().jobs->isEmpty());
    const qint64 jobId = page.value().jobs->first().id;

    const QString op = QStringLiteral("sample-op");
    // The empty status stands for a job still in New Jobs, and the true after it says that this
    // source is known. The last true marks a change the server has not made yet, so the numbers
    // move before any request is sent.
    m.registerTriage(op, jobId, std::nullopt, true, JobUserStatus::CheckLater, true);
    QCOMPARE(m.countState(S::NewJobs), SidebarCountState::exact(fresh - 1));
    QCOMPARE(m.countState(S::CheckLater), SidebarCountState::exact(later + 1));
    const auto answer = await(JobEndpoints::updateJobStatus(*f.client, jobId, JobAction::CheckLater));
    QVERIFY(answer.ok());
    // Uses the operation id given at registration; a confirmation under another id would not
    // settle the move.
    m.confirmTriage(op, jobId, JobUserStatus::CheckLater);
    await(m.reloadInvalidatedJobCounts());
    QCOMPARE(m.countState(S::NewJobs), SidebarCountState::exact(sampleFolderTotal(*f.client, JobStatusFilter::New)));
    // Still one more than at the start: the server's number now includes the move, and adding the
    // local move on top would give later + 2.
    QCOMPARE(m.countState(S::CheckLater), SidebarCountState::exact(later + 1));
    QCOMPARE(m.folderCounts().movesInFlight(), 0);
}

PELLORA_TEST_MAIN(TestSidebarSample)
#include "tst_sidebarsample.moc"
