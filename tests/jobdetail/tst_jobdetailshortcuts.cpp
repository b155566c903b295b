/*
 * Feeds made-up key presses to the detail screen and compares three things: whether the key was
 * taken, which AppEvents signals went out, and what the fake backend received. Most tests call
 * handleActionShortcut directly; the last one sends its events to a window, so that the monitor
 * present between appear() and disappear() is exercised as well. Replies to the triage POST are
 * held, so the changes seen come from the key itself and not from a server answer. AppEvents is
 * shared by the whole process, so each spy is created shortly before the key it watches.
 */
#include "harness/TestRegistry.h"
#include "JobDetailFixture.h"
#include "jobs/JobStatusEvents.h"

#include <QKeyEvent>
#include <QWindow>

// The single-key triage of the detail pane: which keys it takes for which status, and the
// keys it always passes on.
class tst_jobdetailshortcuts : public QObject
{
    Q_OBJECT

    static QKeyEvent keyPress(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        // Qt's letter key codes equal the capital letters' character codes, so Key_S becomes "S"
        // and then "s", as an unshifted key types it. Keys outside that range, such as Escape,
        // carry no text.
        QString text = key >= Qt::Key_A && key <= Qt::Key_Z ? QString(QChar(key)).toLower() : QString();
        if (modifiers & Qt::ShiftModifier)
            text = text.toUpper();
        // The temporary is built directly in the caller's variable; Qt 6 events have no public
        // copy constructor, so a named event could not be returned this way.
        return QKeyEvent(QEvent::KeyPress, key, modifiers, text, repeat);
    }

private slots:
    void triageKeysFollowTheJobsStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("action"); // empty: passed on
        QTest::newRow("a on a new job") << QString() << int(Qt::Key_A) << 0 << "confirm_applied";
        // Shift is the one modifier that leaves a triage key working; the Ctrl and Alt rows below
        // expect the same letters to be passed on.
        QTest::newRow("shift A") << QString() << int(Qt::Key_A) << int(Qt::ShiftModifier) << "confirm_applied";
        QTest::newRow("s on a new job") << QString() << int(Qt::Key_S) << 0 << "check_later";
        QTest::newRow("d on a saved job") << "check_later" << int(Qt::Key_D) << 0 << "not_interested";
        // S is taken on a new job but not on an applied one, so this row fails if the key is
        // matched without looking at the status.
        QTest::newRow("s on an applied job") << "applied_confirmed" << int(Qt::Key_S) << 0 << QString();
        QTest::newRow("ctrl a") << QString() << int(Qt::Key_A) << int(Qt::ControlModifier) << QString();
        QTest::newRow("alt s") << QString() << int(Qt::Key_S) << int(Qt::AltModifier) << QString();
        QTest::newRow("q") << QString() << int(Qt::Key_Q) << 0 << QString();
        QTest::newRow("escape without back") << QString() << int(Qt::Key_Escape) << 0 << QString();
        // Z is the shown job's Undo button, offered by a status as the button is.
        QTest::newRow("z on a new job") << QString() << int(Qt::Key_Z) << 0 << QString();
        QTest::newRow("z on a saved job") << "check_later" << int(Qt::Key_Z) << 0 << "undo";
        QTest::newRow("z on an applied job") << "applied_confirmed" << int(Qt::Key_Z) << 0 << "undo";
        QTest::newRow("shift Z on a dismissed job") << "not_interested" << int(Qt::Key_Z) << int(Qt::ShiftModifier) << "undo";
    }

    void triageKeysFollowTheJobsStatus()
    {
        QFETCH(QString, status);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, action);
        JobDetailFixture x;
        x.serveDetail(1, status);
        // Nothing in this test opens the gate "never", so the POST stays unanswered and the single
        // status signal expected below must come from the local change.
        x.f.backend.on("POST", x.actionPath(1), FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("never"));
        x.load(1);
        QSignalSpy flashSpy(&AppEvents::shared(), &AppEvents::pelloraActionFlash);
        QSignalSpy statusSpy(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        QSignalSpy noticeSpy(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        const QKeyEvent event = keyPress(key, Qt::KeyboardModifiers(modifiers));
        // An empty action stands for a key passed on. For "d on a saved job" the call returns true
        // with one flash and one status signal; for "q" it returns false with none of either.
        QCOMPARE(x.screen->handleActionShortcut(event), !action.isEmpty());
        QCOMPARE(flashSpy.count(), action.isEmpty() ? 0 : 1);
        QCOMPARE(statusSpy.count(), action.isEmpty() ? 0 : 1);
        QCOMPARE(noticeSpy.count(), 0);
        if (!action.isEmpty()) {
            QCOMPARE(flashSpy.first().first().toMap().value("action").toString(), action);
            // The signals are there as soon as the call returns, but the request needs the event
            // loop. Without this wait lastRequest() could still be the GET that loaded the job.
            QTRY_COMPARE(x.f.backend.heldReplyCount("never"), 1);
            QCOMPARE(x.f.backend.lastRequest().jsonObject().value("action").toString(), action);
        }
    }

    // A triage key gives the shown job its new status and, where the list moves on within the
    // key, opens the next job with its description: the view is told once, as the key ends,
    // of the state it then shows (it once re-read the pane at each step, and made the acted-on
    // job's buttons only to replace them with the next job's in the same key).
    void aTriageKeyTellsThePaneOnceOfWhatItShows_data()
    {
        QTest::addColumn<bool>("listMovesOn");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("status");
        QTest::newRow("the next job opens") << true << "Role 2" << QString();
        // With no listener to move on, job 1 stays on screen and shows the status the S key gave
        // it.
        QTest::newRow("the job stays") << false << "Role 1" << "check_later";
    }
    void aTriageKeyTellsThePaneOnceOfWhatItShows()
    {
        QFETCH(bool, listMovesOn);
        QFETCH(QString, title);
        QFETCH(QString, status);
        JobDetailFixture x;
        x.serveDetail(1);
        x.serveDetail(2);
        x.f.backend.on("POST", x.actionPath(1), FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("never"));
        x.screen->appear();
        // Both details read once, as a reader going down the list has them.
        for (const qint64 id : {2, 1}) {
            // Job 1 comes second so that it is the job on screen when the key is pressed, with job
            // 2's detail already read.
            x.screen->setJobId(id);
            QTRY_VERIFY(x.model().job() && x.model().job()->id() == id && !x.model().isLoading());
        }
        // The list, hearing of the move, opens the next job (as the sidebar's detail job does).
        QObject list;
        // The connection hangs on the local list object, which is destroyed before x. AppEvents
        // outlives the test, so without that context a later signal would call the lambda with a
        // dangling x.
        if (listMovesOn)
            connect(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange, &list, [&x](const QVariantMap &info) {
                // Only job 1's change opens job 2. The handler runs inside the signal, so the
                // switch happens while handleActionShortcut is still on the stack.
                if (JobStatusEvents::jobId(info) == 1)
                    x.screen->setJobId(2);
            });
        QList<QVariantMap> told;
        // The presentation is copied at the moment of the signal, so the test sees what a view
        // would read then and not merely how often it was told.
        connect(x.screen.get(), &JobDetailScreen::presentationChanged, &list,
                [&] { told.append(x.screen->jobPresentation()); });
        QSignalSpy faces(x.screen.get(), &JobDetailScreen::faceChanged);

        QVERIFY(x.screen->handleActionShortcut(keyPress(Qt::Key_S)));
        // No event loop turn lies between the key and this check, so the one notification must
        // have come before handleActionShortcut returned.
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().value("title").toString(), title);
        const std::optional<JobUserStatus> shown = x.model().job()->userStatus();
        QCOMPARE(shown ? JobUserStatuses::rawValue(*shown) : QString(), status);
        // Equal buttons show that nothing changed after the pane was told; a difference would mean
        // the view is left drawing an outdated state.
        QCOMPARE(x.screen->jobPresentation().value("triageButtons"), told.first().value("triageButtons"));
        QVERIFY(faces.count() <= 1);
        QCOMPARE(x.screen->face(), QStringLiteral("job"));
        // Changes outside an input are told as they come.
        x.model().handleLocalStatusChange(x.model().job()->id(), JobUserStatus::NotInterested);
        // One from the key and one from the direct status change; a count still at 1 would mean
        // that notifications stayed held back after the key ended.
        QCOMPARE(told.size(), 2);
        x.screen->disappear();
    }

    void keysThatAreNeverTaken_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("auto-repeat") << "repeat";
        QTest::newRow("shortcuts suppressed") << "suppressed";
        QTest::newRow("no job shown") << "nojob";
        QTest::newRow("z while the toast shows") << "toast";
        QTest::newRow("the share dialog open") << "share";
    }

    void keysThatAreNeverTaken()
    {
        QFETCH(QString, situation);
        JobDetailFixture x;
        x.turnSharingOn();
        x.serveDetail(1, "check_later");
        if (situation != "nojob")
            x.load(1);
        if (situation == "suppressed")
            x.screen->setSuppressesShortcuts(true);
        // Z on a saved job is normally taken as undo, so a refusal here can only come from the
        // toast being up.
        if (situation == "toast")
            x.toast.present(1, JobAction::CheckLater, "Role 1", std::nullopt);
        if (situation == "share") {
            QVERIFY(x.screen->share());
            x.screen->share()->open();
            QVERIFY(x.screen->share()->presented());
        }
        // The job is served as saved, a status for which D is normally taken; each refusal
        // therefore comes from the situation and not from the key.
        const int key = situation == "toast" ? Qt::Key_Z : Qt::Key_D;
        QSignalSpy statusSpy(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        QVERIFY(!x.screen->handleActionShortcut(keyPress(key, Qt::NoModifier, situation == "repeat")));
        QCOMPARE(statusSpy.count(), 0);
    }

    void oOpensTheJobLinkThroughTheGate()
    {
        JobDetailFixture x;
        x.serveDetail(1, "applied_confirmed");
        x.load(1);
        QVERIFY(x.screen->handleActionShortcut(keyPress(Qt::Key_O)));
        // Comparing the whole list checks the address and also that the link was opened exactly
        // once.
        QCOMPARE(x.opened, QList<QUrl>{QUrl("https://jobs.example.com/1")});
    }

    void escapeGoesBackOnlyInTheCompanyPresentation()
    {
        JobDetailFixture x;
        x.serveDetail(1);
        x.load(1);
        QSignalSpy backSpy(x.screen.get(), &JobDetailScreen::backRequested);
        QVERIFY(!x.screen->handleActionShortcut(keyPress(Qt::Key_Escape)));
        x.screen->setShowBackButton(true);
        QVERIFY(x.screen->handleActionShortcut(keyPress(Qt::Key_Escape)));
        // The spy covers both presses, so a count of 1 also shows that the refused first Escape
        // asked for nothing.
        QCOMPARE(backSpy.count(), 1);
    }

    void theMonitorSwallowsOnlyHandledKeys()
    {
        JobDetailFixture x;
        x.serveDetail(1);
        x.f.backend.on("POST", x.actionPath(1), FakeReply::json(200, QJsonObject{{"success", true}}).heldUntil("never"));
        x.screen->setJobId(1);
        x.screen->appear();
        QVERIFY(x.screen->hasKeyMonitor());
        QTRY_VERIFY(x.model().hasJob());
        // This window does not belong to the screen, so a key sent to it reaches the triage code
        // only through the monitor.
        QWindow receiver;
        QKeyEvent handled = keyPress(Qt::Key_S);
        QKeyEvent passed = keyPress(Qt::Key_Q);
        QCOMPARE(QCoreApplication::sendEvent(&receiver, &handled), true);
        QCOMPARE(x.model().job()->userStatus(), std::optional(JobUserStatus::CheckLater));
        // Created after S has been handled, so that key's own status change is not counted against
        // Q.
        QSignalSpy statusSpy(&AppEvents::shared(), &AppEvents::pelloraJobStatusDidChange);
        QCoreApplication::sendEvent(&receiver, &passed);
        QCOMPARE(statusSpy.count(), 0);
        x.screen->disappear();
        QVERIFY(!x.screen->hasKeyMonitor());
    }
};

PELLORA_TEST_MAIN(tst_jobdetailshortcuts)
#include "tst_jobdetailshortcuts.moc"
