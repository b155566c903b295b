#include "harness/TestRegistry.h"
#include "tracker/TrackerFixture.h"
#include "tracker/TrackerListController.h"

#include <QSignalSpy>
#include <QTest>

namespace {

struct ListWorld
{
    explicit ListWorld(const QString &stage)
    {
        QVERIFY(client.client->setTokens("access", "refresh", false));
        client.backend.on("GET", "/api/roleseek/tracker/jobs",
                          FakeReply::json(200, trackerPageJson({trackerJobJson(1, "Product Lead", "Acme"),
                                                                trackerJobJson(2, "Ops Analyst", "Northwind", "in_progress")})));
        client.backend.on("GET", "/api/roleseek/tracker/focus", FakeReply::json(200, QJsonObject{{"success", true}}));
        TrackerListController::Dependencies deps;
        deps.apiClient = client.client.get();
        deps.clock = &clock;
        deps.prefetchDetails = [](APIClient &, QList<qint64>, int) {};
        controller = std::make_unique<TrackerListController>(std::move(deps));
        controller->setStage(stage);
        controller->appear();
        spinUntil([this] { return !controller->viewModel().isLoading(); });
    }

    int jobLoads() const { return client.backend.requestCount("GET", "/api/roleseek/tracker/jobs"); }
    void pause(int ms)
    {
        clock.advance(std::chrono::milliseconds(ms));
        QCoreApplication::processEvents();
    }

    ManualClock clock;
    ClientFixture client{false, {}, &clock};
    std::unique_ptr<TrackerListController> controller;
};

} // namespace

class TestTrackerList : public QObject
{
    Q_OBJECT

private slots:
    void screenViewedNamesTheMode_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<QString>("reported");
        QTest::newRow("in progress") << "in_progress" << "in_progress";
        QTest::newRow("focus") << "" << "focus";
    }
    void screenViewedNamesTheMode()
    {
        QFETCH(QString, stage);
        QFETCH(QString, reported);
        ListWorld w(stage);
        const auto viewed = w.client.eventsNamed("screen_viewed");
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(viewed.first().properties.value("screen").toString(), QStringLiteral("tracker"));
        QCOMPARE(viewed.first().properties.value("stage").toString(), reported);
    }

    // Three quick keystrokes: one reload after the pause, one event with the last text.
    void keystrokesShareOneReload()
    {
        ListWorld w("in_progress");
        QCOMPARE(w.jobLoads(), 1);
        for (const QString &text : {QStringLiteral("o"), QStringLiteral("op"), QStringLiteral(" ops ")}) {
            w.controller->setSearchText(text);
            w.pause(100);
        }
        QCOMPARE(w.jobLoads(), 1);
        w.pause(180);
        spinUntil([&] { return w.jobLoads() == 2 && !w.controller->viewModel().isLoading(); });
        const auto searches = w.client.eventsNamed("search_performed");
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches.first().properties.value("query").toString(), QStringLiteral("ops"));
        QCOMPARE(searches.first().properties.value("stage").toString(), QStringLiteral("backlog"));
        QCOMPARE(searches.first().properties.value("surface").toString(), QStringLiteral("tracker"));
    }

    void blankSearchReloadsWithoutAnEvent()
    {
        ListWorld w("applied");
        w.controller->setSearchText(QStringLiteral("   "));
        QCOMPARE(w.controller->emptyState().value("title").toString(), QStringLiteral("No matches in tracker"));
        w.pause(280);
        spinUntil([&] { return w.jobLoads() == 2; });
        QVERIFY(w.client.eventsNamed("search_performed").isEmpty());
        QVERIFY(!w.client.backend.lastRequest().query.hasQueryItem("search"));
    }

    void submitReloadsAtOnceAndTheDebounceStillRuns()
    {
        ListWorld w("applied");
        w.controller->setSearchText(QStringLiteral("lead"));
        w.controller->submitSearch();
        spinUntil([&] { return w.jobLoads() == 2; });
        w.pause(280);
        spinUntil([&] { return w.jobLoads() == 3; });
    }

    void focusModeNeitherReloadsNorFilters()
    {
        ListWorld w("");
        w.controller->setSearchText(QStringLiteral("x"));
        w.controller->submitSearch();
        w.pause(500);
        QCOMPARE(w.jobLoads(), 0);
        QCOMPARE(w.controller->emptyState().value("title").toString(), QStringLiteral("Focus queue is empty"));
    }

    void newStageClearsTheSelectionQuietly()
    {
        ListWorld w("applied");
        QSignalSpy selected(w.controller.get(), &TrackerListController::jobSelected);
        w.controller->select(2);
        w.controller->select(2);
        QCOMPARE(selected.size(), 1);
        w.controller->setStage(QStringLiteral("discarded"));
        QCOMPARE(w.controller->selectedJobId(), qint64(-1));
        QCOMPARE(selected.size(), 1);
        QCOMPARE(w.client.eventsNamed("screen_viewed").last().properties.value("stage").toString(), QStringLiteral("discarded"));
        w.controller->select(2);
        QCOMPARE(selected.size(), 2);
    }

    void rowLabels_data()
    {
        QTest::addColumn<QJsonObject>("job");
        QTest::addColumn<QString>("label");
        QJsonObject due = trackerJobJson(1, "PM", "Acme", "in_progress");
        due.insert("has_due_reminder", true);
        QJsonObject words = trackerJobJson(2, "PM", "Acme", "ON_hold_now");
        QJsonObject none = trackerJobJson(3, "PM", "Acme");
        none.remove("tracker_stage");
        none.insert("has_due_reminder", false);
        QTest::newRow("in progress reads backlog") << due << "PM, Acme, Backlog, Reminder due";
        QTest::newRow("underscores become words") << words << "PM, Acme, On Hold Now";
        QTest::newRow("no stage, no reminder") << none << "PM, Acme";
    }
    void rowLabels()
    {
        QFETCH(QJsonObject, job);
        QFETCH(QString, label);
        QCOMPARE(TrackerListController::jobAccessibilityLabel(*TrackerJob::fromJson(job)), label);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestTrackerList)
#include "tst_trackerlist.moc"
