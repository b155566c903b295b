// The offer rules and the user driver: which offers are stale, the version label, the
// toast's replies and the alerts a user sees.
#include "harness/TestRegistry.h"

#include "settings/PelloraUpdateDriver.h"
#include "settings/UpdateOfferPolicy.h"

#include <QTest>

namespace {

// A driver with everything it reaches recorded.
struct DriverWorld
{
    PelloraUpdateDriver driver;
    // Asked for through the callback each time, so a test can switch the toast on midway. While it
    // is false, a check the user started is answered with alerts, and background offers are
    // decided without asking.
    bool surface = false;
    // One below the default build of offer(), which makes a default offer newer. nullopt stands
    // for an installed build that is not known.
    std::optional<QString> installed = QStringLiteral("100");
    // What the driver announced, in order. An entry of nullopt tells the toast to go.
    QList<std::optional<PendingUpdate>> pending;
    // One entry for each stale offer dropped, true if the user had started the check.
    QList<bool> staleDiscards;
    QList<UpdateAlert> alerts;
    // Kept until a test calls answer(), the way an open alert waits for a button.
    PelloraUpdateDriver::AlertAnswer answerShown;
    QList<QUrl> opened;
    int broughtToFront = 0;

    // The callbacks capture this, so a DriverWorld has to stay where it was built; in a copy they
    // would still write to the first object.
    DriverWorld()
    {
        driver.onPendingUpdateChange = [this](const std::optional<PendingUpdate> &update) { pending.append(update); };
        driver.isToastSurfaceAvailable = [this] { return surface; };
        driver.onStaleOfferDiscarded = [this](bool user) { staleDiscards.append(user); };
        driver.installedBuild = [this] { return installed; };
        driver.presentAlert = [this](const UpdateAlert &alert, PelloraUpdateDriver::AlertAnswer answer) {
            alerts.append(alert);
            answerShown = std::move(answer);
        };
        driver.bringToFront = [this] { ++broughtToFront; };
        driver.openURL = [this](const QUrl &url) { opened.append(url); };
        driver.installedShortVersion = QStringLiteral("1.0.0");
    }
    // Takes the answer out before calling it, so an alert opened during the call can store its own
    // and the old one cannot be used twice. The button is an index into the alert's buttons. An
    // alert must have been shown since the last answer.
    void answer(int button) { std::exchange(answerShown, nullptr)(button); }
};

// The replies one offer or step received.
struct Replies
{
    QList<UpdateChoice> choices;
    // The reply captures this, so the Replies object must still exist whenever the driver answers.
    // An empty list means no answer yet, and a second answer to the same reply would show as a
    // second entry.
    PelloraUpdateDriver::Reply reply()
    {
        return [this](UpdateChoice choice) { choices.append(choice); };
    }
};

UpdateOffer offer(const QString &build = QStringLiteral("101"), bool informationOnly = false)
{
    UpdateOffer made;
    made.buildVersion = build;
    made.displayVersion = QStringLiteral("2.3.1");
    made.isInformationOnly = informationOnly;
    made.releaseNotesURL = QUrl(QStringLiteral("https://pellora.app/notes/2.3.1"));
    made.infoURL = QUrl(QStringLiteral("https://pellora.app/info"));
    return made;
}

// Where "See Changes" leads when the offer's notes address is missing or is not https.
const QUrl changelog(QStringLiteral("https://pellora.app/changelog"));

} // namespace

// The tests call the driver directly with the steps of an update session and look at what it does
// with the reply each step hands over: answer at once, or hold it until the user acts. DriverWorld
// records the toast, the alerts and the opened addresses, and Replies records the choices. What
// comes out turns on whether a toast can be shown, whether the user started the check, and whether
// the offer is downloaded or only information.
class TestUpdateDriver : public QObject
{
    Q_OBJECT

private slots:
    void isNewer_data();
    void isNewer();
    void displayLabel_data();
    void displayLabel();
    void alertTexts_data();
    void alertTexts();
    void staleOffersAreSkippedUnlessInformationOnly();
    void withoutAnInstalledBuildEveryOfferIsShown();
    void theToastHoldsTheOfferUntilTheUserActs();
    void restartNowBeforeTheDownloadInstallsWhenReady();
    void closingADownloadedOfferInstallsOnQuit();
    void afterRestartNowClosingDoesNothing();
    void restartNowOnAnInformationOnlyOfferDoesNothing();
    void backgroundOffersWithoutAToastDecideSilently();
    void backgroundFailuresStaySilentUnlessTheUserAsked();
    void seeChangesOpensOnlyHttpsNotes_data();
    void seeChangesOpensOnlyHttpsNotes();
};

void TestUpdateDriver::isNewer_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("installed"); // "-" stands for none
    QTest::addColumn<bool>("newer");
    QTest::newRow("next build") << "812" << "811" << true;
    QTest::newRow("same build") << "812" << "812" << false;
    QTest::newRow("older build") << "811" << "812" << false;
    // Parts are compared as numbers. As text, "1.10" would sort before "1.9" and the update would
    // be passed over.
    QTest::newRow("1.10 after 1.9") << "1.10" << "1.9" << true;
    QTest::newRow("1.9 before 1.10") << "1.9" << "1.10" << false;
    QTest::newRow("10 after 9") << "10" << "9" << true;
    QTest::newRow("longer version") << "1.0.1" << "1.0" << true;
    // Equal as numbers, so neither counts as newer than the other.
    QTest::newRow("leading zero") << "01" << "1" << false;
    // With no installed build, or an empty one, there is nothing to compare with and the offer
    // counts as newer.
    QTest::newRow("no installed build") << "1" << "-" << true;
    QTest::newRow("empty installed build") << "1" << "" << true;
}

void TestUpdateDriver::isNewer()
{
    QFETCH(QString, offered);
    QFETCH(QString, installed);
    QFETCH(bool, newer);
    // Turns the row's "-" into nullopt, so that a missing build and an empty one are tried as two
    // separate cases.
    const std::optional<QString> build = installed == u"-" ? std::nullopt : std::optional<QString>(installed);
    QCOMPARE(UpdateOfferPolicy::isNewer(offered, build), newer);
    // Never both ways.
    if (build && !build->isEmpty())
        QVERIFY(!(newer && UpdateOfferPolicy::isNewer(*build, offered)));
}

void TestUpdateDriver::displayLabel_data()
{
    QTest::addColumn<QString>("shortVersion");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("label");
    QTest::newRow("version and build") << "2.3.1" << "812" << "2.3.1 (812)";
    QTest::newRow("build appended") << "2.3.1.812" << "812" << "2.3.1 (812)";
    // Version and build are the same text, so it is given once and without brackets.
    QTest::newRow("build alone") << "812" << "812" << "812";
    QTest::newRow("no build") << "2.3.1" << "" << "2.3.1";
    // Cutting the ending here would leave no version at all, so the text stays whole.
    QTest::newRow("only the ending") << ".812" << "812" << ".812 (812)";
}

void TestUpdateDriver::displayLabel()
{
    QFETCH(QString, shortVersion);
    QFETCH(QString, build);
    QFETCH(QString, label);
    QCOMPARE(UpdateOfferPolicy::displayLabel(shortVersion, build), label);
}

void TestUpdateDriver::alertTexts_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("information-only offer") << "info" << "Pellora 2.3.1 is available"
                                            << "See what changed on the Pellora changelog."
                                            << QStringList{"See Changes", "Later"};
    QTest::newRow("installable offer") << "install" << "Update to Pellora 2.3.1?"
                                       << "The update installs and relaunches Pellora in seconds."
                                       << QStringList{"Install and Relaunch", "Later"};
    QTest::newRow("no update") << "none" << "You're up to date" << "Pellora 1.0.0 is the latest version."
                               << QStringList{"OK"};
    QTest::newRow("error") << "error" << "Update failed" << "The update feed could not be read." << QStringList{"OK"};
}

void TestUpdateDriver::alertTexts()
{
    QFETCH(QString, step);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    DriverWorld world;
    Replies replies;
    int acknowledged = 0;
    // Marks the session as started by the user. As surface stays false, the driver then has to use
    // an alert; without this call the same steps open none, as
    // backgroundOffersWithoutAToastDecideSilently() shows.
    world.driver.showUserInitiatedUpdateCheck();
    if (step == u"info" || step == u"install")
        world.driver.showUpdateFound(offer(QStringLiteral("101"), step == u"info"), UpdateStage::notDownloaded, replies.reply());
    else if (step == u"none")
        world.driver.showUpdateNotFound(UpdateError::noUpdate(), [&] { ++acknowledged; });
    else
        world.driver.showUpdaterError(UpdateError::feedMalformed(), [&] { ++acknowledged; });
    QCOMPARE(world.alerts.size(), 1);
    QCOMPARE(world.alerts.first(), (UpdateAlert{title, text, buttons}));
    // Acknowledged only once the alert closes; "Later" answers dismiss.
    QCOMPARE(acknowledged, 0);
    QVERIFY(replies.choices.isEmpty());
    // The last button is "Later" at index 1 for offers and "OK" at index 0 otherwise, so one
    // expression closes every row's alert without accepting anything.
    world.answer(int(buttons.size()) - 1);
    if (step == u"info" || step == u"install") {
        QCOMPARE(world.broughtToFront, 1);
        QCOMPARE(replies.choices, QList<UpdateChoice>{UpdateChoice::dismiss});
    } else {
        QCOMPARE(acknowledged, 1);
    }
}

void TestUpdateDriver::staleOffersAreSkippedUnlessInformationOnly()
{
    DriverWorld world;
    world.surface = true;
    Replies stale;
    world.driver.showUserInitiatedUpdateCheck();
    // Has to come before the call that logs. QTest also fails the test if the message never
    // appears, so this checks the text as well as keeping it out of the log.
    QTest::ignoreMessage(QtInfoMsg, "[Update] Discarded stale offer 100; installed 100");
    world.driver.showUpdateFound(offer(QStringLiteral("100")), UpdateStage::notDownloaded, stale.reply());
    // Build 100 is not newer than the installed 100, so the driver answers skip within the call
    // and shows neither toast nor alert.
    QCOMPARE(stale.choices, QList<UpdateChoice>{UpdateChoice::skip});
    QCOMPARE(world.staleDiscards, QList<bool>{true});
    QVERIFY(world.pending.isEmpty());
    QVERIFY(world.alerts.isEmpty());

    // The same build, information only, is shown.
    Replies shown;
    world.driver.showUpdateFound(offer(QStringLiteral("100"), true), UpdateStage::notDownloaded, shown.reply());
    QVERIFY(shown.choices.isEmpty());
    QCOMPARE(world.pending.size(), 1);
    QCOMPARE(world.pending.first()->version, QStringLiteral("2.3.1 (100)"));
    QVERIFY(world.pending.first()->isInformationOnly);
    QCOMPARE(world.staleDiscards.size(), 1);
}

void TestUpdateDriver::withoutAnInstalledBuildEveryOfferIsShown()
{
    DriverWorld world;
    world.surface = true;
    world.installed = std::nullopt;
    Replies replies;
    // Build 1 would be stale against the usual installed 100. With the installed build unknown
    // there is nothing to hold it against, and it reaches the toast.
    world.driver.showUpdateFound(offer(QStringLiteral("1")), UpdateStage::notDownloaded, replies.reply());
    QCOMPARE(world.pending.size(), 1);
    QVERIFY(replies.choices.isEmpty());
}

void TestUpdateDriver::theToastHoldsTheOfferUntilTheUserActs()
{
    DriverWorld world;
    world.surface = true;
    Replies replies;
    UpdateOffer full = offer();
    // offer() has already set releaseNotesURL, so the comparison below shows that the full notes
    // are preferred for the toast's link.
    full.fullReleaseNotesURL = QUrl(QStringLiteral("https://pellora.app/full"));
    world.driver.showUpdateFound(full, UpdateStage::notDownloaded, replies.reply());
    QCOMPARE(world.pending.size(), 1);
    QCOMPARE(*world.pending.first(),
             (PendingUpdate{QStringLiteral("2.3.1 (101)"), QUrl(QStringLiteral("https://pellora.app/full")), false}));
    QVERIFY(world.driver.holdsOfferReply());
    QVERIFY(replies.choices.isEmpty());

    // Hides the toast and answers the held reply in one go. For an offer not yet downloaded the
    // answer is dismiss; for a downloaded one the same call answers install, as
    // closingADownloadedOfferInstallsOnQuit() shows.
    world.driver.requestDismiss();
    QCOMPARE(world.pending.last(), std::nullopt);
    QCOMPARE(replies.choices, QList<UpdateChoice>{UpdateChoice::dismiss});
    QVERIFY(!world.driver.holdsOfferReply());
}

void TestUpdateDriver::restartNowBeforeTheDownloadInstallsWhenReady()
{
    DriverWorld world;
    world.surface = true;
    Replies offerReplies;
    world.driver.showUpdateFound(offer(), UpdateStage::notDownloaded, offerReplies.reply());
    // The user's wish outlives this reply. When the download is ready, the driver answers install
    // by itself and does not ask a second time.
    world.driver.requestInstall();
    QCOMPARE(offerReplies.choices, QList<UpdateChoice>{UpdateChoice::install});
    Replies ready;
    world.driver.showReadyToInstallAndRelaunch(ready.reply());
    QCOMPARE(ready.choices, QList<UpdateChoice>{UpdateChoice::install});
    int acknowledged = 0;
    world.driver.showUpdateInstalledAndRelaunched([&] { ++acknowledged; });
    QCOMPARE(acknowledged, 1);
}

void TestUpdateDriver::closingADownloadedOfferInstallsOnQuit()
{
    DriverWorld world;
    world.surface = true;
    Replies offerReplies;
    world.driver.showUpdateFound(offer(), UpdateStage::downloaded, offerReplies.reply());
    // The update is already downloaded, so closing its toast means "not now" and not "no": the
    // reply is install, and lazyInstallOnQuit() notes that it should wait for the app to quit.
    world.driver.requestDismiss();
    QCOMPARE(offerReplies.choices, QList<UpdateChoice>{UpdateChoice::install});
    QVERIFY(world.driver.lazyInstallOnQuit());
    QCOMPARE(world.pending.last(), std::nullopt);
    Replies ready;
    // Because of that note the ready step is answered with dismiss, so no relaunch is asked for
    // now. The note is used up with it.
    world.driver.showReadyToInstallAndRelaunch(ready.reply());
    QCOMPARE(ready.choices, QList<UpdateChoice>{UpdateChoice::dismiss});
    QVERIFY(!world.driver.lazyInstallOnQuit());
}

void TestUpdateDriver::afterRestartNowClosingDoesNothing()
{
    DriverWorld world;
    world.surface = true;
    Replies offerReplies;
    world.driver.showUpdateFound(offer(), UpdateStage::downloaded, offerReplies.reply());
    Replies ready;
    // Arrives while the offer is still unanswered and the user has not chosen, so the driver holds
    // this reply. requestInstall() then answers this one and leaves the offer's own reply unused.
    world.driver.showReadyToInstallAndRelaunch(ready.reply());
    QVERIFY(world.driver.holdsReadyToInstallReply());
    world.driver.requestInstall();
    QCOMPARE(ready.choices, QList<UpdateChoice>{UpdateChoice::install});
    // Hiding the toast would add a nullopt entry, so an unchanged size means that the toast is
    // still there.
    const qsizetype shown = world.pending.size();
    world.driver.requestDismiss();
    QCOMPARE(world.pending.size(), shown); // the toast stays
    QVERIFY(offerReplies.choices.isEmpty());
    // An error ends the session: the toast goes and the user hears of it.
    int acknowledged = 0;
    world.driver.showUpdaterError(UpdateError::feedUnreachable(), [&] { ++acknowledged; });
    QCOMPARE(world.pending.last(), std::nullopt);
    QCOMPARE(world.alerts.size(), 1);
    world.answer(0);
    QCOMPARE(acknowledged, 1);
    // Cleared along with the session, so the earlier "restart now" does not carry over to a later
    // offer.
    QVERIFY(!world.driver.installRequested());
}

void TestUpdateDriver::restartNowOnAnInformationOnlyOfferDoesNothing()
{
    DriverWorld world;
    world.surface = true;
    Replies replies;
    world.driver.showUpdateFound(offer(QStringLiteral("101"), true), UpdateStage::notDownloaded, replies.reply());
    // There is nothing to install, so the request is not noted and the reply stays unanswered,
    // which leaves the offer open.
    world.driver.requestInstall();
    QVERIFY(replies.choices.isEmpty());
    QVERIFY(!world.driver.installRequested());
}

void TestUpdateDriver::backgroundOffersWithoutAToastDecideSilently()
{
    DriverWorld world;
    Replies downloaded;
    // With no toast and no check by the user there is nobody to ask. A downloaded installable
    // offer is accepted and left for quitting time, while the information-only one below is
    // dismissed.
    world.driver.showUpdateFound(offer(), UpdateStage::downloaded, downloaded.reply());
    QCOMPARE(downloaded.choices, QList<UpdateChoice>{UpdateChoice::install});
    QVERIFY(world.driver.lazyInstallOnQuit());
    Replies informationOnly;
    world.driver.showUpdateFound(offer(QStringLiteral("101"), true), UpdateStage::downloaded, informationOnly.reply());
    QCOMPARE(informationOnly.choices, QList<UpdateChoice>{UpdateChoice::dismiss});
    QVERIFY(world.alerts.isEmpty());
    QVERIFY(world.pending.isEmpty());
    int acknowledged = 0;
    world.driver.showUpdateNotFound(UpdateError::noUpdate(), [&] { ++acknowledged; });
    QCOMPARE(acknowledged, 1);
    QVERIFY(world.alerts.isEmpty());
}

void TestUpdateDriver::backgroundFailuresStaySilentUnlessTheUserAsked()
{
    DriverWorld world;
    int acknowledged = 0;
    // Nobody asked and nothing is on view, so the failure is acknowledged within the call. In
    // alertTexts() the same step has to wait until the alert is closed.
    world.driver.showUpdaterError(UpdateError::feedMalformed(), [&] { ++acknowledged; });
    QCOMPARE(acknowledged, 1);
    QVERIFY(world.alerts.isEmpty());
    QVERIFY(world.pending.size() == 1 && !world.pending.first()); // hides nothing visible

    // An offer shown in this session makes the failure heard.
    world.surface = true;
    Replies replies;
    world.driver.showUpdateFound(offer(), UpdateStage::notDownloaded, replies.reply());
    // The offer is still unanswered here. The failure lets go of its reply, hides the toast and
    // opens an alert, although the user started no check, because the offer had been on view.
    world.driver.showUpdaterError(UpdateError::feedUnreachable(), [&] { ++acknowledged; });
    QCOMPARE(world.alerts.size(), 1);
    QCOMPARE(world.alerts.first().text, QStringLiteral("The update server could not be reached."));
    QVERIFY(!world.driver.holdsOfferReply());
    QCOMPARE(world.pending.last(), std::nullopt);
}

void TestUpdateDriver::seeChangesOpensOnlyHttpsNotes_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QUrl>("opened");
    QTest::newRow("https notes") << "https://pellora.app/notes/2.3.1" << QUrl(QStringLiteral("https://pellora.app/notes/2.3.1"));
    // An address that is not https is never handed to openURL: for plain http, a file or no
    // address at all the changelog is opened instead.
    QTest::newRow("http notes") << "http://pellora.app/notes/2.3.1" << changelog;
    QTest::newRow("a file") << "file:///etc/passwd" << changelog;
    QTest::newRow("none") << "" << changelog;
}

void TestUpdateDriver::seeChangesOpensOnlyHttpsNotes()
{
    QFETCH(QString, notes);
    QFETCH(QUrl, opened);
    DriverWorld world;
    UpdateOffer informationOnly = offer(QStringLiteral("101"), true);
    informationOnly.releaseNotesURL = notes.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(notes));
    // Cleared so that the notes address alone decides what is opened.
    informationOnly.infoURL = std::nullopt;
    Replies replies;
    world.driver.showUserInitiatedUpdateCheck();
    world.driver.showUpdateFound(informationOnly, UpdateStage::notDownloaded, replies.reply());
    // Button 0 is "See Changes". Opening the page also ends the offer with dismiss, since there is
    // nothing to install.
    world.answer(0);
    QCOMPARE(world.opened, QList<QUrl>{opened});
    QCOMPARE(replies.choices, QList<UpdateChoice>{UpdateChoice::dismiss});
}

PELLORA_TEST_GUILESS_MAIN(TestUpdateDriver)
#include "tst_updatedriver.moc"
