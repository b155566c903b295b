/*
 * Drives the detail view model's performAction against a loopback backend and checks what the
 * shown job, the shared AppEvents signals, the recorded events and the store say afterwards. Each
 * test builds its own JobDetailFixture, and most serve and load a job before acting on it. Where
 * the moment between action and answer matters, the reply is held behind a gate named "action",
 * which the test releases once it has looked at the optimistic state, destroyed the screen or
 * moved to another job. The last tests go through the screen itself, for events that reach it and
 * for the job's link.
 */
#include "harness/TestRegistry.h"
#include "JobDetailFixture.h"

#include "jobs/JobEndpoints.h"
#include "jobs/JobStatusEvents.h"
#include "jobs/JobStatusPolicy.h"

// Status actions of the shown job: optimistic change with its toast, the server's
// confirmation or refusal, and the revert that stays on the job it was taken on.
class tst_jobdetailactions : public QObject
{
    Q_OBJECT

private slots:
    // `serverStatus` is what the reply carries, `shown` the status the job ends with and
    // `reported` the one in the job_status_updated event. An empty `shown` stands for no status at
    // all.
    void aConfirmedActionAnnouncesTogglesAndSettles_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("serverStatus");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("toast");
        QTest::addColumn<QString>("reported");
        QTest::newRow("check later") << QString() << int(JobAction::CheckLater) << "check_later" << "check_later" << true << "check_later";
        QTest::newRow("applied") << QString() << int(JobAction::ConfirmApplied) << "applied_confirmed" << "applied_confirmed" << true << "applied_confirmed";
        // The answer need not be shown as sent: "applying" ends as check_later both on the job and
        // in the reported event.
        QTest::newRow("applying folds") << QString() << int(JobAction::ApplyNow) << "applying" << "check_later" << true << "check_later";
        QTest::newRow("no status keeps optimistic") << QString() << int(JobAction::NotInterested) << QString() << "not_interested" << true << "not_interested";
        // Undo ends with no status on the job, yet the event reports "new", and no toast is raised
        // for it.
        QTest::newRow("undo") << "check_later" << int(JobAction::Undo) << QString() << QString() << false << "new";
    }

    // Checks in two halves around the held reply: first what performAction did before any answer,
    // then what the answer settled.
    void aConfirmedActionAnnouncesTogglesAndSettles()
    {
        QFETCH(QString, from);
        QFETCH(int, action);
        QFETCH(QString, serverStatus);
        QFETCH(QString, shown);
        QFETCH(bool, toast);
        QFETCH(QString, reported);
        JobDetailFixture x;
        x.serveDetail(1, from);
        x.load(1);
        QJsonObject reply{{"success", true}};
        // Left out for the rows without a server status, so the view model has to settle on its
        // own optimistic one.
        if (!serverStatus.isEmpty())
            reply.insert("status", serverStatus);
        x.f.backend.on("POST", x.actionPath(1), FakeReply::json(200, reply).heldUntil("action"));
        // Made after the load, so the counts below belong to the action alone.
        QSignalSpy statusSpy(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        QSignalSpy toastSpy(&AppEvents::shared(), &AppEvents::pelloraActionToast);
        QSignalSpy confirmedSpy(&AppEvents::shared(), &AppEvents::pelloraActionConfirmed);

        Pending<void> act(x.model().performAction(JobAction(action)));
        const auto optimistic = JobStatusPolicy::status(JobAction(action));
        // Read with the reply still held and no event loop run in between, so the change must have
        // been made by the time performAction first suspended.
        QCOMPARE(x.model().job()->userStatus(), optimistic);
        QCOMPARE(statusSpy.count(), 1);
        const QVariantMap announced = statusSpy.first().first().toMap();
        QVERIFY(JobStatusEvents::isOptimistic(announced));
        QCOMPARE(toastSpy.count(), toast ? 1 : 0);
        x.f.backend.releaseGate("action");
        act.result();

        const std::optional<JobUserStatus> expected = shown.isEmpty() ? std::nullopt
                                                                      : JobStatusPolicy::canonical(std::optional(shown));
        QCOMPARE(x.model().job()->userStatus(), expected);
        QCOMPARE(confirmedSpy.count(), 1);
        const QVariantMap confirmed = confirmedSpy.first().first().toMap();
        // The shared operation ID is what ties the confirmation to the optimistic announcement
        // before it.
        QCOMPARE(JobStatusEvents::operationID(confirmed), JobStatusEvents::operationID(announced));
        QVERIFY(JobStatusEvents::lifecycleAlreadyRefreshed(confirmed));
        const auto events = x.f.eventsNamed("job_status_updated");
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().properties.value("status").toString(), reported);
        QCOMPARE(events.first().properties.value("source").toString(), QStringLiteral("job_detail"));
        // An undo does not count as the user's first action on a job; the other rows do.
        QCOMPARE(x.store->hasTakenFirstJobAction(), JobAction(action) != JobAction::Undo);
        QCOMPARE(x.model().statusActionError(), QString());
    }

    // Starts from check_later rather than from no status, so a revert that merely cleared the
    // status would fail here.
    void aRefusedActionRevertsOnTheShownJob()
    {
        JobDetailFixture x;
        x.serveDetail(1, "check_later");
        x.load(1);
        x.f.backend.on("POST", x.actionPath(1), FakeReply::json(500, QJsonObject{{"success", false}}));
        QSignalSpy statusSpy(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        QSignalSpy revertedSpy(&AppEvents::shared(), &AppEvents::pelloraActionReverted);
        QSignalSpy dismissSpy(&AppEvents::shared(), &AppEvents::pelloraToastDismiss);
        QSignalSpy infoSpy(&AppEvents::shared(), &AppEvents::pelloraInfoToast);

        Pending<void>(x.model().performAction(JobAction::NotInterested)).result();

        QCOMPARE(x.model().job()->userStatus(), std::optional(JobUserStatus::CheckLater));
        QCOMPARE(x.model().statusActionError(), JobDetailViewModel::statusFailureText());
        // The refusal goes to the status action's own error; the general error message stays
        // empty.
        QCOMPARE(x.model().errorMessageValue(), QString());
        QCOMPARE(dismissSpy.count(), 1);
        QCOMPARE(infoSpy.count(), 1);
        // "Role 1" is the title the fixture gives job 1, so the notice must name the job it is
        // about.
        QVERIFY(infoSpy.first().first().toMap().value("message").toString().contains("Role 1"));
        QCOMPARE(revertedSpy.count(), 1);
        const QVariantMap reverted = revertedSpy.first().first().toMap();
        QCOMPARE(JobStatusEvents::operationID(reverted), JobStatusEvents::operationID(statusSpy.first().first().toMap()));
        QCOMPARE(JobStatusEvents::revertedStatus(reverted), std::optional(JobUserStatus::CheckLater));
    }

    // The pane goes while the server thinks (its company left, another opened): what the
    // answer means outside the pane still happens. A refusal takes the Undo toast away and
    // gives a job back its check-later follow-up; a confirmed check later gets one.
    void anAnswerAfterThePaneWentStillSettlesOutsideIt_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("dismissed");
        QTest::addColumn<bool>("followUp");
        QTest::addColumn<bool>("firstAction");
        // Rows differ in where the job started: a refusal schedules a follow-up if it was check
        // later before, and none if it had no status. Both refusals leave the first-action mark
        // unset.
        QTest::newRow("refused, was check later") << "check_later" << int(JobAction::NotInterested) << 500 << true << true << false;
        QTest::newRow("refused, was new") << QString() << int(JobAction::CheckLater) << 500 << true << false << false;
        QTest::newRow("confirmed check later") << QString() << int(JobAction::CheckLater) << 200 << false << true << true;
        QTest::newRow("confirmed not interested") << "check_later" << int(JobAction::NotInterested) << 200 << false << false << true;
    }

    // After the screen is gone only signals, coordinator, store and recorded events can be
    // checked, as there is no job left to read.
    void anAnswerAfterThePaneWentStillSettlesOutsideIt()
    {
        QFETCH(QString, from);
        QFETCH(int, action);
        QFETCH(int, httpStatus);
        QFETCH(bool, dismissed);
        QFETCH(bool, followUp);
        QFETCH(bool, firstAction);
        JobDetailFixture x;
        x.serveDetail(1, from);
        x.load(1);
        const QJsonObject reply{{"success", httpStatus == 200}};
        x.f.backend.on("POST", x.actionPath(1), FakeReply::json(httpStatus, reply).heldUntil("action"));
        QSignalSpy dismissSpy(&AppEvents::shared(), &AppEvents::pelloraToastDismiss);
        QSignalSpy infoSpy(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        // One signal or the other is watched, picked by the row's HTTP status: 200 must confirm,
        // 500 must revert.
        QSignalSpy settledSpy(&AppEvents::shared(),
                              httpStatus == 200 ? &AppEvents::pelloraActionConfirmed : &AppEvents::pelloraActionReverted);
        Pending<void> act(x.model().performAction(JobAction(action)));
        // Waits until the backend holds the request, so the screen is destroyed with the action
        // truly under way and not before it was sent.
        QTRY_COMPARE(x.f.backend.heldReplyCount("action"), 1);
        // From here on x.model() must not be called, since it goes through the screen pointer that
        // is now null. `act` outlives the screen and is still awaited below.
        x.screen.reset();
        x.f.backend.releaseGate("action");
        act.result();

        QCOMPARE(dismissSpy.count(), dismissed ? 1 : 0);
        QCOMPARE(infoSpy.count(), dismissed ? 1 : 0);
        QCOMPARE(settledSpy.count(), 1);
        QCOMPARE(x.coordinator->hasScheduledFollowUp(1), followUp);
        QCOMPARE(x.store->hasTakenFirstJobAction(), firstAction);
        // The event is recorded for confirmed actions only, so it goes together with the
        // first-action mark.
        QCOMPARE(x.f.eventsNamed("job_status_updated").size(), firstAction ? 1 : 0);
    }

    // Job 2 starts as check_later, the very status tried on job 1, so a revert applied to the
    // wrong job would show as a change.
    void aRefusalAfterMovingOnNeverTouchesTheOtherJob()
    {
        JobDetailFixture x;
        x.serveDetail(1);
        x.serveDetail(2, "check_later");
        x.load(1);
        x.f.backend.on("POST", x.actionPath(1), FakeReply::json(500, QJsonObject{{"success", false}}).heldUntil("action"));
        QSignalSpy infoSpy(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        Pending<void> act(x.model().performAction(JobAction::CheckLater));
        QTRY_COMPARE(x.f.backend.heldReplyCount("action"), 1);
        x.load(2);
        // A copy of the whole posting, so the comparison after the refusal covers more than the
        // status.
        const JobPosting other = *x.model().job();
        x.f.backend.releaseGate("action");
        act.result();

        QCOMPARE(*x.model().job(), other);
        QCOMPARE(x.model().statusActionError(), QString());
        QCOMPARE(x.model().errorMessageValue(), QString());
        QCOMPARE(x.screen->face(), QStringLiteral("job"));
        QCOMPARE(infoSpy.count(), 1);
        // The notice still names job 1 although job 2 is on screen.
        QVERIFY(infoSpy.first().first().toMap().value("message").toString().contains("Role 1"));
        // Neither the view model's cache nor the client's may keep job 1, or opening it again
        // could show a copy from before the refusal.
        QVERIFY(!x.model().detailCacheHolds(1));
        QVERIFY(!JobEndpoints::cachedJobDetail(*x.f.client, 1).has_value());
    }

    // The error belongs to the job it arose on. The first check proves the banner was there,
    // without which the last one would hold trivially.
    void aBannerOfARefusalClearsWhenAnotherJobIsShown()
    {
        JobDetailFixture x;
        x.serveDetail(1);
        x.serveDetail(2);
        x.load(1);
        x.f.backend.on("POST", x.actionPath(1), FakeReply::json(500, QJsonObject{{"success", false}}));
        Pending<void>(x.model().performAction(JobAction::CheckLater)).result();
        QVERIFY(!x.model().statusActionError().isEmpty());
        x.load(2);
        QCOMPARE(x.model().statusActionError(), QString());
    }

    // Nothing is loaded here, so the total request count of 0 also shows that the action sent no
    // POST.
    void noJobShownDoesNothing()
    {
        JobDetailFixture x;
        QSignalSpy statusSpy(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        Pending<void>(x.model().performAction(JobAction::CheckLater)).result();
        QCOMPARE(statusSpy.count(), 0);
        QCOMPARE(x.f.backend.requestCount(), 0);
    }

    // Posts events from outside the view model, as another part of the app would. The screen has
    // to have appeared with its job loaded first.
    void statusEventsOfTheScreenReachOnlyTheShownJob()
    {
        JobDetailFixture x;
        x.serveDetail(1);
        x.screen->setJobId(1);
        x.screen->appear();
        QTRY_VERIFY(x.model().hasJob());
        // Job 2 is not the one shown, so job 1 must keep having no status.
        JobStatusEvents::post(2, JobAction::CheckLater, JobUserStatus::CheckLater, false);
        QCOMPARE(x.model().job()->userStatus(), std::nullopt);
        JobStatusEvents::post(1, JobAction::CheckLater, JobUserStatus::CheckLater, true);
        QCOMPARE(x.model().job()->userStatus(), std::optional(JobUserStatus::CheckLater));
        // A revert carrying no status clears the one set just above.
        JobStatusEvents::postReverted(1, std::nullopt);
        QCOMPARE(x.model().job()->userStatus(), std::nullopt);
        x.screen->disappear();
    }

    // A finished resume-scoring run reloads the open job, so its match reflects the new
    // score; a pane that is not on screen does not reload.
    void aFinishedScoringRunReloadsTheOpenJob()
    {
        JobDetailFixture x;
        x.serveDetail(1);
        x.screen->setJobId(1);
        x.screen->appear();
        QTRY_VERIFY(x.model().hasJob());
        // Lets the first load end, so `before` counts a finished load and the scoring run has none
        // in progress to meet.
        QTRY_VERIFY(!x.model().isLoading());
        const int before = x.detailRequests(1);
        emit AppEvents::shared().pelloraResumeScoringDidComplete({});
        QTRY_COMPARE(x.detailRequests(1), before + 1);
        QTRY_VERIFY(!x.model().isLoading());
        x.screen->disappear();
        // Counts fetches as they start, not requests as they arrive: a request reaches the backend
        // later, so its count would still look unchanged right after the signal.
        const int started = x.detailFetchesStarted;
        emit AppEvents::shared().pelloraResumeScoringDidComplete({});
        QCOMPARE(x.detailFetchesStarted, started); // a reload starts its fetch at once
    }

    // One web address that must open, and three that must not: a script, a local file and no
    // address at all.
    void theJobLinkOpensOnlyThroughTheLinkGate_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://jobs.example.com/1" << true;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << QString() << false;
    }

    void theJobLinkOpensOnlyThroughTheLinkGate()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        JobDetailFixture x;
        // The gate's own rule decides; the fixture's opener only records what passes it.
        QJsonObject job = detailJobJson(1);
        // Replaces the https address detailJobJson put in, so the job arrives from the server with
        // the row's address.
        job.insert("job_url", address);
        x.f.backend.on("GET", x.detailPath(1), FakeReply::json(200, detailReplyJson(job)));
        x.load(1);
        // The return value, the recorded opener call and the job_link_opened event must agree: all
        // three happen for https, none for the rest.
        QCOMPARE(x.screen->openInBrowser(), opens);
        QCOMPARE(x.opened.size(), opens ? 1 : 0);
        QCOMPARE(x.f.eventsNamed("job_link_opened").size(), opens ? 1 : 0);
    }
};

// Registers the suite as a Gui one under this file's base name, so it runs with a QGuiApplication
// and no Quick style or font set up.
PELLORA_TEST_MAIN(tst_jobdetailactions)
#include "tst_jobdetailactions.moc"
