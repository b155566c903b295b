/*
 * Drives the main window's view model, which the fixture hands out as the shell, and checks how
 * window width, sidebar, sections, keys and application events decide what is on screen. A test
 * typically sets a width or calls appear(), changes the sidebar, store or shared events, and then
 * reads the state the shell derives. appear() connects the shell to the shared events and installs
 * its key monitors, and disappear() undoes both. Timed behaviour runs on the fixture's clock,
 * deferred work needs a turn of the event loop, and network results are waited for by polling.
 */
#include "chat/CoPilotController.h"
#include "core/AppEvents.h"
#include "harness/TestRegistry.h"
#include "jobs/JobStatusEvents.h"
#include "mainwindow/CommandPaletteViewModel.h"
#include "mainwindow/MainWindowFixture.h"
#include "preferences/SearchFocusWorkspaceViewModel.h"
#include "sidebar/SidebarSection.h"
#include "state/PendingNavigation.h"
#include "voice/JobVoiceAssistantController.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

using ColumnVisibility = SidebarNavigationPolicy::ColumnVisibility;

namespace {

// The text comes last here, although QKeyEvent takes it before the auto-repeat flag; swapping the
// two back would break the calls that pass both. The event is built directly as the return value,
// so it is never copied.
QKeyEvent keyPress(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false,
                   const QString &text = {})
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text, autoRepeat);
}

// The window's voice assistant showing a call's face: a call asked for on a test machine,
// which has no microphone, fails and keeps its message until the call is ended.
void showVoiceFailure(MainViewModel &shell)
{
    // When a check in this helper fails, the Qt Test macro returns from the helper only. The
    // calling test is marked as failed but still runs on.
    JobVoiceAssistantController *voice = shell.jobVoiceAssistant();
    voice->startCall(7);
    QTRY_COMPARE(voice->phase(), JobVoiceAssistantController::Failed);
    QVERIFY(!voice->failureMessage().isEmpty());
}

} // namespace

// Each test builds its own fixture, so stored defaults, the clock and the backend start afresh.
// AppEvents::shared() is common to them, which is why a shell must react to it only between
// appear() and disappear().
class TestMainViewModel : public QObject
{
    Q_OBJECT

private slots:
    // The collapsed flag decides the visibility of every split the window moves through.
    void collapsedSidebarFollowsTheSplit()
    {
        MainWindowFixture fx;
        // The flag is stored before the shell is requested, because the first check expects it to
        // be in force before the window has appeared.
        fx.defaults->setValue(SidebarNavigationPolicy::collapsedStorageKey(), true);
        MainViewModel &shell = fx.shell();
        QCOMPARE(shell.columnVisibility(), ColumnVisibility::DetailOnly);
        shell.appear(1200);
        QCOMPARE(shell.columnVisibility(), ColumnVisibility::DoubleColumn);
        QVERIFY(shell.showsContentColumn());

        // Settings uses the two-column split, where a collapsed sidebar leaves DetailOnly. In the
        // three-column split the same flag gives DoubleColumn, since the content column stays. One
        // stored flag therefore maps to two visibilities.
        fx.sidebar().setSection(SidebarSection::Settings, true, true);
        QVERIFY(shell.usesTwoColumnSplit());
        QCOMPARE(shell.columnVisibility(), ColumnVisibility::DetailOnly);
        // A visibility being restored is held for a while; this lets the one started by the
        // section change finish before the split changes again.
        fx.turnEventLoop();
        fx.sidebar().setMode(AppMode::Pellora);
        QVERIFY(!shell.usesTwoColumnSplit());
        QCOMPARE(shell.columnVisibility(), ColumnVisibility::DoubleColumn);
        // Moving between the splits changes the visibility twice, but that must not be taken for
        // the user showing the sidebar.
        QVERIFY(shell.isSidebarCollapsed());
    }

    void aPendingRestoreHoldsItsVisibilityForTwoTurns()
    {
        MainWindowFixture fx;
        fx.defaults->setValue(SidebarNavigationPolicy::collapsedStorageKey(), true);
        MainViewModel &shell = fx.shell();
        shell.appear(1200);
        // Straight after appear() the restore is still pending, so this request for All is
        // overridden and the collapsed flag survives. The same call after the event loop has
        // turned counts as the user's own choice.
        shell.setColumnVisibility(ColumnVisibility::All);
        QCOMPARE(shell.columnVisibility(), ColumnVisibility::DoubleColumn);
        QVERIFY(shell.isSidebarCollapsed());
        fx.turnEventLoop();
        // The user shows the sidebar: the choice is kept and persisted.
        shell.setColumnVisibility(ColumnVisibility::All);
        QVERIFY(!shell.isSidebarCollapsed());
        QCOMPARE(fx.defaults->value(SidebarNavigationPolicy::collapsedStorageKey()), QVariant(false));
        // From All, the toggle goes back to DoubleColumn and stores the flag as true again, so the
        // choice is kept in both directions.
        shell.toggleSidebar();
        QCOMPARE(shell.columnVisibility(), ColumnVisibility::DoubleColumn);
        QCOMPARE(fx.defaults->value(SidebarNavigationPolicy::collapsedStorageKey()), QVariant(true));
    }

    void sidebarWidthsFollowTheWindow_data()
    {
        // The step lies between 900 and 901: up to 900 the ideal and maximum widths are both 240,
        // which leaves no room to widen, and above it the sidebar may grow from 280 to 320.
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("ideal");
        QTest::addColumn<int>("maximum");
        QTest::newRow("not measured") << 0.0 << 240 << 240;
        QTest::newRow("900") << 900.0 << 240 << 240;
        QTest::newRow("901") << 901.0 << 280 << 320;
    }
    void sidebarWidthsFollowTheWindow()
    {
        QFETCH(double, width);
        QFETCH(int, ideal);
        QFETCH(int, maximum);
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        // A width of 0 stands for a window not yet measured, so the update is skipped and the
        // starting values are what gets checked.
        if (width > 0)
            shell.updateWindowWidth(width);
        QCOMPARE(shell.sidebarIdealWidth(), ideal);
        QCOMPARE(shell.sidebarMaximumWidth(), maximum);
    }

    // Window width, sidebar shown, section, co-pilot command → co-pilot open, mode. A wide
    // section fills the window beside the sidebar, where the panel never docks: the command
    // opens the assistant there, as in a window too narrow, and leaves the panel alone.
    void coPilotDocksOnlyWhereItFits_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("sidebarShown");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("mode");
        // The first rows change one thing at a time: at 1400 the panel does not fit beside the
        // sidebar but does once the sidebar is hidden, and at 1100 it does not fit either way.
        QTest::newRow("wide with sidebar") << 1500.0 << true << "newJobs" << true << "jobs";
        QTest::newRow("narrow with sidebar") << 1400.0 << true << "newJobs" << false << "pellora";
        QTest::newRow("narrow without sidebar") << 1400.0 << false << "newJobs" << true << "jobs";
        QTest::newRow("too narrow even without") << 1100.0 << false << "newJobs" << false << "pellora";
        QTest::newRow("companies") << 1500.0 << true << "companyAll" << true << "jobs";
        QTest::newRow("tracker") << 1500.0 << true << "tracker" << true << "jobs";
        // Both widths are ones at which "newJobs" docks the panel with the same sidebar state, so
        // a refusal here can only come from the section.
        for (const char *wide : {"settings", "network", "profile", "resume", "preferences"}) {
            QTest::addRow("%s with sidebar", wide) << 1500.0 << true << wide << false << "pellora";
            QTest::addRow("%s without sidebar", wide) << 1400.0 << false << wide << false << "pellora";
        }
    }
    void coPilotDocksOnlyWhereItFits()
    {
        QFETCH(double, width);
        QFETCH(bool, sidebarShown);
        QFETCH(QString, section);
        QFETCH(bool, open);
        QFETCH(QString, mode);
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        // Width, sidebar and section are all set before the command, because the shell decides
        // between docking and the assistant mode at the moment the command runs.
        shell.updateWindowWidth(width);
        if (!sidebarShown)
            shell.toggleSidebar();
        fx.sidebar().setSection(section, true, true);
        shell.toggleCoPilot();
        QCOMPARE(shell.coPilot()->isOpen(), open);
        QCOMPARE(AppModes::rawValue(fx.sidebar().mode()), mode);
        QCOMPARE(shell.dockVisible(), open);
        // In the assistant mode the command changes nothing.
        fx.sidebar().setMode(AppMode::Pellora);
        // Read after the switch to the assistant mode, so the check covers the command alone and
        // not what the switch may have done to the panel.
        const bool before = shell.coPilot()->isOpen();
        shell.toggleCoPilot();
        QCOMPARE(shell.coPilot()->isOpen(), before);
    }

    // The panel open beside a list stays as it was through a wide section: the command there
    // opens the assistant and neither closes the hidden panel nor opens it.
    void theCoPilotKeyInAWideSectionLeavesTheHiddenPanel_data()
    {
        // Both starting states are needed: a command that toggled the hidden panel would close it
        // in one row and open it in the other.
        QTest::addColumn<bool>("openBefore");
        QTest::newRow("open") << true;
        QTest::newRow("closed") << false;
    }
    void theCoPilotKeyInAWideSectionLeavesTheHiddenPanel()
    {
        QFETCH(bool, openBefore);
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        shell.updateWindowWidth(1500);
        if (openBefore)
            shell.toggleCoPilot();
        fx.sidebar().setSection(SidebarSection::Settings);
        // Open and visible are separate states. The panel may still be open, yet nothing is docked
        // while a wide section is showing.
        QVERIFY(!shell.dockVisible());
        QVERIFY(shell.handleCoPilotShortcut(keyPress(Qt::Key_J, Qt::ControlModifier)));
        QCOMPARE(shell.coPilot()->isOpen(), openBefore);
        QCOMPARE(fx.sidebar().mode(), AppMode::Pellora);
        // The command left the shell in the assistant mode, so both the mode and the section have
        // to go back before the dock can show again. It then reappears exactly if it was open
        // before.
        fx.sidebar().setMode(AppMode::Jobs);
        fx.sidebar().setSection(SidebarSection::NewJobs);
        QCOMPARE(shell.dockVisible(), openBefore);
    }

    void narrowingTheWindowUndocksTheCoPilot()
    {
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        shell.updateWindowWidth(1500);
        shell.toggleCoPilot();
        QVERIFY(shell.coPilot()->isOpen());
        QVERIFY(!shell.coPilotFabVisible());
        // Gives the voice assistant something to end. Without it, the Idle check below would hold
        // even if closing the panel left a call running.
        showVoiceFailure(shell);
        // One below the limit with the sidebar shown: 1160, which is enough without it, plus the
        // sidebar's maximum of 320 gives 1480.
        shell.updateWindowWidth(1479);
        QVERIFY(!shell.coPilot()->isOpen());
        QVERIFY2(shell.jobVoiceAssistant()->phase() == JobVoiceAssistantController::Idle,
                 "closing the co-pilot ends the voice call it showed");
        // Hiding the sidebar frees enough room at the same window width for the panel to open
        // again.
        shell.toggleSidebar();
        shell.toggleCoPilot();
        QVERIFY(shell.coPilot()->isOpen());
        // Without the sidebar, 1160 is the last width that still holds the panel and 1159 closes
        // it.
        shell.updateWindowWidth(1160);
        QVERIFY(shell.coPilot()->isOpen());
        shell.updateWindowWidth(1159);
        QVERIFY(!shell.coPilot()->isOpen());
        // The dock keeps its width of 380 even while the panel is closed.
        QCOMPARE(shell.dockWidth(), 380.0);
    }

    // A docked co-pilot names the job now in view: every job shown while it is open gets
    // its title, whether it opens in the detail column or is picked in the list, so the
    // chip never keeps "this job" or the title of the job before.
    void dockedCoPilotNamesEachJobShown()
    {
        MainWindowFixture fx;
        // Each job gets its own reply with its own title, so a label left over from the job before
        // can be told from the right one.
        for (const auto &[id, title] : {std::pair{11, "Designer"}, std::pair{12, "Analyst"}, std::pair{13, "Editor"}})
            fx.f.backend.on("GET", QStringLiteral("/api/roleseek/jobs/%1").arg(id),
                            FakeReply::json(200, QJsonObject{{"success", true},
                                                             {"job", QJsonObject{{"id", id}, {"title", title}}}}));
        MainViewModel &shell = fx.shell();
        shell.appear(1500);
        CoPilotController &coPilot = *shell.coPilot();
        // Yields an empty string while there is no context, so the polling checks can start before
        // the title has been fetched.
        const auto label = [&] { return coPilot.activeContext() ? coPilot.activeContext()->label : QString(); };
        // This job is shown before the panel opens, which covers naming at the moment of opening;
        // the later ones change while it is already open.
        fx.sidebar().setDetailJobId(11);
        shell.toggleCoPilot();
        QVERIFY(coPilot.isOpen());
        QTRY_COMPARE(label(), QStringLiteral("Designer"));
        fx.sidebar().setDetailJobId(12);
        QTRY_COMPARE(label(), QStringLiteral("Analyst"));
        // The detail column is emptied first, so that the job picked in the list becomes the one
        // in view.
        fx.sidebar().setDetailJobId(std::nullopt);
        fx.sidebar().setSelectedJobId(13);
        QTRY_COMPARE(label(), QStringLiteral("Editor"));
        shell.disappear();
    }

    void infoToastKeepsFiveSecondsFromItsOwnArrival()
    {
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        // Blanks around the message are trimmed before it is shown.
        shell.showInfoToast("  First  ");
        QVERIFY(shell.infoToastVisible());
        QCOMPARE(shell.infoToastMessage(), QStringLiteral("First"));
        // On the clock, the first toast arrives at 0 s and would end at 5 s, and the second
        // arrives at 3 s and ends at 8 s. The check after the next advance falls at 5.5 s, past
        // the first deadline and before the second.
        fx.clock.advance(3s);
        shell.showInfoToast("Second");
        QCOMPARE(shell.infoToastMessage(), QStringLiteral("Second"));
        fx.clock.advance(2500ms);
        QVERIFY2(shell.infoToastVisible(), "the first toast's timer must not hide the second");
        // A message of nothing but white space is ignored: it neither replaces the text nor
        // extends the time, so the toast still ends at 8 s.
        shell.showInfoToast(" \n\t ");
        QCOMPARE(shell.infoToastMessage(), QStringLiteral("Second"));
        fx.clock.advance(2500ms);
        QVERIFY(!shell.infoToastVisible());
        // Hiding the toast changes only its visibility; the last message stays readable.
        QCOMPARE(shell.infoToastMessage(), QStringLiteral("Second"));

        shell.showInfoToast("Third");
        shell.closeInfoToast();
        QVERIFY(!shell.infoToastVisible());
        fx.clock.advance(10s);
        QVERIFY(!shell.infoToastVisible());
    }

    void stagedNavigationWaitsForOnboarding()
    {
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        shell.appear(1200);
        // Starts from the assistant mode, so the later check for the jobs mode proves that the
        // navigation switched it.
        fx.sidebar().setMode(AppMode::Pellora);
        fx.store->stagePendingNavigation(PendingNavigation::company(77));
        QVERIFY2(fx.store->pendingNavigation(), "nothing is applied before onboarding is known");
        // Onboarding has three states here: unknown, not done and done. The staged navigation
        // stays in the store through the first two and is taken out and applied on the third.
        fx.store->setIsOnboarded(false);
        QVERIFY(fx.store->pendingNavigation());
        fx.store->setIsOnboarded(true);
        QVERIFY(!fx.store->pendingNavigation());
        QCOMPARE(fx.sidebar().mode(), AppMode::Jobs);
        QCOMPARE(fx.sidebar().selectedSection(), SidebarSection::CompanyAll);
        // The company is handed to the sidebar as a pending id along with the section. The
        // navigation is recorded once, although it had to wait through several changes of state.
        QCOMPARE(fx.sidebar().pendingCompanyId(), std::optional<qint64>(77));
        const auto opened = fx.f.eventsNamed("deep_link_opened");
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().properties.value("target"), QVariant("company"));
    }

    void infoMessageNavigationChangesNothingElse()
    {
        MainWindowFixture fx;
        fx.store->setIsOnboarded(true);
        MainViewModel &shell = fx.shell();
        shell.appear(1200);
        // A mode and section other than the usual starting ones, so that any reset by the message
        // would show.
        fx.sidebar().setMode(AppMode::Pellora);
        fx.sidebar().setSection(SidebarSection::Applied, true, true);
        fx.store->stagePendingNavigation(PendingNavigation::infoMessage("Welcome back"));
        QCOMPARE(shell.infoToastMessage(), QStringLiteral("Welcome back"));
        QCOMPARE(fx.sidebar().mode(), AppMode::Pellora);
        QCOMPARE(fx.sidebar().selectedSection(), SidebarSection::Applied);
    }

    // A job pushed while the card asks about another job holds the card back while the
    // pushed job is on screen.
    void pushedJobHoldsBackTheCardForAnotherJob()
    {
        MainWindowFixture fx;
        fx.store->setIsOnboarded(true);
        MainViewModel &shell = fx.shell();
        shell.appear(1200);
        // The prompt is filled in by a lambda that is called on the spot, so its fields can be set
        // by name. It asks about job 5, and the pushes below are compared with that number.
        fx.coordinator->enqueuePrompt([] {
            ApplyConfirmationCoordinator::Prompt prompt;
            prompt.id = 5;
            prompt.jobId = 5;
            prompt.jobTitle = "Designer";
            prompt.companyName = "Acme";
            return prompt;
        }());
        fx.coordinator->presentNextPromptIfNeeded();
        QVERIFY(shell.showsApplyConfirmation());

        // Job 9 is not the job on the card, so the shell remembers 9 as the reason for hiding it.
        // The prompt itself is not dropped, only held back.
        AppEvents::shared().pelloraNavigateToJob({{"jobId", qint64(9)}});
        QCOMPARE(fx.sidebar().detailJobId(), std::optional<qint64>(9));
        QCOMPARE(shell.hideApplyConfirmationForPushedJobId(), std::optional<qint64>(9));
        QVERIFY(!shell.showsApplyConfirmation());
        QVERIFY(fx.store->hasOpenedAnyJobDetail());

        // Showing any job other than the pushed one ends the hold, and the card comes back without
        // being queued again.
        fx.sidebar().setDetailJobId(12);
        QVERIFY(!shell.hideApplyConfirmationForPushedJobId());
        QVERIFY(shell.showsApplyConfirmation());

        // A push of the card's own job holds nothing back.
        AppEvents::shared().pelloraNavigateToJob({{"jobId", qint64(5)}});
        QVERIFY(!shell.hideApplyConfirmationForPushedJobId());
        // A payload without an integer job id is ignored.
        AppEvents::shared().pelloraNavigateToJob({{"jobId", "5"}});
        QCOMPARE(fx.sidebar().detailJobId(), std::optional<qint64>(5));
    }

    void eventsReachTheShellOnlyWhileOnScreen()
    {
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        // Sent before appear(), when the shell is not yet listening, so the message is lost rather
        // than kept for later.
        AppEvents::shared().pelloraInfoToast({{"message", "Before"}});
        QVERIFY(!shell.infoToastVisible());
        shell.appear(1200);
        // A number is not turned into the text "42"; a payload whose message is not a string is
        // dropped.
        AppEvents::shared().pelloraInfoToast({{"message", 42}});
        QVERIFY(!shell.infoToastVisible());
        AppEvents::shared().pelloraInfoToast({{"message", "Saved"}});
        QCOMPARE(shell.infoToastMessage(), QStringLiteral("Saved"));
        shell.disappear();
        // After disappear() the earlier text must remain, which shows that the shell no longer
        // receives the event.
        AppEvents::shared().pelloraInfoToast({{"message", "After"}});
        QCOMPARE(shell.infoToastMessage(), QStringLiteral("Saved"));
    }

    // The action must be a known one and the job id an integer. The other fields are optional: a
    // missing title or an unknown previous status does not stop the toast.
    void actionToastNotificationNeedsAKnownActionAndAJob_data()
    {
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<bool>("shows");
        QTest::newRow("complete") << QVariantMap{{"action", "check_later"}, {"jobId", qint64(3)}, {"title", "PM"},
                                                 {"previousStatus", "applied_confirmed"}} << true;
        QTest::newRow("unknown previous status still shows")
            << QVariantMap{{"action", "not_interested"}, {"jobId", qint64(3)}, {"previousStatus", "archived"}} << true;
        QTest::newRow("unknown action") << QVariantMap{{"action", "archive"}, {"jobId", qint64(3)}} << false;
        QTest::newRow("job id as text") << QVariantMap{{"action", "check_later"}, {"jobId", "3"}} << false;
    }
    void actionToastNotificationNeedsAKnownActionAndAJob()
    {
        QFETCH(QVariantMap, payload);
        QFETCH(bool, shows);
        MainWindowFixture fx;
        // The shell has to be on screen, since it is what passes the shared event on to the toast.
        fx.shell().appear(1200);
        AppEvents::shared().pelloraActionToast(payload);
        QCOMPARE(fx.toast->isActive(), shows);
        // The dismiss event is tried only where a toast is active, because otherwise the check
        // would hold without it.
        if (shows) {
            AppEvents::shared().pelloraToastDismiss();
            QVERIFY(!fx.toast->isActive());
        }
    }

    void coachMarkWaitsAQuarterSecondAndStaysDismissed()
    {
        MainWindowFixture fx;
        fx.store->setIsOnboarded(true);
        MainViewModel &shell = fx.shell();
        shell.appear(1200);
        // Turning the event loop alone must not show the tip; it waits for 250 ms on the fixture's
        // clock.
        fx.turnEventLoop();
        QVERIFY(!shell.isSidebarCoachMarkPresented());
        fx.clock.advance(250ms);
        QVERIFY(shell.isSidebarCoachMarkPresented());

        // Hiding the sidebar hides the tip; showing it again offers it after the pause.
        shell.toggleSidebar();
        QVERIFY(!shell.isSidebarCoachMarkPresented());
        fx.turnEventLoop();
        // The tip becomes due 250 ms after the sidebar is shown, but the sidebar is hidden again
        // after 100 ms. Had the pending tip not been cancelled, it would appear 150 ms into the
        // following 500 ms.
        shell.toggleSidebar();
        fx.clock.advance(100ms);
        shell.toggleSidebar();
        fx.clock.advance(500ms);
        QVERIFY2(!shell.isSidebarCoachMarkPresented(), "hiding the sidebar cancels the pending tip");

        shell.toggleSidebar();
        fx.clock.advance(250ms);
        QVERIFY(shell.isSidebarCoachMarkPresented());
        // Dismissing is stored in the defaults, so even a direct request to present the tip is
        // refused from then on, unlike hiding the sidebar, after which it is offered again.
        shell.dismissSidebarCoachMark();
        QCOMPARE(fx.defaults->value(MainViewModel::coachMarkDismissedKey()), QVariant(true));
        shell.presentSidebarCoachMarkIfNeeded();
        fx.clock.advance(1s);
        QVERIFY(!shell.isSidebarCoachMarkPresented());
    }

    void bestMatchIsNeverTheSelectedSectionAfterAChange()
    {
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        shell.appear(1200);
        // Drops whatever was recorded while the shell appeared, so that the count below covers
        // this section change alone.
        fx.f.events.clear();
        // BestMatch is replaced by NewJobs as soon as it is set, and the switch is recorded once,
        // under the section it ended in.
        fx.sidebar().setSection(SidebarSection::BestMatch, true, true);
        QCOMPARE(fx.sidebar().selectedSection(), SidebarSection::NewJobs);
        const auto switched = fx.f.eventsNamed("tab_switched");
        QCOMPARE(switched.size(), 1);
        QCOMPARE(switched.first().properties.value("section"), QVariant("newJobs"));
    }

    void folderRevealRenewsOnlyForJobSections()
    {
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        shell.appear(1200);
        // The id serves as a token: a new value is the request to reveal the folder again, and an
        // unchanged one means that nothing is to happen. Companies keep it, while a job section
        // such as Applied renews it.
        const ResourceRevealRequestID first = shell.folderRevealRequestID();
        fx.sidebar().setSection(SidebarSection::CompanyAll, true, true);
        QCOMPARE(shell.folderRevealRequestID(), first);
        fx.sidebar().setSection(SidebarSection::Applied, true, true);
        QVERIFY(!(shell.folderRevealRequestID() == first));
    }

    // Z undoes the toast on screen; text fields, repeats and held modifiers keep the key.
    void undoKeyNeedsAToastAndAPlainPress()
    {
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        // Without a toast the key is reported as not handled, so it stays available to whatever
        // else wants it.
        QVERIFY(!shell.handleGlobalUndoShortcut(keyPress(Qt::Key_Z, Qt::NoModifier, false, "z")));
        fx.toast->present(3, JobAction::CheckLater, "PM", std::nullopt);
        QVERIFY(!shell.handleGlobalUndoShortcut(keyPress(Qt::Key_Z, Qt::ControlModifier, false, "z")));
        QVERIFY(!shell.handleGlobalUndoShortcut(keyPress(Qt::Key_Z, Qt::NoModifier, true, "z")));
        QVERIFY(!shell.handleGlobalUndoShortcut(keyPress(Qt::Key_X, Qt::NoModifier, false, "x")));
        // Confirms that none of the three refused presses has used up the toast before the
        // accepted one.
        QVERIFY(fx.toast->isActive());
        // Shift counts as a plain press here, unlike Control. The undo sends its request for job 3
        // in the background, so the test waits for it.
        QVERIFY(shell.handleGlobalUndoShortcut(keyPress(Qt::Key_Z, Qt::ShiftModifier, false, "Z")));
        spinUntil([&] { return fx.f.backend.requestCount("POST", "/api/roleseek/jobs/3/action") == 1; });
    }

    void coPilotKeysAndEscape()
    {
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        shell.updateWindowWidth(1500);
        // The co-pilot key accepts Shift along with Control, but not Alt and not auto-repeat,
        // which would otherwise flip the panel as long as the key is held.
        QVERIFY(shell.handleCoPilotShortcut(keyPress(Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier)));
        QVERIFY(shell.coPilot()->isOpen());
        QVERIFY(!shell.handleCoPilotShortcut(keyPress(Qt::Key_J, Qt::ControlModifier | Qt::AltModifier)));
        QVERIFY(!shell.handleCoPilotShortcut(keyPress(Qt::Key_J, Qt::ControlModifier, true)));
        shell.palette()->setPresented(true);
        QVERIFY2(!shell.handleCoPilotShortcut(keyPress(Qt::Key_Escape)), "Escape goes to the open palette");
        shell.palette()->setPresented(false);
        QVERIFY(shell.handleCoPilotShortcut(keyPress(Qt::Key_Escape, Qt::ShiftModifier)));
        QVERIFY(!shell.coPilot()->isOpen());
        // With the panel already closed, Escape is left unhandled rather than swallowed.
        QVERIFY(!shell.handleCoPilotShortcut(keyPress(Qt::Key_Escape)));
    }

    // Escape closes the top-most thing on screen, the docked co-pilot being the lowest: the
    // getting-started card over it closes first (whether or not the keys are in it), and the
    // palette and the search focus filter panel take their own Escape.
    void escapeClosesTheTopMostThing_data()
    {
        // handled tells whether the shell took the key. It is false where the palette or the
        // filter panel is open, and then the card and the co-pilot must both stay as they are.
        QTest::addColumn<bool>("cardOpen");
        QTest::addColumn<bool>("filterPanelOpen");
        QTest::addColumn<bool>("paletteOpen");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<bool>("cardClosed");
        QTest::addColumn<bool>("coPilotOpen");
        QTest::newRow("the docked co-pilot") << false << false << false << true << false << false;
        QTest::newRow("the card over it") << true << false << false << true << true << true;
        QTest::newRow("the palette over the card") << true << false << true << false << false << true;
        QTest::newRow("the filter panel over the card") << true << true << false << false << false << true;
    }
    void escapeClosesTheTopMostThing()
    {
        QFETCH(bool, cardOpen);
        QFETCH(bool, filterPanelOpen);
        QFETCH(bool, paletteOpen);
        QFETCH(bool, handled);
        QFETCH(bool, cardClosed);
        QFETCH(bool, coPilotOpen);
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        shell.updateWindowWidth(1500);
        shell.toggleCoPilot();
        QVERIFY(shell.dockVisible());
        shell.setChecklistCardOpen(cardOpen);
        // One column sets both the preview and its filter panel, so the row covers a panel that is
        // open in an enabled workspace.
        shell.setSearchFocusPreviewEnabled(filterPanelOpen);
        shell.searchFocusWorkspace()->setFilterPanelOpen(filterPanelOpen);
        shell.palette()->setPresented(paletteOpen);
        // The shell does not close the card itself but asks for it through this signal, so the
        // signal count is what shows that Escape reached the card.
        QSignalSpy cardEscaped(&shell, &MainViewModel::checklistCardEscaped);
        QCOMPARE(shell.handleCoPilotShortcut(keyPress(Qt::Key_Escape)), handled);
        QCOMPARE(cardEscaped.size(), cardClosed ? 1 : 0);
        QCOMPARE(shell.coPilot()->isOpen(), coPilotOpen);
    }

    void ctrlKTogglesThePalette()
    {
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        QVERIFY(shell.handleCommandPaletteShortcut(keyPress(Qt::Key_K, Qt::ControlModifier)));
        QVERIFY(shell.palette()->isPresented());
        // Control+K is stricter than the co-pilot key: Shift is refused as well as auto-repeat. A
        // held key would otherwise open and close the palette in turn.
        QVERIFY(!shell.handleCommandPaletteShortcut(keyPress(Qt::Key_K, Qt::ControlModifier, true)));
        QVERIFY(!shell.handleCommandPaletteShortcut(keyPress(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier)));
        QVERIFY(!shell.handleCommandPaletteShortcut(keyPress(Qt::Key_K)));
        QVERIFY(shell.handleCommandPaletteShortcut(keyPress(Qt::Key_K, Qt::ControlModifier)));
        QVERIFY(!shell.palette()->isPresented());
    }

    void monitorsLiveWhileTheShellIsOnScreen()
    {
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        QVERIFY(!shell.hasUndoKeyMonitor());
        shell.appear(1200);
        // A second appear() must not stack up, since the single disappear() below has to remove
        // the monitors and stop the scoring.
        shell.appear(1200);
        QVERIFY(shell.hasUndoKeyMonitor() && shell.hasCoPilotKeyMonitor());
        QVERIFY(fx.scoring.isMonitoring());
        shell.updateWindowWidth(1500);
        // Opened so that leaving the screen has a panel to close.
        shell.toggleCoPilot();
        shell.disappear();
        QVERIFY(!shell.hasUndoKeyMonitor() && !shell.hasCoPilotKeyMonitor());
        QVERIFY(!shell.coPilot()->isOpen());
        QVERIFY(!fx.scoring.isMonitoring());
    }

    // Leaving the window stops the count refreshes; coming back resumes them and reloads.
    void windowActivityPausesAndResumesCounts()
    {
        MainWindowFixture fx;
        MainViewModel &shell = fx.shell();
        shell.appear(1200);
        // Losing focus is enough to pause the counts, while the voice call is checked against the
        // window being hidden.
        shell.applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(fx.sidebar().isJobCountRefreshPaused());
        showVoiceFailure(shell);
        shell.applicationStateChanged(Qt::ApplicationHidden);
        QCOMPARE(shell.jobVoiceAssistant()->phase(), JobVoiceAssistantController::Idle);
        // Taken just before the window becomes active again, so that any request beyond this
        // number belongs to the reload.
        const int before = fx.f.backend.requestCount();
        shell.applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(!fx.sidebar().isJobCountRefreshPaused());
        spinUntil([&] { return fx.f.backend.requestCount() > before; });
    }

    void featureTourInvitationOnlyWhereOffered()
    {
        MainWindowFixture fx;
        // Onboarding is done and the shell is on screen, so the missing sheet is not explained by
        // either of those.
        fx.store->setIsOnboarded(true);
        MainViewModel &shell = fx.shell();
        shell.appear(1200);
        QVERIFY2(!shell.featureTutorialSheet(), "a unit-test host offers nothing without its mode");
    }
};

// As the class with Q_OBJECT is defined in this source file, its moc output has to be included
// below it.
PELLORA_TEST_MAIN(TestMainViewModel)
#include "tst_mainviewmodel.moc"
