// The update service over a scripted engine and a manual clock: whether an updater is made,
// the one launch check, the one recheck after stale offers, the toast and the alerts.
#include "harness/TestRegistry.h"

#include "settings/UpdateService.h"
#include "core/ManualClock.h"

#include <QPointer>
#include <QTest>

namespace {

using namespace std::chrono_literals;

// The engine's side, played by the test: it counts the checks it is asked for and reports
// through the driver it was given.
class ScriptedEngine final : public UpdateEngine
{
public:
    // Both references are kept for the engine's whole life, so the driver and the delegate must
    // outlive it. Tests reach them through the public members to play the updater's callbacks.
    ScriptedEngine(PelloraUpdateDriver &driver, PelloraUpdaterDelegate &delegate) : driver(driver), delegate(delegate) {}

    // An empty result means the start succeeded; a value is the failure code, which
    // aFailedStartIsLogged() expects to see again in the warning.
    std::optional<int> start() override
    {
        started = true;
        return startFailure;
    }
    void resetStoredFeedURL() override { ++feedResets; }
    void setFeedRequestHeaders(const std::optional<UpdateFeedConfiguration::Headers> &value) override { headers = value; }
    void setUpdateCheckInterval(std::chrono::seconds value) override { interval = value; }
    void setAutomaticallyChecksForUpdates(bool on) override { automaticChecks = on; }
    void setAutomaticallyDownloadsUpdates(bool on) override { automaticDownloads = on; }
    bool canCheckForUpdates() const override { return canCheck; }
    bool sessionInProgress() const override { return session; }
    // The driver is told within the call that a user check began, so an offer a test sends next
    // belongs to the user. Neither canCheck nor session changes here: a test that needs a running
    // session calls becomeReady(false) itself.
    void checkForUpdates() override
    {
        ++userChecks;
        driver.showUserInitiatedUpdateCheck();
    }
    // Counted without telling the driver, so an offer that follows is not taken for one the user
    // asked about.
    void checkForUpdatesInBackground() override { ++backgroundChecks; }

    // Both flags are set before the signal, so a slot that reads them back sees the new state. The
    // signal goes out even when the value is unchanged. Callers follow with settle(), which gives
    // queued work its turn.
    void becomeReady(bool ready)
    {
        canCheck = ready;
        session = !ready;
        emit canCheckForUpdatesChanged();
    }

    PelloraUpdateDriver &driver;
    PelloraUpdaterDelegate &delegate;
    bool started = false;
    std::optional<int> startFailure;
    int feedResets = 0;
    // Empty both before a call and after a call that passes nothing, so a test on it cannot tell
    // the two apart.
    std::optional<UpdateFeedConfiguration::Headers> headers;
    std::chrono::seconds interval{0};
    bool automaticChecks = false;
    bool automaticDownloads = false;
    bool canCheck = false;
    bool session = false;
    int userChecks = 0;
    int backgroundChecks = 0;
};

// Offers differ by build alone. The service under test has build 5 installed, so "4" and "5" make
// stale offers while "6" and "7" make new ones; the version text and the notes address stay the
// same.
UpdateOffer offerOfBuild(const QString &build)
{
    UpdateOffer made;
    made.buildVersion = build;
    made.displayVersion = QStringLiteral("1.1.0");
    made.releaseNotesURL = QUrl(QStringLiteral("https://pellora.app/notes/1.1.0"));
    return made;
}

// A service with a production feed (or the given mode) over a scripted engine.
struct ServiceWorld
{
    // The order of these members matters: they are destroyed in reverse, so the service, declared
    // last, goes first while the clock and the fields its callbacks write to still exist.
    ManualClock clock;
    bool surface = false;
    // The service owns the engine and this only watches it. It is null until makeEngine has run,
    // which is how a test sees that no updater was made, and becomes null again when the engine is
    // destroyed.
    QPointer<ScriptedEngine> engine;
    QList<QUrl> opened;
    int tokenReads = 0;
    std::unique_ptr<UpdateService> service;

    explicit ServiceWorld(const QString &mode = QStringLiteral("production"), std::optional<QString> token = std::nullopt)
    {
        UpdateService::Dependencies dependencies;
        // The mode is captured by copy because the callback outlives the constructor's reference
        // parameter. Every mode other than "production" gets the canary address.
        dependencies.configuration = [mode] {
            const QString feed = mode == u"production"
                ? QStringLiteral("https://downloads.pellora.app/appcast.xml")
                : QStringLiteral("https://pelloraupdates.blob.core.windows.net/update-canary/runs/r1/appcast.xml");
            return UpdateFeedConfiguration::fromEntries(mode, feed, UpdateDeployment::released());
        };
        // The reads are counted so that tests can show that production does not ask for the token
        // and that a canary start asks once.
        dependencies.canaryToken = [this, token] {
            ++tokenReads;
            return token;
        };
        dependencies.makeEngine = [this](PelloraUpdateDriver &driver, PelloraUpdaterDelegate &delegate) {
            auto made = std::make_unique<ScriptedEngine>(driver, delegate);
            // The plain pointer is noted before ownership leaves with the return; afterwards the
            // test has no other way to the engine.
            engine = made.get();
            return made;
        };
        // Read at the time of the call, so a test may change `surface` after the service has been
        // built.
        dependencies.isToastSurfaceAvailable = [this] { return surface; };
        dependencies.openURL = [this](const QUrl &url) { opened.append(url); };
        dependencies.installedBuild = [] { return std::optional<QString>(QStringLiteral("5")); };
        dependencies.clock = &clock;
        service = std::make_unique<UpdateService>(std::move(dependencies));
    }
    // Started, with the engine's first can-check value delivered.
    void start(bool ready = true)
    {
        // The order is needed: the engine exists only after startIfSafe(), and its can-check value
        // has to be in place before the event turn in which the service takes it up.
        service->startIfSafe();
        QVERIFY(engine);
        engine->canCheck = ready;
        QCoreApplication::processEvents();
    }
    void settle() { QCoreApplication::processEvents(); }
};

} // namespace

// QtTest runs a slot ending in _data first and then its namesake once for each row. The two gates
// are tested alone as plain state machines, then the service is driven from both sides: its own
// calls, and the engine's driver and delegate.
class TestUpdateService : public QObject
{
    Q_OBJECT

private slots:
    void launchGate_data();
    void launchGate();
    void staleOfferGate_data();
    void staleOfferGate();
    void withoutAFeedThereIsNoUpdater();
    void aCanaryFeedNeedsItsToken();
    void aFailedStartIsLogged();
    void theLaunchCheckRunsOnce_data();
    void theLaunchCheckRunsOnce();
    void aCycleBeforeReadinessIsTheLaunchCheck();
    void twoStaleOffersBringOneRecheckFiveSecondsLater();
    void aStaleBackgroundOfferWaitsForAnIdleUpdater();
    void aStaleUserOfferIsRecheckedOnceWhenIdle();
    void theToastFollowsTheOffer();
    void alertsComeOneAtATime();
};

// Steps: "r" request when the updater cannot check, "R" when it can, "b" became ready,
// "c" a cycle of the updater's own finished; each answer as "1" or "0" ("-" for none).
void TestUpdateService::launchGate_data()
{
    // One answer stands for each step, at the same position. "Rbr" gives "100": the request with
    // an idle updater is granted, and neither the readiness nor the second request after it brings
    // another check.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("answers");
    QTest::newRow("ready at the request") << "Rbr" << "100";
    // The request must wait, so it answers 0; the first readiness releases it with 1, and the
    // second finds it spent.
    QTest::newRow("ready later") << "rbb" << "010";
    // Readiness alone starts nothing, as no one has asked yet; the later request is granted at
    // once.
    QTest::newRow("ready before any request") << "bR" << "01";
    // The finished cycle stands in for the launch check, so the waiting request is dropped and
    // readiness answers 0. The next row shows the same when the cycle comes before the request.
    QTest::newRow("a cycle first") << "rcb" << "0-0";
    QTest::newRow("a cycle before the request") << "crb" << "-01";
}

void TestUpdateService::launchGate()
{
    QFETCH(QString, steps);
    QFETCH(QString, answers);
    AutomaticLaunchUpdateCheckGate gate;
    QString given;
    for (const QChar step : steps) {
        // This call's step has no answer to record. The dash keeps the later answers in line with
        // their steps.
        if (step == u'c') {
            gate.recordExistingCycleFinished();
            given += u'-';
            continue;
        }
        const bool answer = step == u'b' ? gate.updaterBecameReady() : gate.request(step == u'R');
        given += answer ? u'1' : u'0';
    }
    QCOMPARE(given, answers);
}

// Steps: "d" a stale offer while the updater cannot check, "D" while it can, "b" ready.
void TestUpdateService::staleOfferGate_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("answers");
    // The first stale offer may be rechecked at once; the second one and the readiness after it
    // get nothing, as the one recheck is spent.
    QTest::newRow("idle at once") << "DDb" << "100";
    // The offer waits (0), readiness releases it (1), and a further offer with its readiness gets
    // nothing, even though the updater is idle by then.
    QTest::newRow("busy, then ready") << "dbDb" << "0100";
    QTest::newRow("ready with nothing pending") << "bdb" << "001";
}

void TestUpdateService::staleOfferGate()
{
    QFETCH(QString, steps);
    QFETCH(QString, answers);
    StaleOfferRecheckGate gate;
    QString given;
    // One gate lives through the whole row, so an answer depends on the steps before it. The
    // upper-case letter becomes the argument that says whether the updater can check.
    for (const QChar step : steps)
        given += (step == u'b' ? gate.updaterBecameReady() : gate.staleOfferDiscarded(step == u'D')) ? u'1' : u'0';
    QCOMPARE(given, answers);
}

// No makeEngine is supplied, so the service has to stop at the empty configuration. The calls
// below must then pass quietly, without an updater and without raising an alert.
void TestUpdateService::withoutAFeedThereIsNoUpdater()
{
    ManualClock clock;
    QList<QUrl> opened;
    UpdateService::Dependencies dependencies;
    dependencies.configuration = [] { return std::optional<UpdateFeedConfiguration>(); };
    dependencies.openURL = [&opened](const QUrl &url) { opened.append(url); };
    dependencies.clock = &clock;
    UpdateService service(std::move(dependencies));
    // The expectation has to be set before the call that logs. QtTest also fails the test if the
    // message does not come, so this line checks the log as well as silencing it.
    QTest::ignoreMessage(QtInfoMsg, "[Update] Updates are disabled: the updater is unavailable");
    service.startIfSafe();
    QCoreApplication::processEvents();
    QVERIFY(!service.hasUpdater());
    QVERIFY(!service.canCheckForUpdates());
    service.checkForUpdates();
    service.requestAutomaticLaunchCheck();
    service.installPendingUpdate();
    service.dismissPendingUpdate();
    QVERIFY(!service.hasAlert());
    // No offer: the changelog.
    service.openReleaseNotes();
    QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://pellora.app/changelog"))});
}

void TestUpdateService::aCanaryFeedNeedsItsToken()
{
    {
        // The mode is a canary one but the token is empty: it is read once and no engine is made.
        // The inner block ends this service before the next begins.
        ServiceWorld world(QStringLiteral("canary-baseline"));
        QTest::ignoreMessage(QtInfoMsg, "[Update] Updates are disabled: the updater is unavailable");
        world.service->startIfSafe();
        QVERIFY(!world.engine);
        QCOMPARE(world.tokenReads, 1);
    }
    ServiceWorld world(QStringLiteral("canary-baseline"), QStringLiteral("tok"));
    world.start();
    QCOMPARE(world.tokenReads, 1);
    QVERIFY(world.engine->started);
    QCOMPARE(world.engine->feedResets, 1);
    QVERIFY(world.engine->headers);
    QCOMPARE(world.engine->headers->value("Authorization"), QByteArray("Bearer tok"));
    QCOMPARE(world.engine->interval, std::chrono::seconds(14400));
    QVERIFY(world.engine->automaticChecks);
    QVERIFY(world.engine->automaticDownloads);
    QVERIFY(world.service->canCheckForUpdates());
    // Each check is stamped afresh by the delegate; production sends none.
    world.engine->delegate.updaterMayCheck(*world.engine);
    // The engine's setter replaces the whole set, so three is the size of the last set handed
    // over, not a sum over several checks.
    QCOMPARE(world.engine->headers->size(), 3);

    ServiceWorld production;
    production.start();
    QCOMPARE(production.tokenReads, 0);
    QVERIFY(!production.engine->headers);
}

void TestUpdateService::aFailedStartIsLogged()
{
    UpdateService::Dependencies dependencies;
    dependencies.configuration = [] {
        return UpdateFeedConfiguration::fromEntries(QStringLiteral("production"),
                                                    QStringLiteral("https://downloads.pellora.app/appcast.xml"),
                                                    UpdateDeployment::released());
    };
    dependencies.makeEngine = [](PelloraUpdateDriver &driver, PelloraUpdaterDelegate &delegate) {
        auto made = std::make_unique<ScriptedEngine>(driver, delegate);
        // Set before the engine is handed over, so that the first start() already fails.
        made->startFailure = 7;
        return made;
    };
    UpdateService service(std::move(dependencies));
    QTest::ignoreMessage(QtWarningMsg, "[Update] Failed to start updater (code 7)");
    service.startIfSafe();
    QVERIFY(service.hasUpdater());
    // The updater is kept after the failure, but the setup that a good start brings is left out:
    // the stored feed is not reset. The cast holds because makeEngine above makes a
    // ScriptedEngine.
    QCOMPARE(static_cast<ScriptedEngine *>(service.engine())->feedResets, 0);
}

void TestUpdateService::theLaunchCheckRunsOnce_data()
{
    QTest::addColumn<bool>("readyFirst");
    QTest::newRow("ready before the request") << true;
    QTest::newRow("requested before readiness") << false;
}

void TestUpdateService::theLaunchCheckRunsOnce()
{
    QFETCH(bool, readyFirst);
    ServiceWorld world;
    world.start(readyFirst);
    world.service->requestAutomaticLaunchCheck();
    // Counted before events run: with a ready updater the check must start inside the request
    // itself, otherwise it waits for the readiness below.
    QCOMPARE(world.engine->backgroundChecks, readyFirst ? 1 : 0);
    if (!readyFirst) {
        world.engine->becomeReady(true);
        world.settle();
    }
    QCOMPARE(world.engine->backgroundChecks, 1);
    // Asked again, or ready again: nothing more.
    world.service->requestAutomaticLaunchCheck();
    // Readiness is taken away and given back to make a real second change, the moment at which a
    // request still waiting would fire.
    world.engine->becomeReady(false);
    world.settle();
    world.engine->becomeReady(true);
    world.settle();
    QCOMPARE(world.engine->backgroundChecks, 1);
    QVERIFY(world.service->launchCheckRequested());
}

// The service-level twin of the gate's "rcb" row: a cycle the updater finished by itself counts as
// the launch check, so later readiness starts no background check.
void TestUpdateService::aCycleBeforeReadinessIsTheLaunchCheck()
{
    ServiceWorld world;
    world.start(false);
    world.service->requestAutomaticLaunchCheck();
    world.engine->delegate.didFinishUpdateCycle();
    world.settle();
    world.engine->becomeReady(true);
    world.settle();
    QCOMPARE(world.engine->backgroundChecks, 0);
}

void TestUpdateService::twoStaleOffersBringOneRecheckFiveSecondsLater()
{
    ServiceWorld world;
    world.start();
    // An offer equal to the installed build is stale too, not just a lower one.
    QTest::ignoreMessage(QtInfoMsg, "[Update] Discarded stale offer 5; installed 5");
    world.engine->driver.showUpdateFound(offerOfBuild(QStringLiteral("5")), UpdateStage::notDownloaded, [](UpdateChoice) {});
    world.clock.advance(2s);
    QTest::ignoreMessage(QtInfoMsg, "[Update] Discarded stale offer 4; installed 5");
    world.engine->driver.showUpdateFound(offerOfBuild(QStringLiteral("4")), UpdateStage::notDownloaded, [](UpdateChoice) {});
    // The time is now 2 s + 2.999 s = 4.999 s after the first offer, just short of the delay. One
    // more millisecond completes five seconds, so the second offer has not restarted the wait;
    // that would have put the recheck at 7 s.
    world.clock.advance(2999ms);
    QCOMPARE(world.engine->backgroundChecks, 0);
    world.clock.advance(1ms);
    QCOMPARE(world.engine->backgroundChecks, 1);
    // Runs well past the 7 s mark, where a separate recheck for the second offer would have shown.
    world.clock.advance(10s);
    world.engine->becomeReady(true);
    world.settle();
    QCOMPARE(world.engine->backgroundChecks, 1);
}

void TestUpdateService::aStaleBackgroundOfferWaitsForAnIdleUpdater()
{
    ServiceWorld world;
    world.start();
    QTest::ignoreMessage(QtInfoMsg, "[Update] Discarded stale offer 5; installed 5");
    world.engine->driver.showUpdateFound(offerOfBuild(QStringLiteral("5")), UpdateStage::notDownloaded, [](UpdateChoice) {});
    // The updater turns busy before the delay ends, so at five seconds the recheck cannot start.
    // It must be held, not lost, until readiness returns.
    world.engine->becomeReady(false);
    world.settle();
    world.clock.advance(5s);
    QCOMPARE(world.engine->backgroundChecks, 0);
    world.engine->becomeReady(true);
    world.settle();
    QCOMPARE(world.engine->backgroundChecks, 1);
}

void TestUpdateService::aStaleUserOfferIsRecheckedOnceWhenIdle()
{
    ServiceWorld world;
    world.start();
    world.service->checkForUpdates();
    QCOMPARE(world.engine->userChecks, 1);
    world.engine->becomeReady(false); // the session runs on
    world.settle();
    QTest::ignoreMessage(QtInfoMsg, "[Update] Discarded stale offer 5; installed 5");
    world.engine->driver.showUpdateFound(offerOfBuild(QStringLiteral("5")), UpdateStage::notDownloaded, [](UpdateChoice) {});
    world.clock.advance(5s);
    QCOMPARE(world.engine->userChecks, 1);
    // The cycle ends: the recheck starts as the user's.
    world.engine->canCheck = true;
    // The flags are set by hand, not through becomeReady(), so no readiness signal goes out: the
    // finished cycle alone has to start the recheck.
    world.engine->session = false;
    world.engine->delegate.didFinishUpdateCycle();
    world.settle();
    QCOMPARE(world.engine->userChecks, 2);
    // The recheck keeps the origin of the offer: it goes through checkForUpdates() and leaves the
    // background count at zero.
    QCOMPARE(world.engine->backgroundChecks, 0);

    // A second stale offer before the next explicit check: no further recheck.
    QTest::ignoreMessage(QtInfoMsg, "[Update] Discarded stale offer 5; installed 5");
    world.engine->driver.showUpdateFound(offerOfBuild(QStringLiteral("5")), UpdateStage::notDownloaded, [](UpdateChoice) {});
    world.clock.advance(5s);
    world.engine->becomeReady(true);
    world.settle();
    // The recheck is not itself an explicit check, so it earns no new one. Without this limit a
    // feed stuck on an old build would be asked again and again.
    QCOMPARE(world.engine->userChecks, 2);
}

void TestUpdateService::theToastFollowsTheOffer()
{
    ServiceWorld world;
    world.surface = true;
    world.start();
    QSignalSpy changed(world.service.get(), &UpdateService::pendingUpdateChanged);
    QList<UpdateChoice> replies;
    world.engine->driver.showUpdateFound(offerOfBuild(QStringLiteral("6")), UpdateStage::notDownloaded,
                                         [&replies](UpdateChoice choice) { replies.append(choice); });
    // Taken on a later turn.
    QVERIFY(!world.service->hasPendingUpdate());
    world.settle();
    QVERIFY(world.service->hasPendingUpdate());
    QCOMPARE(world.service->pendingVersion(), QStringLiteral("1.1.0 (6)"));
    QVERIFY(!world.service->pendingIsInformationOnly());
    // The spy was attached before the offer, so taking it up must signal exactly once.
    QCOMPARE(changed.count(), 1);
    world.service->openReleaseNotes();
    QCOMPARE(world.opened, QList<QUrl>{QUrl(QStringLiteral("https://pellora.app/notes/1.1.0"))});

    // The toast's window goes: the offer is not left open.
    world.service->resolvePendingUpdateIfSurfaceLost();
    // Checked before events run, so the dismissal has to be sent within the call; the pending
    // state gets a turn to clear.
    QCOMPARE(replies, QList<UpdateChoice>{UpdateChoice::dismiss});
    world.settle();
    QVERIFY(!world.service->hasPendingUpdate());

    // "Restart now" installs.
    world.engine->driver.showUpdateFound(offerOfBuild(QStringLiteral("7")), UpdateStage::downloaded,
                                         [&replies](UpdateChoice choice) { replies.append(choice); });
    world.settle();
    world.service->installPendingUpdate();
    // The list still holds the dismissal of the first offer, so the last entry is the one that
    // counts here.
    QCOMPARE(replies.last(), UpdateChoice::install);
    QVERIFY(world.service->hasPendingUpdate()); // until the relaunch
}

void TestUpdateService::alertsComeOneAtATime()
{
    ServiceWorld world;
    world.start();
    QSignalSpy activation(world.service.get(), &UpdateService::activationRequested);
    int acknowledged = 0;
    world.service->checkForUpdates();
    world.engine->driver.showUpdateNotFound(UpdateError::noUpdate(), [&] { ++acknowledged; });
    world.engine->driver.showUserInitiatedUpdateCheck();
    // The error arrives while the first alert is still unanswered. It must wait behind it: the
    // title below is still that of the first.
    world.engine->driver.showUpdaterError(UpdateError::feedMalformed(), [&] { ++acknowledged; });
    QVERIFY(world.service->hasAlert());
    QCOMPARE(world.service->alertTitle(), QStringLiteral("You're up to date"));
    QCOMPARE(world.service->alertButtons(), QStringList{QStringLiteral("OK")});
    world.service->answerAlert(0);
    // Answering runs the acknowledgement of the alert in front and no other, then brings up the
    // waiting one.
    QCOMPARE(acknowledged, 1);
    QCOMPARE(world.service->alertTitle(), QStringLiteral("Update failed"));
    QCOMPARE(world.service->alertText(), QStringLiteral("The update feed could not be read."));
    // Escape closes with the last button.
    world.service->answerAlert(-1);
    QCOMPARE(acknowledged, 2);
    QVERIFY(!world.service->hasAlert());
    world.service->answerAlert(0); // nothing left to answer
    QCOMPARE(acknowledged, 2);

    // An offer the user asked about, with no toast, comes to the front.
    world.service->checkForUpdates();
    world.engine->driver.showUpdateFound(offerOfBuild(QStringLiteral("6")), UpdateStage::notDownloaded, [](UpdateChoice) {});
    // The spy has listened since before the first alert, so a count of one also says that the two
    // earlier alerts asked for no activation.
    QCOMPARE(activation.count(), 1);
    QCOMPARE(world.service->alertTitle(), QStringLiteral("Update to Pellora 1.1.0?"));
}

PELLORA_TEST_GUILESS_MAIN(TestUpdateService)
#include "tst_updateservice.moc"
