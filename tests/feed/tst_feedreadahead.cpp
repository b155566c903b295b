#include "feed/FeedFixture.h"
#include "feed/JobListController.h"
#include "harness/TestRegistry.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobFeedReadAhead.h"
#include "net/CacheStorage.h"

#include <QTest>

#include <functional>

// The feed's first page asked for ahead of its list (as a signed-in start chooses the main
// shell) and the list's first load taking it: one request on the wire when the list asks the
// same query, the list's own read when anything differs, and a failed read the list's own
// failure. The real controller and feed over the loopback backend.

namespace {

const QString feedPath = QStringLiteral("/api/roleseek/jobs");

// The discovery filters of a returning user, so that a query built from anything but the
// same code (or the same values) differs somewhere.
JobPreferences seededPreferences()
{
    JobPreferences preferences;
    preferences.wantedJobFunctions = {QStringLiteral("engineering"), QStringLiteral("data")};
    preferences.experienceRanges = {ExperienceRange::TwoToFour, ExperienceRange::ZeroToTwo};
    return preferences;
}

struct AheadWorld
{
    AheadWorld()
    {
        f.store->setPreferences(seededPreferences());
        f.browse.seedFromPreferences(f.store->preferences(), false, false);
        f.browse.setSponsorshipFilter(SponsorshipFilterMode::ExcludeNo);
        f.browse.setWorkArrangements({JobWorkArrangement::Remote, JobWorkArrangement::Hybrid});
    }

    JobFeedFilters firstPageQuery() const
    {
        return JobListController::firstPageQuery(f.store->preferences(), f.browse);
    }
    // The read ahead of the main shell, over this world's filters.
    void askAhead() { JobFeedReadAhead::start(*f.client.client, firstPageQuery()); }
    // The read ahead sent, its page (jobs 1, 2 and 3) held until the gate "ahead" opens.
    void askAheadHeld()
    {
        f.client.backend.enqueue("GET", feedPath, FakeReply::json(200, feedPageJson(1, 3, 3, false)).heldUntil("ahead"));
        askAhead();
        QVERIFY(f.client.backend.waitForRequestCount(1));
    }
    // Until the read's page is in the client's cache.
    void awaitLanding()
    {
        spinUntil([this] { return JobEndpoints::getCachedJobsSnapshot(*f.client.client, firstPageQuery()).has_value(); });
    }

    std::unique_ptr<JobListController> makeList(SidebarSection section = JobListController::firstSection)
    {
        auto list = std::make_unique<JobListController>(f.feedDependencies());
        list->setSection(section);
        return list;
    }

    QList<qint64> ids(const JobListController &list) const
    {
        QList<qint64> out;
        for (const JobPosting &job : list.feed()->jobs())
            out.append(job.id());
        return out;
    }

    // The feed pages the backend was asked for, as sent: path and query.
    QStringList feedTargets() const
    {
        QStringList targets;
        for (const RecordedRequest &request : f.client.backend.requests(QStringLiteral("GET"), feedPath))
            targets.append(QString::fromUtf8(request.rawPath + '?' + request.rawQuery));
        return targets;
    }

    FeedFixture f;
};

} // namespace

class TestFeedReadAhead : public QObject
{
    Q_OBJECT

private slots:
    void theListTakesTheReadAheadAsItsFirstPage_data();
    void theListTakesTheReadAheadAsItsFirstPage();
    void aListAskingSomethingElseSendsItsOwn_data();
    void aListAskingSomethingElseSendsItsOwn();
    void aFailedReadAheadIsTheListsOwnFailure_data();
    void aFailedReadAheadIsTheListsOwnFailure();
    void aSignOutBeforeItLandsAppliesNothing();
    void aReadAheadOfAnEndedSessionIsNotTaken_data();
    void aReadAheadOfAnEndedSessionIsNotTaken();
    void aListGoneBeforeTheReadLandsIsLeftAlone();
    void askingTwiceSendsOnce();
};

void TestFeedReadAhead::theListTakesTheReadAheadAsItsFirstPage_data()
{
    QTest::addColumn<bool>("landsFirst");
    QTest::newRow("on its way as the list asks") << false;
    QTest::newRow("landed before the list asks") << true;
}

void TestFeedReadAhead::theListTakesTheReadAheadAsItsFirstPage()
{
    QFETCH(bool, landsFirst);
    AheadWorld w;
    w.askAheadHeld();
    if (landsFirst) {
        w.f.client.backend.releaseGate("ahead");
        w.awaitLanding();
    }

    auto list = w.makeList();
    Pending<void> appeared(list->appearTask());
    w.f.client.backend.releaseGate("ahead");
    appeared.result();

    QCOMPARE(w.ids(*list), (QList<qint64>{1, 2, 3}));
    QCOMPARE(list->contentState(), QStringLiteral("rows"));
    // One page on the wire, asked exactly as the list asks.
    QCOMPARE(w.feedTargets(), QStringList{JobEndpoints::jobsEndpoint(list->feed()->feedQuery())});
    QVERIFY(!JobFeedReadAhead::isHeld(*w.f.client.client));
}

void TestFeedReadAhead::aListAskingSomethingElseSendsItsOwn_data()
{
    using Change = std::function<void(AheadWorld &, JobListController &)>;
    QTest::addColumn<SidebarSection>("section");
    QTest::addColumn<Change>("change");
    const Change none = [](AheadWorld &, JobListController &) {};
    QTest::newRow("browse filter changed") << SidebarSection::NewJobs << Change([](AheadWorld &w, JobListController &) {
        w.f.browse.setModality(JobModality::Internship);
    });
    QTest::newRow("preferences changed") << SidebarSection::NewJobs << Change([](AheadWorld &w, JobListController &) {
        w.f.store->modifyPreferences([](JobPreferences &p) { p.wantedJobFunctions = {QStringLiteral("design")}; });
    });
    QTest::newRow("another folder") << SidebarSection::CheckLater << none;
    QTest::newRow("best match") << SidebarSection::BestMatch << none;
    QTest::newRow("a search") << SidebarSection::NewJobs << Change([](AheadWorld &, JobListController &list) {
        list.feed()->setSearchText(QStringLiteral("robotics"));
    });
    QTest::newRow("feed caches cleared") << SidebarSection::NewJobs << Change([](AheadWorld &w, JobListController &) {
        w.f.client.client->invalidateCountsCache();
    });
}

void TestFeedReadAhead::aListAskingSomethingElseSendsItsOwn()
{
    QFETCH(SidebarSection, section);
    QFETCH(std::function<void(AheadWorld &, JobListController &)>, change);
    AheadWorld w;
    w.askAheadHeld();
    w.f.client.backend.enqueue("GET", feedPath, FakeReply::json(200, feedPageJson(10, 2, 2, false)));

    auto list = w.makeList(section);
    change(w, *list);
    Pending<void> appeared(list->appearTask());
    spinUntil([&] { return w.feedTargets().size() == 2; });
    w.f.client.backend.releaseGate("ahead");
    appeared.result();
    spinUntil([&] { return w.f.client.backend.heldReplyCount() == 0; });
    QCoreApplication::processEvents();

    QCOMPARE(w.feedTargets().size(), 2);
    QCOMPARE(w.feedTargets().last(), JobEndpoints::jobsEndpoint(list->feed()->feedQuery()));
    const QList<qint64> own = section == SidebarSection::BestMatch ? w.ids(*list) : QList<qint64>{10, 11};
    QVERIFY(!own.isEmpty());
    QCOMPARE(w.ids(*list), own);
    for (qint64 early : {1, 2, 3})
        QVERIFY(!w.ids(*list).contains(early));
    // Let go as the list asked: no later load meets it.
    QVERIFY(!JobFeedReadAhead::isHeld(*w.f.client.client));
}

void TestFeedReadAhead::aFailedReadAheadIsTheListsOwnFailure_data()
{
    QTest::addColumn<FakeReply>("failure");
    // The read's sends: a dropped one may go once more, from the network layer.
    QTest::addColumn<int>("sends");
    QTest::newRow("refused") << FakeReply::json(500, QJsonObject{{"success", false}}) << 1;
    QTest::newRow("dropped") << FakeReply::dropConnection() << 2;
}

void TestFeedReadAhead::aFailedReadAheadIsTheListsOwnFailure()
{
    QFETCH(FakeReply, failure);
    QFETCH(int, sends);
    AheadWorld w;
    // Every read fails: the network layer may send a dropped one again on a fresh connection.
    w.f.client.backend.on("GET", feedPath, failure);
    w.f.client.backend.enqueue("GET", feedPath, failure.heldUntil("ahead"));
    w.askAhead();
    QVERIFY(w.f.client.backend.waitForRequestCount(1));

    auto list = w.makeList();
    Pending<void> appeared(list->appearTask());
    w.f.client.backend.releaseGate("ahead");
    appeared.result();
    QCOMPARE(list->contentState(), QStringLiteral("error"));
    QCOMPARE(list->feed()->errorMessageValue(), QStringLiteral("Failed to load jobs"));
    const qsizetype failedSends = w.feedTargets().size();
    QVERIFY(failedSends >= 1 && failedSends <= sends); // the list asked nothing of its own
    w.f.clock.advance(std::chrono::seconds(60));
    QCoreApplication::processEvents();
    QCOMPARE(w.feedTargets().size(), failedSends); // nothing sent again by itself

    w.f.client.backend.removeRoute("GET", feedPath);
    w.f.client.backend.enqueue("GET", feedPath, FakeReply::json(200, feedPageJson(20, 2, 2, false)));
    Pending<void>(list->feed()->retryAfterFailure()).result();
    QCOMPARE(w.feedTargets().size(), failedSends + 1);
    QCOMPARE(w.ids(*list), (QList<qint64>{20, 21}));
    QCOMPARE(list->contentState(), QStringLiteral("rows"));
    const auto sent = w.f.client.backend.requests(QStringLiteral("GET"), feedPath);
    QVERIFY(sent.first().header("x-request-id") != sent.last().header("x-request-id"));
}

// Signed out while the list waits for the page: the list shows nothing of it.
void TestFeedReadAhead::aSignOutBeforeItLandsAppliesNothing()
{
    AheadWorld w;
    w.askAheadHeld();
    auto list = w.makeList();
    Pending<void> appeared(list->appearTask());
    w.f.client.client->clearTokens();
    w.f.client.backend.releaseGate("ahead");
    appeared.result();
    QVERIFY(w.ids(*list).isEmpty());
    QVERIFY(!list->feed()->hasLoadedSuccessfully());
    QVERIFY(!list->feed()->hasError());
}

void TestFeedReadAhead::aReadAheadOfAnEndedSessionIsNotTaken_data()
{
    QTest::addColumn<bool>("signsOutFirst");
    QTest::newRow("signed out and in again") << true;
    QTest::newRow("another sign-in in its place") << false;
}

// The session changed before the list asks: the earlier session's page is not shown.
void TestFeedReadAhead::aReadAheadOfAnEndedSessionIsNotTaken()
{
    QFETCH(bool, signsOutFirst);
    AheadWorld w;
    w.askAheadHeld();
    w.f.client.backend.enqueue("GET", feedPath, FakeReply::json(200, feedPageJson(30, 2, 2, false)));
    if (signsOutFirst)
        w.f.client.client->clearTokens();
    QVERIFY(w.f.client.client->setTokens("access-2", "refresh-2", false));
    auto list = w.makeList();
    Pending<void> appeared(list->appearTask());
    spinUntil([&] { return w.feedTargets().size() == 2; });
    w.f.client.backend.releaseGate("ahead");
    appeared.result();
    QCOMPARE(w.ids(*list), (QList<qint64>{30, 31}));
}

void TestFeedReadAhead::aListGoneBeforeTheReadLandsIsLeftAlone()
{
    AheadWorld w;
    w.askAheadHeld();
    auto list = w.makeList();
    Pending<void> appeared(list->appearTask());
    list.reset();
    w.f.client.backend.releaseGate("ahead");
    spinUntil([&] { return w.f.client.backend.heldReplyCount() == 0; });
    QCoreApplication::processEvents();
    QCOMPARE(w.feedTargets().size(), 1);
}

// The root view may hear the main shell chosen more than once for one start.
void TestFeedReadAhead::askingTwiceSendsOnce()
{
    AheadWorld w;
    w.askAheadHeld();
    w.askAhead();
    w.f.client.backend.releaseGate("ahead");
    w.awaitLanding();
    w.askAhead();
    QCoreApplication::processEvents();
    QCOMPARE(w.feedTargets().size(), 1);
    // Once it has been fresh too long, a list sends its own.
    w.f.clock.advance(std::chrono::seconds(qint64(CacheStorage::jobsFeedCacheTTL)));
    auto list = w.makeList();
    Pending<void>(list->appearTask()).result();
    QCOMPARE(w.feedTargets().size(), 2);
}

PELLORA_TEST_GUILESS_MAIN(TestFeedReadAhead)
#include "tst_feedreadahead.moc"
