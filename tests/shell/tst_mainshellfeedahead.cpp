// The feed's first page at a start: the real main window over the sample data on a manual
// clock, signed in as the sample account. The page goes out as the main shell is chosen,
// before the main shell's screens (and so the job list) are made, asked exactly as the list
// asks, and once: the list shows its answer. A refused or dropped first page is the list's
// own failure, and its Retry sends a new request.
#include "harness/TestRegistry.h"

#include "ClockedRequestLog.h"
#include "FakeBackend.h"
#include "SampleData.h"
#include "SignedInMainWindow.h"
#include "auth/AuthService.h"
#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "feed/JobFeedViewModel.h"
#include "feed/JobListController.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobFeedReadAhead.h"
#include "net/APIClient.h"
#include "net/ClientFixture.h"
#include "preferences/BrowseFilterState.h"
#include "settings/SearchFocusPreviewGate.h"
#include "shell/MainShellFeedAhead.h"
#include "sidebar/SidebarViewModel.h"
#include "state/AppState.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString feedPath = QStringLiteral("/api/roleseek/jobs");

QQuickItem *madeItemIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = madeItemIn(child, name))
            return found;
    }
    return nullptr;
}

QString targetOf(const RecordedRequest &request)
{
    return QString::fromUtf8(request.rawPath + '?' + request.rawQuery);
}

} // namespace

class TestMainShellFeedAhead : public QObject
{
    Q_OBJECT

public slots:
    // The root view made the main shell, and with it the job list.
    void noteShellMade();

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void theFirstPageGoesOutOnceBeforeTheList();
    void aFailedFirstPageIsTheListsToRetry_data();
    void aFailedFirstPageIsTheListsToRetry();
    void noPageIsAskedForWhereNewJobsShowsNoList_data();
    void noPageIsAskedForWhereNewJobsShowsNoList();

private:
    QQuickItem *madeItem(const QString &name) const;
    JobListController *jobList() const;
    bool signIn();
    bool signOut();
    // The asks for `target` since the log was cleared.
    qsizetype asksFor(const QString &target) const;

    ManualClock m_clock;
    FakeBackend m_backend;
    SignedInMainWindow m_main;
    ClockedRequestLog *m_log = nullptr;
    // The feed pages asked for, as sent (path and query).
    QStringList m_asks;
    // Whether the first page was on its way as the shell and its list were made.
    std::optional<bool> m_pageOnItsWayAsShellMade;
};

void TestMainShellFeedAhead::initTestCase()
{
    QVERIFY(Clock::setSharedForProcess(&m_clock));
    m_log = new ClockedRequestLog(m_backend, m_clock, this);
    connect(&m_backend, &FakeBackend::requestReceived, this, [this](const RecordedRequest &request) {
        if (request.method == u"GET" && request.path == feedPath)
            m_asks.append(targetOf(request));
    });
    SampleData::install(m_backend);
    QVERIFY(m_backend.start());
    QVERIFY(m_main.load(m_backend));
    QQuickItem *shellLayer = madeItem(QStringLiteral("route_mainShell"));
    QVERIFY(shellLayer);
    QVERIFY(connect(shellLayer, SIGNAL(loaded()), this, SLOT(noteShellMade())));
}

void TestMainShellFeedAhead::noteShellMade()
{
    m_pageOnItsWayAsShellMade = madeItem(QStringLiteral("mainwindow.job-list")) != nullptr
        && JobFeedReadAhead::isHeld(APIClient::shared());
}

void TestMainShellFeedAhead::cleanup()
{
    if (AuthService::shared().isAuthenticated())
        QVERIFY(signOut());
}

void TestMainShellFeedAhead::cleanupTestCase()
{
    QVERIFY2(m_main.warnings().isEmpty(), qPrintable(m_main.warnings().join(u'\n')));
}

// Made, shown or not.
QQuickItem *TestMainShellFeedAhead::madeItem(const QString &name) const
{
    QQuickWindow *window = m_main.window();
    return window ? madeItemIn(window->contentItem(), name) : nullptr;
}

JobListController *TestMainShellFeedAhead::jobList() const
{
    QQuickItem *list = m_main.shownItemNamed(QStringLiteral("mainwindow.job-list"));
    return list ? list->property("controller").value<JobListController *>() : nullptr;
}

bool TestMainShellFeedAhead::signIn()
{
    m_asks.clear();
    m_pageOnItsWayAsShellMade.reset();
    m_log->clear();
    return m_main.signIn() && m_log->run(5s);
}

bool TestMainShellFeedAhead::signOut()
{
    AuthService::shared().signOut(false);

    return m_log->runUntil([this] { return !m_main.shownItemNamed(QStringLiteral("mainwindow")); }) && m_log->run(5s);
}

qsizetype TestMainShellFeedAhead::asksFor(const QString &target) const
{
    return m_asks.count(target);
}

void TestMainShellFeedAhead::theFirstPageGoesOutOnceBeforeTheList()
{
    QVERIFY(signIn());
    JobListController *list = jobList();
    QVERIFY(list);
    QVERIFY(m_log->runUntil([list] { return list->contentState() == u"rows"; }));
    QVERIFY(list->feed()->rowCountValue() > 0);
    const QString listTarget = JobEndpoints::jobsEndpoint(list->feed()->feedQuery());
    // The start's first feed read is the list's page, asked once.
    QVERIFY2(!m_asks.isEmpty() && m_asks.first() == listTarget, qPrintable(m_asks.join(u'\n')));
    QVERIFY2(asksFor(listTarget) == 1, qPrintable(m_log->describe()));
    QCOMPARE(m_pageOnItsWayAsShellMade, std::optional<bool>(true));
}

void TestMainShellFeedAhead::aFailedFirstPageIsTheListsToRetry_data()
{
    QTest::addColumn<FakeReply>("failure");
    // The first page's sends: a dropped one may go once more, from the network layer.
    QTest::addColumn<int>("sends");
    QTest::newRow("refused") << FakeReply::json(500, QJsonObject{{"success", false}}) << 1;
    QTest::newRow("dropped") << FakeReply::dropConnection() << 2;
}

void TestMainShellFeedAhead::aFailedFirstPageIsTheListsToRetry()
{
    QFETCH(FakeReply, failure);
    QFETCH(int, sends);
    // Every feed read fails until the Retry (the reads ahead of other folders too, which
    // never show), as the network layer may send a dropped read again on a fresh connection.
    m_backend.on(QStringLiteral("GET"), feedPath, failure);
    QVERIFY(signIn());
    QVERIFY(m_log->runUntil([this] { return m_main.shownItemNamed(QStringLiteral("feed.error-state")) != nullptr; }));
    JobListController *list = jobList();
    QVERIFY(list);
    QCOMPARE(list->contentState(), QStringLiteral("error"));
    const QString listTarget = JobEndpoints::jobsEndpoint(list->feed()->feedQuery());
    // The list showed the failure of the page asked for ahead, asking nothing of its own.
    QCOMPARE(m_pageOnItsWayAsShellMade, std::optional<bool>(true));
    const qsizetype failedAsks = asksFor(listTarget);
    QVERIFY2(failedAsks >= 1 && failedAsks <= sends, qPrintable(m_log->describe()));
    m_backend.removeRoute(QStringLiteral("GET"), feedPath);
    QVERIFY(m_log->run(30s));
    QCOMPARE(asksFor(listTarget), failedAsks); // not sent again by itself

    QQuickItem *errorState = m_main.shownItemNamed(QStringLiteral("feed.error-state"));
    QQuickItem *retry = errorState ? madeItemIn(errorState, QStringLiteral("primaryButton")) : nullptr;
    QVERIFY(retry && retry->isVisible());
    m_main.click(retry);
    QVERIFY(m_log->runUntil([list] { return list->contentState() == u"rows"; }));
    QCOMPARE(asksFor(listTarget), failedAsks + 1);
}

void TestMainShellFeedAhead::noPageIsAskedForWhereNewJobsShowsNoList_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<std::optional<PendingNavigation>>("staged");
    QTest::addColumn<int>("sends");
    const std::optional<PendingNavigation> none;
    QTest::newRow("the job list") << false << none << 1;
    QTest::newRow("the search focus workspace in its place") << true << none << 0;
    QTest::newRow("a job staged: opened over the list") << false << std::optional(PendingNavigation::job(1003)) << 1;
    QTest::newRow("the inbox staged") << false << std::optional(PendingNavigation::jobsInbox()) << 1;
    QTest::newRow("a company staged: the companies first") << false << std::optional(PendingNavigation::company(7))
                                                            << 0;
}

// The search focus preview shows its workspace in New Jobs' place, and a company staged for
// the shell opens the companies: no list is made then to take a page, so none is asked for
// ahead of it.
void TestMainShellFeedAhead::noPageIsAskedForWhereNewJobsShowsNoList()
{
    QFETCH(bool, preview);
    QFETCH(std::optional<PendingNavigation>, staged);
    QFETCH(int, sends);
    ClientFixture client;
    QVERIFY(client.client->setTokens("access", "refresh", false));
    client.backend.on(QStringLiteral("GET"), feedPath, FakeReply::json(200, QJsonObject{{"success", true}}));
    std::unique_ptr<UserDefaults> defaults(UserDefaults::inMemory());
    SearchFocusPreviewGate::setEnabled(preview, *defaults);
    AppState::Dependencies storeDependencies;
    storeDependencies.userDefaults = defaults.get();
    storeDependencies.completionAuthValidator = [] { return false; };
    storeDependencies.apiClient = client.client.get();
    AppState store(std::move(storeDependencies));
    if (staged)
        store.stagePendingNavigation(*staged);
    BrowseFilterState browseFilters([] { return JobPreferences(); });
    MainShellFeedAhead::ask(*client.client, store, browseFilters, *defaults);
    QCoreApplication::processEvents();
    QCOMPARE(JobFeedReadAhead::isHeld(*client.client), sends > 0);
    if (sends > 0)
        QVERIFY(client.backend.waitForRequestCount(1));
    QCOMPARE(client.backend.requestCount(QStringLiteral("GET"), feedPath), sends);
}

PELLORA_TEST_MAIN(TestMainShellFeedAhead)

#include "tst_mainshellfeedahead.moc"
