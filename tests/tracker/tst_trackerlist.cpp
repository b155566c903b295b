/*
 * Drives the tracker list controller against a fake backend and a hand-moved clock, and judges it
 * by the requests recorded, the events sent and the rows it ends up with. Apart from the row label
 * test, each test builds its own ListWorld, which shows the list and waits for its first load, so
 * in a job stage the load count starts at one. The tests then type, select, switch stage or
 * announce changes from elsewhere. They call pause() to let the search debounce run out, and spin
 * the event loop until the expected load is in. A second view model on the same client and
 * notifier plays the other tracker screen.
 */
#include "harness/TestRegistry.h"
#include "tracker/TrackerFixture.h"
#include "tracker/TrackerListController.h"

#include "core/AppEvents.h"
#include "jobs/JobStatusEvents.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The members form one connected set: the controller holds raw pointers to the client, the clock
// and the notifier, so it must not outlive them.
struct ListWorld
{
    // An empty stage opens the focus queue; a name such as "applied" opens that job stage.
    explicit ListWorld(const QString &stage)
    {
        QVERIFY(client.client->setTokens("access", "refresh", false));
        client.backend.on("GET", "/api/roleseek/tracker/jobs",
                          FakeReply::json(200, trackerPageJson({trackerJobJson(1, "Product Lead", "Acme"),
                                                                trackerJobJson(2, "Ops Analyst", "Northwind", "in_progress")})));
        // The focus reply lists no items, so a test in focus mode ends up with an empty queue.
        client.backend.on("GET", "/api/roleseek/tracker/focus", FakeReply::json(200, QJsonObject{{"success", true}}));
        TrackerListController::Dependencies deps;
        deps.apiClient = client.client.get();
        deps.clock = &clock;
        // The prefetch hook does nothing, which keeps detail loads out of the recorded requests.
        deps.prefetchDetails = [](APIClient &, QList<qint64>, int) {};
        deps.changes = &changes;
        controller = std::make_unique<TrackerListController>(std::move(deps));
        controller->setStage(stage);
        controller->appear();
        // The first load is asynchronous. Without this wait its request could be counted together
        // with the one a test sets off.
        spinUntil([this] { return !controller->viewModel().isLoading(); });
    }

    // A model of another tracker screen (the detail pane's) over the same client and changes.
    std::unique_ptr<TrackerViewModel> otherScreensModel()
    {
        TrackerViewModel::Dependencies deps;
        deps.apiClient = client.client.get();
        deps.changes = &changes;
        deps.prefetchDetails = [](APIClient &, QList<qint64>, int) {};
        return std::make_unique<TrackerViewModel>(std::move(deps));
    }

    // Counts the job list requests of every model on this client, whatever their query, so a load
    // by otherScreensModel() is included.
    int jobLoads() const { return client.backend.requestCount("GET", "/api/roleseek/tracker/jobs"); }
    // Compares the stage in the query string, as the server receives it. A list opened as
    // "in_progress" is therefore counted under "backlog".
    int stageLoads(const QString &stage) const
    {
        int count = 0;
        for (const RecordedRequest &request : client.backend.requests("GET", "/api/roleseek/tracker/jobs"))
            count += request.queryValue("stage") == stage ? 1 : 0;
        return count;
    }
    // The debounce runs on the manual clock, so it expires only when a test moves time here. The
    // event pass afterwards lets work queued by that move run before the caller looks at the
    // counts.
    void pause(int ms)
    {
        clock.advance(std::chrono::milliseconds(ms));
        QCoreApplication::processEvents();
    }

    // Declaration order matters: the client takes the address of the clock, so the clock comes
    // first. The controller comes last because members are destroyed in reverse, which ends it
    // before the objects it points to.
    ManualClock clock;
    ClientFixture client{false, {}, &clock};
    TrackerChangeNotifier changes;
    std::unique_ptr<TrackerListController> controller;
};

} // namespace

class TestTrackerList : public QObject
{
    Q_OBJECT

private slots:
    // The event reports the mode as it was opened: "in_progress" stays as it is, while the empty
    // stage is reported as "focus".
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
        // 300 ms have passed since the first keystroke but only 100 ms since the last, so a
        // debounce that did not restart on each keystroke could already have reloaded.
        QCOMPARE(w.jobLoads(), 1);
        // Brings the quiet time after the last keystroke to 100 + 180 = 280 ms, enough for the
        // reload.
        w.pause(180);
        spinUntil([&] { return w.jobLoads() == 2 && !w.controller->viewModel().isLoading(); });
        const auto searches = w.client.eventsNamed("search_performed");
        QCOMPARE(searches.size(), 1);
        // The text typed was " ops ", so the query is trimmed before it is reported.
        QCOMPARE(searches.first().properties.value("query").toString(), QStringLiteral("ops"));
        // Unlike screen_viewed, the search event carries the stage the server knows: "in_progress"
        // is reported as "backlog".
        QCOMPARE(searches.first().properties.value("stage").toString(), QStringLiteral("backlog"));
        QCOMPARE(searches.first().properties.value("surface").toString(), QStringLiteral("tracker"));
    }

    void blankSearchReloadsWithoutAnEvent()
    {
        ListWorld w("applied");
        w.controller->setSearchText(QStringLiteral("   "));
        // Checked before the clock moves: the empty state follows the text at once, and three
        // blanks already count as a search there, though the request below leaves them out.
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
        // The clock has not moved, so this second load can only come from the submit.
        spinUntil([&] { return w.jobLoads() == 2; });
        w.pause(280);
        // Submitting does not cancel the debounce already started by the keystroke, so the same
        // text is loaded a second time once 280 ms are over.
        spinUntil([&] { return w.jobLoads() == 3; });
    }

    // A search reload still waiting when the stage changes is dropped with the old stage.
    void newStageDropsThePendingReload()
    {
        ListWorld w("applied");
        w.controller->setSearchText(QStringLiteral("lead"));
        w.pause(100);
        w.controller->setStage(QStringLiteral("discarded"));
        spinUntil([&] { return w.jobLoads() == 2 && !w.controller->viewModel().isLoading(); });
        // With the 100 ms before the stage change this makes 600 ms, far past the debounce, so a
        // reload that survived would show up as a third load.
        w.pause(500);
        QCOMPARE(w.jobLoads(), 2);
        QCOMPARE(w.client.backend.lastRequest().queryValue("stage"), QStringLiteral("discarded"));
        QCOMPARE(w.controller->viewModel().currentStage(), TrackerStageFilter::Discarded);
        QVERIFY(w.client.eventsNamed("search_performed").isEmpty());
    }

    // A change made in another tracker screen reloads the rows shown.
    void changesElsewhereReload()
    {
        ListWorld w("backlog");
        QCOMPARE(w.jobLoads(), 1);
        const auto pane = w.otherScreensModel();
        w.client.backend.on("POST", "/api/roleseek/tracker/jobs/1/note", FakeReply::json(200, QJsonObject{{"success", true}}));
        // The note itself requests no job list, so the second load counted below is the list's own
        // answer to the notifier.
        QVERIFY(await(pane->createNote(1, QStringLiteral("Booked"))));
        spinUntil([&] { return w.jobLoads() == 2 && !w.controller->viewModel().isLoading(); });
        QCOMPARE(w.client.backend.lastRequest().queryValue("stage"), QStringLiteral("backlog"));
        // A refused change tells nobody.
        w.client.backend.on("POST", "/api/roleseek/tracker/jobs/1/note", FakeReply::json(200, QJsonObject{{"success", false}}));
        QVERIFY(!await(pane->createNote(1, QStringLiteral("Booked"))));
        // Gives a reload that was wrongly queued the chance to run, so that the unchanged count
        // means something.
        QCoreApplication::processEvents();
        QCOMPARE(w.jobLoads(), 2);
    }

    // A job's status changed outside the tracker (the command palette, the co-pilot): while
    // the list is shown, a final change naming a job reloads its stage and the job leaves
    // it; an optimistic change, one naming no job, or any once the list is gone reload
    // nothing. The tracker's own stage move reloads the list once, not twice.
    void statusChangesElsewhereReloadWhileShown_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("reloads");
        QTest::newRow("final, naming a job") << "final" << true << 1;
        QTest::newRow("optimistic") << "optimistic" << true << 0;
        QTest::newRow("naming no job") << "counts only" << true << 0;
        QTest::newRow("final, list gone") << "final" << false << 0;
        QTest::newRow("the tracker's own move") << "own move" << true << 1;
    }
    void statusChangesElsewhereReloadWhileShown()
    {
        QFETCH(QString, change);
        QFETCH(bool, shown);
        QFETCH(int, reloads);
        ListWorld w("in_progress");
        QCOMPARE(w.controller->rowsModel()->count(), 2);
        // Job 1 was marked applied: the server's backlog no longer holds it.
        w.client.backend.on("GET", "/api/roleseek/tracker/jobs",
                            FakeReply::json(200, trackerPageJson({trackerJobJson(2, "Ops Analyst", "Northwind", "in_progress")})));
        // Only the controller's shown state is ended; the object lives on, so it could still react
        // to the signal.
        if (!shown)
            w.controller->disappear();
        // Loads made by the other screen's model. They go into the total but not into the backlog
        // count, which separates the two sources.
        int moverLoads = 0;
        if (change == u"counts only") {
            emit AppEvents::shared().pelloraJobStatusDidChange({});
        } else if (change == u"own move") {
            // The detail pane's model moves the job: it tells the tracker screens and sends a
            // status change naming no job, then reloads its own list.
            const auto pane = w.otherScreensModel();
            w.client.backend.on("POST", "/api/roleseek/tracker/jobs/1/stage", FakeReply::json(200, QJsonObject{{"success", true}}));
            QVERIFY(await(pane->moveStage(1, TrackerStageFilter::Applied, std::nullopt)));
            moverLoads = 1;
        } else {
            JobStatusEvents::post(1, JobAction::ConfirmApplied, JobUserStatus::AppliedConfirmed, change == u"optimistic");
        }
        // No fixed count is awaited, since several rows expect no reload. The load in progress, if
        // there is one, is finished first and the event pass then flushes what is still queued.
        spinUntil([&] { return !w.controller->viewModel().isLoading(); });
        QCoreApplication::processEvents();
        // The mover reloads "all" (it never loaded a stage); the list reloads its backlog.
        QCOMPARE(w.jobLoads(), 1 + reloads + moverLoads);
        QCOMPARE(w.stageLoads(QStringLiteral("backlog")), 1 + reloads);
        // The backend already answers with one job, so two rows remain only if the list did not
        // ask again.
        QCOMPARE(w.controller->rowsModel()->count(), reloads ? 1 : 2);
    }

    void focusModeNeitherReloadsNorFilters()
    {
        ListWorld w("");
        w.controller->setSearchText(QStringLiteral("x"));
        w.controller->submitSearch();
        w.pause(500);
        // Zero covers the opening too: focus mode never requests the job list here, neither on
        // appearing nor on typing or submitting.
        QCOMPARE(w.jobLoads(), 0);
        // The text "x" is still set, yet the title is the queue's own and not the "No matches in
        // tracker" of a job stage.
        QCOMPARE(w.controller->emptyState().value("title").toString(), QStringLiteral("Focus queue is empty"));
    }

    void newStageClearsTheSelectionQuietly()
    {
        ListWorld w("applied");
        QSignalSpy selected(w.controller.get(), &TrackerListController::jobSelected);
        w.controller->select(2);
        w.controller->select(2);
        // Selecting the job that is already selected emits nothing.
        QCOMPARE(selected.size(), 1);
        w.controller->setStage(QStringLiteral("discarded"));
        QCOMPARE(w.controller->selectedJobId(), qint64(-1));
        // The selection is gone (-1 means none), but clearing it sends no jobSelected, so a
        // listener has to learn of it in another way.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(w.client.eventsNamed("screen_viewed").last().properties.value("stage").toString(), QStringLiteral("discarded"));
        w.controller->select(2);
        // Job 2 counts as a new selection again because the stage change really cleared it.
        QCOMPARE(selected.size(), 2);
    }

    // Title, company, stage and reminder are joined by commas, and a part that is absent leaves no
    // gap. Stage words are lowered and then capitalised: "ON_hold_now" becomes "On Hold Now".
    // "in_progress" is the exception and reads "Backlog".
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

// A Q_OBJECT class defined in a .cpp file needs its moc output included after the class, hence the
// include that follows.
PELLORA_TEST_GUILESS_MAIN(TestTrackerList)
#include "tst_trackerlist.moc"
