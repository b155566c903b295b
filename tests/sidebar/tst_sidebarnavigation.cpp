/*
 * Checks the sidebar's navigation state: the section, list job, detail job, company and pushed
 * address, and how changing one clears or keeps the others. The tests call SidebarViewModel's
 * setters, often after fillNavigationSelection has filled the selection, and read the result back
 * directly, through the string and QVariant accessors, or from signals. Later tests check that
 * feeds are prefetched once, which count a section reads, and when background count retries are
 * on. A section change clears the selection, so a test that needs both sets the section first.
 */
#include "core/UITestMode.h"
#include "harness/TestRegistry.h"
#include "sidebar/SidebarFixture.h"

#include <QSignalSpy>
#include <QTest>

using S = SidebarSection;

namespace {

// The tests tell companies apart by id alone; the name is the same for all.
APICompany navigationCompany(qint64 id)
{
    APICompany company;
    company.id = id;
    company.name = QStringLiteral("Acme");
    return company;
}

// Puts a full selection in place: list job 3, detail job 5, a company and a pushed URL.
void fillNavigationSelection(SidebarViewModel &model)
{
    // List and detail get different jobs, so a check can tell which of the two was cleared or
    // kept.
    model.setSelectedJobId(3);
    model.setDetailJobId(5);
    model.setSelectedCompany(navigationCompany(9));
    model.setPendingPushJobUrl(QStringLiteral("https://jobs.example/5"));
}

} // namespace

// Each test builds its own model, so no selection, count or finished prefetch carries over to the
// next.
class TestSidebarNavigation : public QObject
{
    Q_OBJECT
private slots:
    void initialState();
    void sectionChangeClearsSelection();
    void sameSectionClearsNothing();
    void sectionChangeKeepsTheJobItsListOpened();
    void sectionChangeTellsTheDetailOnce_data();
    void sectionChangeTellsTheDetailOnce();
    void setSectionFlags_data();
    void setSectionFlags();
    void setSectionFoldsDestination_data();
    void setSectionFoldsDestination();
    void selectJob();
    void openJobFromPush_data();
    void openJobFromPush();
    void companySelection();
    void effectiveActionJobId();
    void qmlFaces();
    void primaryPrefetchRunsOnce();
    void secondaryPrefetchWaitsForCheckLater_data();
    void secondaryPrefetchWaitsForCheckLater();
    void countReads_data();
    void countReads();
    void backgroundRetriesFollowTheHost_data();
    void backgroundRetriesFollowTheHost();
};

void TestSidebarNavigation::initialState()
{
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    QCOMPARE(m.mode(), AppMode::Jobs);
    QCOMPARE(m.selectedSection(), S::NewJobs);
    QVERIFY(!m.selectedJobId() && !m.detailJobId() && !m.selectedCompany() && !m.pendingPushJobUrl());
    QCOMPARE(f.states(), QStringLiteral("loading loading loading loading"));
    // value() also gives 0 for a key that is not there, so the size is checked as well.
    QCOMPARE(m.countGenerations().size(), 4);
    for (S folder : SidebarSections::countedJobFolders())
        QCOMPARE(m.countGenerations().value(folder), quint64(0));
    QVERIFY(m.refreshingJobCounts().isEmpty());
    QCOMPARE(m.companiesCount(), 0);
    QVERIFY(!m.pipelineMigrationNoticePending());
    QVERIFY(!m.schedulesBackgroundCountRetries());
}

void TestSidebarNavigation::sectionChangeClearsSelection()
{
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    fillNavigationSelection(m);
    QSignalSpy sections(&m, &SidebarViewModel::selectedSectionChanged);
    // This setter clears the list job, company, detail job and pushed address together; setSection
    // can clear them in two separate groups.
    m.setSelectedSection(S::Applied);
    QCOMPARE(sections.size(), 1);
    QVERIFY(!m.selectedJobId() && !m.selectedCompany() && !m.detailJobId() && !m.pendingPushJobUrl());
    // Through the QML face too.
    fillNavigationSelection(m);
    m.setSelectedSectionValue(QStringLiteral("checkLater"));
    QCOMPARE(m.selectedSection(), S::CheckLater);
    QVERIFY(!m.selectedJobId() && !m.detailJobId());
}

// The new section's list opens its first job while the change is told (a cached first
// page): that job stays open; the previous section's company and pushed address still go.
void TestSidebarNavigation::sectionChangeKeepsTheJobItsListOpened()
{
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    fillNavigationSelection(m);
    // The slot runs inside setSelectedSection, since sender and receiver share a thread and the
    // connection is direct. Jobs 3 and 5 are thus replaced by 11 before the setter returns, and
    // the model's own clearing must not wipe the 11. The slot leaves the company and the address
    // alone, so those are the model's to clear.
    const auto list = connect(&m, &SidebarViewModel::selectedSectionChanged, &m, [&m] {
        m.setSelectedJobId(std::nullopt);
        m.setDetailJobId(std::nullopt);
        m.setSelectedJobId(11);
        m.setDetailJobId(11);
    });
    m.setSelectedSection(S::CheckLater);
    QCOMPARE(m.selectedJobId(), std::optional<qint64>(11));
    QCOMPARE(m.detailJobId(), std::optional<qint64>(11));
    QVERIFY(!m.selectedCompany() && !m.pendingPushJobUrl());
    // Still connected, this slot would open job 11 again at the next section change.
    disconnect(list);
    // A list that only cleared them leaves none.
    fillNavigationSelection(m);
    // Only the detail is cleared here, and list job 3 is left as it was. A job still there from
    // the old section does not count as opened by the new one, so the model has to clear it.
    const auto clearing = connect(&m, &SidebarViewModel::selectedSectionChanged, &m, [&m] {
        m.setDetailJobId(std::nullopt);
    });
    m.setSelectedSection(S::Applied);
    QVERIFY(!m.selectedJobId() && !m.detailJobId());
    disconnect(clearing);
}

// The detail pane hears of the job a section change ends with, once and after the change,
// not of each step the new section's list takes while the change is told (the previous
// job cleared, the next folder's first opened): told as they happened, it emptied itself
// and filled again within the one click.
void TestSidebarNavigation::sectionChangeTellsTheDetailOnce_data()
{
    QTest::addColumn<QList<qint64>>("listOpens"); // the detail jobs the list sets, in order; 0 is none
    QTest::addColumn<int>("notices");
    QTest::addColumn<std::optional<qint64>>("detail");
    QTest::newRow("the next folder's first job") << QList<qint64>{0, 11} << 1 << std::optional<qint64>(11);
    // Job 5 is cleared and set again, so the change ends where it began and nothing is told. In
    // the row above, the steps 5, none, 11 shrink to one notice with 11.
    QTest::newRow("the same job, also in the next folder") << QList<qint64>{0, 5} << 0 << std::optional<qint64>(5);
    QTest::newRow("a list that only clears") << QList<qint64>{0} << 1 << std::optional<qint64>();
    // Here the slot touches nothing, so the one notice comes from the model clearing job 5 itself.
    QTest::newRow("a list that does nothing") << QList<qint64>{} << 1 << std::optional<qint64>();
}

void TestSidebarNavigation::sectionChangeTellsTheDetailOnce()
{
    QFETCH(QList<qint64>, listOpens);
    QFETCH(int, notices);
    QFETCH(std::optional<qint64>, detail);
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    fillNavigationSelection(m);
    const auto list = connect(&m, &SidebarViewModel::selectedSectionChanged, &m, [&m, listOpens] {
        for (qint64 id : listOpens)
            m.setDetailJobId(id ? std::optional(id) : std::nullopt);
    });
    QList<std::optional<qint64>> told;
    // Connected after the fill, so that setting job 5 is not recorded. The value is read back
    // while the signal is being told, so the detail must already have its final value by then.
    connect(&m, &SidebarViewModel::detailJobIdChanged, &m, [&m, &told] { told.append(m.detailJobId()); });
    m.setSelectedSection(S::CheckLater);
    QCOMPARE(told.size(), notices);
    if (notices)
        QCOMPARE(told.last(), detail);
    QCOMPARE(m.detailJobId(), detail);
    disconnect(list);
    // Outside a section change, every change is told as it happens.
    told.clear();
    m.setDetailJobId(12);
    m.setDetailJobId(std::nullopt);
    // The extra parentheses keep the commas in the braced list from being taken as macro argument
    // separators.
    QCOMPARE(told, (QList<std::optional<qint64>>{12, std::nullopt}));
}

void TestSidebarNavigation::sameSectionClearsNothing()
{
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    fillNavigationSelection(m);
    QSignalSpy sections(&m, &SidebarViewModel::selectedSectionChanged);
    // A new model starts in New Jobs, so this is no change: no signal is sent and all four values
    // stay.
    m.setSelectedSection(S::NewJobs);
    QCOMPARE(sections.size(), 0);
    QCOMPARE(m.selectedJobId(), std::optional<qint64>(3));
    QCOMPARE(m.detailJobId(), std::optional<qint64>(5));
    QVERIFY(m.selectedCompany() && m.pendingPushJobUrl());
}

void TestSidebarNavigation::setSectionFlags_data()
{
    QTest::addColumn<bool>("clearDetail");
    QTest::addColumn<bool>("clearListSelection");
    QTest::newRow("both") << true << true;
    QTest::newRow("detail only") << true << false;
    QTest::newRow("list only") << false << true;
    QTest::newRow("neither") << false << false;
}

void TestSidebarNavigation::setSectionFlags()
{
    QFETCH(bool, clearDetail);
    QFETCH(bool, clearListSelection);
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    fillNavigationSelection(m);
    // clearDetail covers the detail job and the pushed address, clearListSelection the list job
    // and the company. With true and false, job 5 and the address go while job 3 and company 9
    // stay.
    m.setSection(S::Applied, clearDetail, clearListSelection);
    QCOMPARE(m.selectedSection(), S::Applied);
    QCOMPARE(!m.detailJobId(), clearDetail);
    QCOMPARE(!m.pendingPushJobUrl(), clearDetail);
    QCOMPARE(!m.selectedJobId(), clearListSelection);
    QCOMPARE(!m.selectedCompany(), clearListSelection);
}

void TestSidebarNavigation::setSectionFoldsDestination_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("selected");
    // Resume and preferences are selected as the section they belong to. Best match and applying
    // keep their own name here, although their counts are read from New Jobs and Check Later.
    QTest::newRow("resume") << "resume" << "profile";
    QTest::newRow("preferences") << "preferences" << "settings";
    QTest::newRow("best match") << "bestMatch" << "bestMatch";
    QTest::newRow("applying") << "applying" << "applying";
}

void TestSidebarNavigation::setSectionFoldsDestination()
{
    QFETCH(QString, requested);
    SidebarFixture f;
    f.model->setSection(requested);
    QTEST(f.model->selectedSectionValue(), "selected");
}

void TestSidebarNavigation::selectJob()
{
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    // An address left from an earlier push must not stay beside a job picked from the list.
    m.setPendingPushJobUrl(QStringLiteral("u"));
    m.selectJob(std::optional<qint64>(5));
    QCOMPARE(m.selectedJobId(), std::optional<qint64>(5));
    QCOMPARE(m.detailJobId(), std::optional<qint64>(5));
    QVERIFY(!m.pendingPushJobUrl());
    // An empty variant clears the list selection only; it does not reach the detail, which stays
    // on 5.
    m.selectJob(QVariant());
    QVERIFY(!m.selectedJobId());
    QCOMPARE(m.detailJobId(), std::optional<qint64>(5)); // the detail column keeps its job
}

void TestSidebarNavigation::openJobFromPush_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("selected"); // 0: none
    QTest::addColumn<int>("detail");
    QTest::addColumn<QString>("expectedSection");
    QTest::addColumn<int>("expectedSelected");
    // The companies section is not a job folder, so the push moves to New Jobs. In the other rows
    // a job folder is already open and stays selected.
    QTest::newRow("from companies") << "companyAll" << 3 << 3 << "newJobs" << 0;
    QTest::newRow("already shown in a job folder") << "checkLater" << 7 << 7 << "checkLater" << 7;
    QTest::newRow("another job selected") << "checkLater" << 3 << 3 << "checkLater" << 0;
    // The list selection is kept only if list and detail both show the pushed job. Here the list
    // has 7 but the detail 3, so the selection goes, while the detail moves to 7 as in every row.
    QTest::newRow("listed but not in detail") << "applied" << 7 << 3 << "applied" << 0;
}

void TestSidebarNavigation::openJobFromPush()
{
    QFETCH(QString, section);
    QFETCH(int, selected);
    QFETCH(int, detail);
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    // Has to come first: a section change clears the company and both jobs, so starting values set
    // earlier would be lost.
    m.setSection(section);
    m.setSelectedCompany(navigationCompany(1));
    m.setSelectedJobId(selected ? std::optional<qint64>(selected) : std::nullopt);
    m.setDetailJobId(detail ? std::optional<qint64>(detail) : std::nullopt);
    m.openJobFromPush(7, QStringLiteral("https://jobs.example/7"));
    QTEST(m.selectedSectionValue(), "expectedSection");
    QFETCH(int, expectedSelected);
    QCOMPARE(m.selectedJobId(), expectedSelected ? std::optional<qint64>(expectedSelected) : std::nullopt);
    QCOMPARE(m.detailJobId(), std::optional<qint64>(7));
    QCOMPARE(m.pendingPushJobUrl(), std::optional<QString>(QStringLiteral("https://jobs.example/7")));
    QVERIFY(!m.selectedCompany());
}

void TestSidebarNavigation::companySelection()
{
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    // Choosing a company must not change the section, which only shows if the test starts
    // somewhere other than the default New Jobs.
    m.setSection(S::CompanyAll);
    fillNavigationSelection(m);
    m.selectCompany(navigationCompany(4));
    QCOMPARE(m.selectedCompany()->id, 4);
    QVERIFY(!m.selectedJobId() && !m.detailJobId() && !m.pendingPushJobUrl());
    QCOMPARE(m.selectedSection(), S::CompanyAll);
    fillNavigationSelection(m);
    // With only an id to go on, the model keeps it as pendingCompanyId. The jobs and the pushed
    // address are cleared just as they are by selectCompany.
    m.selectCompanyById(12);
    QCOMPARE(m.pendingCompanyId(), std::optional<qint64>(12));
    QVERIFY(!m.selectedJobId() && !m.detailJobId() && !m.pendingPushJobUrl());
    QCOMPARE(m.selectedSection(), S::CompanyAll);
}

void TestSidebarNavigation::effectiveActionJobId()
{
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    QSignalSpy changes(&m, &SidebarViewModel::effectiveActionJobIdChanged);
    QVERIFY(!m.effectiveActionJobId());
    m.setSelectedJobId(3);
    QCOMPARE(m.effectiveActionJobId(), std::optional<qint64>(3));
    // The detail job takes precedence over the list job, which counts only while there is no
    // detail.
    m.setDetailJobId(5);
    QCOMPARE(m.effectiveActionJobId(), std::optional<qint64>(5));
    QCOMPARE(m.effectiveActionJobIdValue(), QVariant(qint64(5)));
    // One notice for none to 3 and one for 3 to 5.
    QCOMPARE(changes.size(), 2);
}

void TestSidebarNavigation::qmlFaces()
{
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    QSignalSpy modes(&m, &SidebarViewModel::modeChanged);
    m.setModeValue(QStringLiteral("pellora"));
    m.setModeValue(QStringLiteral("pellora"));
    // An unknown name is ignored and a repeated one is no change, so only the first of the three
    // calls sends a signal.
    m.setModeValue(QStringLiteral("bogus"));
    QCOMPARE(m.mode(), AppMode::Pellora);
    QCOMPARE(modes.size(), 1);
    QVERIFY(m.selectedJobIdValue().isNull());
    // A plain int in the variant is accepted as the 64-bit id, and an empty variant clears the
    // selection.
    m.setSelectedJobIdValue(QVariant(8));
    QCOMPARE(m.selectedJobId(), std::optional<qint64>(8));
    m.setSelectedJobIdValue(QVariant());
    QVERIFY(!m.selectedJobId());
}

void TestSidebarNavigation::primaryPrefetchRunsOnce()
{
    SidebarFixture f;
    f.model->prefetchPrimaryFeedsIfNeeded();
    f.model->prefetchPrimaryFeedsIfNeeded();
    // The company list is the last of the three warm-up requests.
    spinUntil([&] { return !f.client.backend.requests("GET", "/api/roleseek/companies").isEmpty(); });
    // Lets events run once more, so that feed requests from the second call would be in the count
    // too.
    QCoreApplication::processEvents();
    const int feeds = int(f.client.backend.requests("GET", "/api/roleseek/jobs").size());
    // One newest page and one best-match page, however often it is asked for.
    QCOMPARE(feeds, 2);
}

void TestSidebarNavigation::secondaryPrefetchWaitsForCheckLater_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("loading") << "loading";
    QTest::newRow("unavailable") << "unavailable";
    QTest::newRow("zero") << "0";
    QTest::newRow("three") << "3";
}

void TestSidebarNavigation::secondaryPrefetchWaitsForCheckLater()
{
    QFETCH(QString, state);
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    // Loading needs no call, since a new model starts in that state.
    if (state == u"unavailable")
        m.setCountState(SidebarCountState::unavailable(), S::CheckLater);
    else if (state != u"loading")
        m.setCountState(SidebarCountState::exact(state.toInt()), S::CheckLater);
    // Two calls in a row: a row that prefetches at once must remember it and send nothing the
    // second time.
    m.prefetchSecondaryFeedsIfNeeded();
    m.prefetchSecondaryFeedsIfNeeded();
    // A row that did not prefetch may do so now; one that did never does again, so every
    // row ends with exactly one request.
    m.setCountState(SidebarCountState::exact(5), S::CheckLater);
    m.prefetchSecondaryFeedsIfNeeded();
    // Waits for the expected request, then runs events so that a surplus one would be counted as
    // well.
    QVERIFY(f.client.backend.waitForRequestCount(1));
    QCoreApplication::processEvents();
    const auto requests = f.client.backend.requests("GET", "/api/roleseek/jobs");
    QCOMPARE(requests.size(), 1);
    // The prefetch covers the first page of Check Later, 40 jobs from offset 0.
    QCOMPARE(requests.first().queryValue("status"), QStringLiteral("check_later"));
    QCOMPARE(requests.first().queryValue("limit"), QStringLiteral("40"));
    QCOMPARE(requests.first().queryValue("offset"), QStringLiteral("0"));
}

void TestSidebarNavigation::countReads_data()
{
    QTest::addColumn<QString>("newJobs");
    QTest::addColumn<int>("companies");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("expectedState"); // "" for none
    QTest::addColumn<int>("expectedCount");     // -1 for none
    QTest::newRow("exact new jobs") << "7" << 0 << "newJobs" << "7" << 7;
    // An exact zero is a known state without a number: the state reads 0 while count() is empty,
    // written as -1 in this table.
    QTest::newRow("zero shows no number") << "0" << 0 << "newJobs" << "0" << -1;
    QTest::newRow("loading") << "loading" << 0 << "newJobs" << "loading" << -1;
    QTest::newRow("unavailable") << "unavailable" << 0 << "newJobs" << "unavailable" << -1;
    // Best Match takes its state from New Jobs: 100 there gives 20 here, and loading is passed on
    // unchanged.
    QTest::newRow("best match subset") << "100" << 0 << "bestMatch" << "20" << 20;
    QTest::newRow("best match loading") << "loading" << 0 << "bestMatch" << "loading" << -1;
    // The rows set New Jobs only. Applying reads Check Later, which is still loading, and so does
    // not pick up the 7.
    QTest::newRow("applying is check later") << "7" << 0 << "applying" << "loading" << -1;
    // A section without a count has no state at all, which is different from one that is loading.
    QTest::newRow("settings") << "7" << 0 << "settings" << "" << -1;
    QTest::newRow("profile") << "7" << 0 << "profile" << "" << -1;
    QTest::newRow("companies zero") << "7" << 0 << "companyAll" << "" << -1;
}

void TestSidebarNavigation::countReads()
{
    QFETCH(QString, newJobs);
    QFETCH(QString, section);
    SidebarFixture f;
    SidebarViewModel &m = *f.model;
    if (newJobs == u"unavailable")
        m.setCountState(SidebarCountState::unavailable(), S::NewJobs);
    else if (newJobs != u"loading")
        m.setCountState(SidebarCountState::exact(newJobs.toInt()), S::NewJobs);
    // The optional is used without a check, so the section names in the table must be valid raw
    // values.
    const S s = *SidebarSections::fromRawValue(section);
    const auto state = m.countState(s);
    // Folds the state into one string: the number if exact, the kind's name if loading or
    // unavailable, and an empty string if there is no state.
    QTEST(state ? (state->isExact() ? QString::number(state->value) : state->kindName()) : QString(), "expectedState");
    const auto number = m.count(s);
    QTEST(number ? int(*number) : -1, "expectedCount");
    QCOMPARE(m.countState(S::Applying), m.countState(S::CheckLater));
}

void TestSidebarNavigation::backgroundRetriesFollowTheHost_data()
{
    QTest::addColumn<bool>("unitTestHost");
    QTest::addColumn<int>("given"); // -1: not given
    QTest::addColumn<bool>("expected");
    QTest::newRow("application") << false << -1 << true;
    QTest::newRow("unit-test host") << true << -1 << false;
    QTest::newRow("unit-test host, asked for") << true << 1 << true;
}

void TestSidebarNavigation::backgroundRetriesFollowTheHost()
{
    QFETCH(bool, unitTestHost);
    QFETCH(int, given);
    // The host flag is shared by the whole process, so its old value is saved here and put back
    // before the check. QTEST returns from the function on failure, and a restore placed after it
    // would then be skipped.
    const bool wasHost = UITestMode::isUnitTestHost();
    UITestMode::setUnitTestHost(unitTestHost);
    // The model is given pointers to the clock, the client and the filter state. They are declared
    // before it, so they are destroyed after it.
    ManualClock clock;
    ClientFixture client(false, {}, &clock);
    BrowseFilterState browse([] { return JobPreferences(); });
    SidebarViewModel::Dependencies deps;
    deps.apiClient = client.client.get();
    deps.preferences = [] { return JobPreferences(); };
    deps.browseFilters = &browse;
    deps.clock = &clock;
    // For -1 the option stays unset and the host decides; a 1 turns retries on even in a unit-test
    // host.
    if (given >= 0)
        deps.schedulesBackgroundCountRetries = given == 1;
    // The flag must be set before the model is built. It is put back before the value is read, so
    // the model has to decide in its constructor and keep the result.
    SidebarViewModel model(std::move(deps));
    UITestMode::setUnitTestHost(wasHost);
    QTEST(model.schedulesBackgroundCountRetries(), "expected");
}

PELLORA_TEST_MAIN(TestSidebarNavigation)
#include "tst_sidebarnavigation.moc"
