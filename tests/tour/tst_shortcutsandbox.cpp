// The keyboard practice driven by real key presses in real windows: which presses it takes
// and which go on to the application, the half-second trip of each card on the store's
// clock, its events, reduced motion, a tour closed or the step left mid-trip, and which windows' presses
// belong to a tour.
#include "harness/TestRegistry.h"
#include "tour/TourFixture.h"

#include "tour/FeatureTutorialWindowCoordinator.h"
#include "tour/FeatureTutorialWindowIdentifierInstaller.h"
#include "tour/InteractiveShortcutSandbox.h"
#include "ui/MotionPreferences.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// A window that records the presses that reach it.
class RecordingWindow : public QWindow
{
public:
    // Holds what the application would have got. A press the sandbox takes is missing here, so the
    // size of this list counts the presses passed on.
    QStringList pressed;

protected:
    // A press without text still adds an empty string, so a bare Shift counts as one press passed
    // on.
    void keyPressEvent(QKeyEvent *event) override { pressed.append(event->text()); }
};

// One key press: in the tour's window or the other one, after the clock moved `afterMs`.
struct Press
{
    int key;
    QString text;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Set on the event itself, the way Qt marks the repeats of a key that is held down.
    bool autoRepeat = false;
    bool inOtherWindow = false;
    // The clock moves by this much before the press is sent. In {key('a'), key('s', 400)} the S
    // arrives at 400 ms, with 100 ms of A's trip still to go.
    int afterMs = 0;
};

// Takes lower-case letters only: Qt's codes for A to Z are consecutive, so 's' gives Key_A + 18,
// which is Key_S.
Press key(char letter, int afterMs = 0)
{
    return {Qt::Key_A + (letter - 'a'), QString(QChar(letter)), Qt::NoModifier, false, false, afterMs};
}
// The text is passed in because modifiers change it: Shift turns "a" into "A", and Ctrl turns it
// into the control character 1. The other fields keep their defaults: the tour window, no repeat
// and no delay.
Press modified(char letter, Qt::KeyboardModifiers modifiers, QString text)
{
    return {Qt::Key_A + (letter - 'a'), std::move(text), modifiers};
}

} // namespace

// Lets a list of presses travel as a test column. The macro has to stand at global scope, after
// the unnamed namespace that holds Press.
Q_DECLARE_METATYPE(QList<Press>)

class TestShortcutSandbox : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void presses_data();
    void presses();
    void completionComesHalfASecondAfterD();
    void reducedMotionMovesEachCardAtOnce();
    void aTourClosedMidTripWritesNothing();
    void leavingTheStepMidTripStillCompletesIt();
    void inAReplayOnlyTheTourWindowsPressesCount();
    void ownership_data();
    void ownership();
    void aReplayPopupMarksItsWindowWhileItIsThere();

private:
    // A replay in the tour window (named as such), or the first run in a plain window.
    struct Practice
    {
        explicit Practice(bool isReplay = true)
            : tour(isReplay, isReplay ? FeatureTutorialEntrySource::Help : FeatureTutorialEntrySource::Onboarding)
        {
            // The name is what marks the window as a replay's. The first run leaves it unnamed,
            // and a plain window's presses count for that run.
            if (isReplay)
                window.setObjectName(FeatureTutorialWindowCoordinator::identifier());
            for (RecordingWindow *w : {&window, &other}) {
                w->resize(200, 120);
                w->show();
            }
            // Two windows have just been shown and either may hold the focus, so the tour's window
            // asks for it and the practice waits until it has it.
            window.requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            // The tour gets its window and the sandbox its controller before setActive, so both
            // are in place when the sandbox starts to take presses.
            tour.tour.setWindow(&window);
            sandbox = std::make_unique<InteractiveShortcutSandbox>();
            sandbox->setController(&tour.tour);
            sandbox->setActive(true);
        }

        void press(const Press &press)
        {
            // The clock moves first, so a trip that ends at this very moment is over before the
            // key arrives. That is why S sent 500 ms after A finds the sandbox waiting for it.
            tour.clock.advance(std::chrono::milliseconds(press.afterMs));
            QKeyEvent event(QEvent::KeyPress, press.key, press.modifiers, press.text, press.autoRepeat);
            // sendEvent delivers before it returns, so a test can read the state and the recorded
            // presses on the next line without running an event loop.
            QCoreApplication::sendEvent(press.inOtherWindow ? &other : &window, &event);
        }
        void type(const QList<Press> &presses)
        {
            for (const Press &p : presses)
                press(p);
        }
        // "a:waitingForA" for each accepted key.
        QStringList accepted() const
        {
            QStringList keys;
            // The state in the event is the one the key was pressed in, not the one it led to: A
            // is reported as "a:waitingForA" although the sandbox is then in animatingA.
            for (const auto &event : tour.eventsNamed(QStringLiteral("feature_tutorial_sandbox_key_pressed")))
                keys.append(event.properties.value("key").toString() + u':' + event.properties.value("state").toString());
            return keys;
        }

        TourFixture tour;
        RecordingWindow window;
        RecordingWindow other;
        // Declared last, so it is destroyed first, while the windows and the tour it was given
        // still exist. It is a pointer so that a test can destroy it mid-trip and keep the tour.
        std::unique_ptr<InteractiveShortcutSandbox> sandbox;
    };
};

void TestShortcutSandbox::initTestCase()
{
    // Runs once, before the first tour is built, so that no test starts from settings left on the
    // machine or leaves its own there.
    UserDefaults::setStandard(UserDefaults::inMemory(this));
}

void TestShortcutSandbox::init()
{
    // The preference is shared by the whole process and this runs before each test and each data
    // row. Without it the reduced motion test would take the half-second trips away from the tests
    // after it.
    MotionPreferences::shared().setReduceMotion(false);
}

void TestShortcutSandbox::presses_data()
{
    QTest::addColumn<QList<Press>>("presses");
    // Time that passes after the last press, before the state is read.
    QTest::addColumn<int>("settleMs");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("accepted");
    // Counts both windows together, so a press sent to the other window is included.
    QTest::addColumn<int>("passedOn");

    QTest::newRow("S first passes on") << QList<Press>{key('s')} << 0 << "waitingForA" << QStringList{} << 1;
    QTest::newRow("D first passes on") << QList<Press>{key('d')} << 0 << "waitingForA" << QStringList{} << 1;
    // The text differs in case but the key is accepted, and the event still reports it as a
    // lower-case "a".
    QTest::newRow("Shift+A is A") << QList<Press>{modified('a', Qt::ShiftModifier, "A")} << 0 << "animatingA"
                                  << QStringList{"a:waitingForA"} << 0;
    // Ctrl, Alt and Meta make the press a shortcut of the application, so the same key code is
    // left alone in these three rows.
    QTest::newRow("Ctrl+A passes on") << QList<Press>{modified('a', Qt::ControlModifier, "\x01")} << 0
                                      << "waitingForA" << QStringList{} << 1;
    QTest::newRow("Alt+A passes on") << QList<Press>{modified('a', Qt::AltModifier, "a")} << 0 << "waitingForA"
                                     << QStringList{} << 1;
    QTest::newRow("Meta+A passes on") << QList<Press>{modified('a', Qt::MetaModifier, "a")} << 0 << "waitingForA"
                                      << QStringList{} << 1;
    // The repeat comes while the card travels and goes on to the window: one key accepted, one
    // passed on.
    QTest::newRow("a held down counts once")
        << QList<Press>{key('a'), Press{Qt::Key_A, "a", Qt::NoModifier, true}} << 0 << "animatingA"
        << QStringList{"a:waitingForA"} << 1;
    // A repeat is refused in the waiting state too, so a key held down since before the step
    // cannot start the practice.
    QTest::newRow("an auto-repeat alone passes on") << QList<Press>{Press{Qt::Key_A, "a", Qt::NoModifier, true}} << 0
                                                    << "waitingForA" << QStringList{} << 1;
    // The second A comes at 200 ms and the reading is at 500 ms. The state is already waitingForS,
    // so the second press did not start the half second again.
    QTest::newRow("A twice within half a second") << QList<Press>{key('a'), key('a', 200)} << 300 << "waitingForS"
                                                  << QStringList{"a:waitingForA"} << 1;
    // S comes at 400 ms and the trip ends at 500 ms. A remembered S would show here as animatingS,
    // so the user has to press it again.
    QTest::newRow("a key while the card travels is not kept")
        << QList<Press>{key('a'), key('s', 400)} << 100 << "waitingForS" << QStringList{"a:waitingForA"} << 1;
    // The last two flags are autoRepeat and inOtherWindow: an ordinary A, sent to the window the
    // tour was not given.
    QTest::newRow("another window's press passes on")
        << QList<Press>{Press{Qt::Key_A, "a", Qt::NoModifier, false, true}} << 0 << "waitingForA" << QStringList{} << 1;
    QTest::newRow("a key with no text passes on") << QList<Press>{Press{Qt::Key_Shift, QString()}} << 0
                                                  << "waitingForA" << QStringList{} << 1;
    // The three keys arrive at 0, 500 and 1000 ms, and the last 500 ms let D's card land. This is
    // the one row that reaches allDone.
    QTest::newRow("the full run") << QList<Press>{key('a'), key('s', 500), key('d', 500)} << 500 << "allDone"
                                  << QStringList{"a:waitingForA", "s:waitingForS", "d:waitingForD"} << 0;
}

void TestShortcutSandbox::presses()
{
    QFETCH(QList<Press>, presses);
    QFETCH(int, settleMs);
    Practice p;
    p.type(presses);
    p.tour.clock.advance(std::chrono::milliseconds(settleMs));
    QTEST(p.sandbox->stateValue(), "state");
    QTEST(p.accepted(), "accepted");
    // The cast matches the int column, since QTEST compares values of one type.
    QTEST(int(p.window.pressed.size() + p.other.pressed.size()), "passedOn");
    for (const auto &event : p.tour.eventsNamed(QStringLiteral("feature_tutorial_sandbox_key_pressed")))
        QCOMPARE(event.properties.value("tutorial_version"), QVariant(2));
    // The tour's flag has to agree with the sandbox in the unfinished rows as well, so a partial
    // run must leave it false.
    QCOMPARE(p.tour.tour.sandboxCompleted(), p.sandbox->isDone());
}

void TestShortcutSandbox::completionComesHalfASecondAfterD()
{
    Practice p;
    // D goes in at 1000 ms and nothing moves the clock afterwards, so its card has only just set
    // off.
    p.type({key('a'), key('s', 500), key('d', 500)});
    QCOMPARE(p.sandbox->stateValue(), "animatingD");
    QCOMPARE(p.sandbox->glowingDestination(), "notInterested");
    // A destination is listed once its card has landed. The third one glows but is still missing
    // here.
    QCOMPARE(p.sandbox->completedDestinations(), (QStringList{"applied", "checkLater"}));
    // 499 ms and then 1 ms pin the moment from both sides: nothing is complete just before the
    // half second, and everything is at it.
    p.tour.clock.advance(499ms);
    QVERIFY(!p.tour.tour.sandboxCompleted());
    QVERIFY(p.tour.eventsNamed("feature_tutorial_practice_completed").isEmpty());
    p.tour.clock.advance(1ms);
    QVERIFY(p.sandbox->isDone());
    QVERIFY(p.sandbox->glowingDestination().isEmpty());
    // No card is left to show, which the index reports as -1.
    QCOMPARE(p.sandbox->cardIndex(), -1);
    QVERIFY(p.tour.tour.sandboxCompleted());
    QCOMPARE(p.tour.eventsNamed("feature_tutorial_practice_completed").size(), 1);
    // Done is final: no key is taken any more.
    p.press(key('a'));
    QCOMPARE(p.window.pressed, QStringList{"a"});
}

void TestShortcutSandbox::reducedMotionMovesEachCardAtOnce()
{
    MotionPreferences::shared().setReduceMotion(true);
    Practice p;
    QSignalSpy states(p.sandbox.get(), &InteractiveShortcutSandbox::stateChanged);
    // No time passes between the presses. With motion on, S and D would come during A's trip and
    // be passed on.
    p.type({key('a'), key('s'), key('d')});
    QCOMPARE(states.size(), 3); // straight from one waiting state to the next
    QVERIFY(p.sandbox->isDone());
    QCOMPARE(p.sandbox->completedDestinations(), (QStringList{"applied", "checkLater", "notInterested"}));
    QVERIFY(p.tour.tour.sandboxCompleted());
    // No timer was started at all, so nothing can change the state later.
    QCOMPARE(p.tour.clock.pendingSleeps(), 0);
}

void TestShortcutSandbox::aTourClosedMidTripWritesNothing()
{
    Practice p;
    // Read before the presses and compared afterwards, so the test does not depend on which stage
    // a new tour starts in.
    const ShortcutWalkthroughStage stage = p.tour.store->shortcutWalkthroughStage();
    p.type({key('a'), key('s', 500), key('d', 500)});
    // The whole tour goes with the last card on its way.
    p.tour.tour.skip();
    p.sandbox.reset();
    // Twice the time the trip had left, so a timer that outlived the tour would have fired by now.
    p.tour.clock.advance(1s);
    QVERIFY(!p.tour.tour.sandboxCompleted());
    QVERIFY(p.tour.eventsNamed("feature_tutorial_practice_completed").isEmpty());
    QCOMPARE(p.tour.store->shortcutWalkthroughStage(), stage);
    // And its monitor went with it.
    p.press(key('a'));
    QCOMPARE(p.window.pressed, QStringList{"a"});
}

// Back while the last card is on its way: the practice page goes, the tour stays, and the
// practice is complete half a second after D, as it would have been on the page.
void TestShortcutSandbox::leavingTheStepMidTripStillCompletesIt()
{
    Practice p;
    p.type({key('a'), key('s', 500), key('d', 500)});
    // Only the sandbox goes here; the tour is not skipped. The completion must therefore not
    // depend on the sandbox being alive.
    p.sandbox.reset();
    p.tour.clock.advance(499ms);
    QVERIFY(!p.tour.tour.sandboxCompleted());
    p.tour.clock.advance(1ms);
    QVERIFY(p.tour.tour.sandboxCompleted());
    QCOMPARE(p.tour.eventsNamed("feature_tutorial_practice_completed").size(), 1);
    QCOMPARE(p.tour.store->shortcutWalkthroughStage(), ShortcutWalkthroughStage::Completed);
}

void TestShortcutSandbox::inAReplayOnlyTheTourWindowsPressesCount()
{
    // The window is renamed after the sandbox became active, so this also shows that ownership is
    // judged at the press and not remembered from the start.
    Practice p;
    // The tour window loses its name: it is no replay's window any more.
    p.window.setObjectName(QStringLiteral("pellora.main-window"));
    p.press(key('a'));
    QCOMPARE(p.sandbox->stateValue(), "waitingForA");
    QCOMPARE(p.window.pressed, QStringList{"a"});

    // The first run takes the main window's presses, and never the tour window's.
    Practice firstRun(false);
    firstRun.press(key('a'));
    QCOMPARE(firstRun.sandbox->stateValue(), "animatingA");
    firstRun.window.setObjectName(FeatureTutorialWindowCoordinator::identifier());
    // Lets A's card land, so S would be accepted by its timing. The window's new name is then the
    // one reason the state stays waitingForS instead of becoming animatingS.
    firstRun.tour.clock.advance(500ms);
    firstRun.press(key('s'));
    QCOMPARE(firstRun.sandbox->stateValue(), "waitingForS");
}

void TestShortcutSandbox::ownership_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("isReplay");
    QTest::addColumn<bool>("owned");
    // An empty name stands for a null window, which belongs to neither kind of tour.
    QTest::newRow("no window, replay") << "" << true << false;
    QTest::newRow("no window, first run") << "" << false << false;
    QTest::newRow("tour window, replay") << "tour" << true << true;
    QTest::newRow("tour window, first run") << "tour" << false << false;
    QTest::newRow("main window, replay") << "main" << true << false;
    QTest::newRow("main window, first run") << "main" << false << true;
    // The popup mark does the work of the name: a window with another name, or none, becomes the
    // replay's and stops being the first run's.
    QTest::newRow("window with a replay popup, replay") << "popup" << true << true;
    QTest::newRow("window with a replay popup, first run") << "popup" << false << false;
    // The identifier is compared whole, so one with "-2" added does not match.
    QTest::newRow("a name that only begins like the tour's") << "prefix" << true << false;
}

void TestShortcutSandbox::ownership()
{
    QFETCH(QString, window);
    QFETCH(bool, isReplay);
    // Created but not shown: ownership rests on the name and the mark, not on the window being
    // visible.
    QWindow shown;
    if (window == u"tour")
        shown.setObjectName(FeatureTutorialWindowCoordinator::identifier());
    else if (window == u"main")
        shown.setObjectName(QStringLiteral("pellora.main-window"));
    else if (window == u"popup")
        FeatureTutorialWindowCoordinator::setHostsReplayPopup(&shown, true);
    else if (window == u"prefix")
        shown.setObjectName(FeatureTutorialWindowCoordinator::identifier() + QStringLiteral("-2"));
    QTEST(FeatureTutorialWindowCoordinator::owns(window.isEmpty() ? nullptr : &shown, isReplay), "owned");
}

void TestShortcutSandbox::aReplayPopupMarksItsWindowWhileItIsThere()
{
    QQuickWindow host;
    auto first = std::make_unique<FeatureTutorialWindowIdentifierInstaller>(host.contentItem());
    // Two installers share one window, so that removing the first can be told apart from removing
    // the last.
    auto second = std::make_unique<FeatureTutorialWindowIdentifierInstaller>(host.contentItem());
    QVERIFY(FeatureTutorialWindowCoordinator::owns(&host, true));
    QVERIFY(!FeatureTutorialWindowCoordinator::owns(&host, false));
    first.reset();
    // The second installer still holds the mark. If the first cleared it on its way out, this
    // would fail.
    QVERIFY(FeatureTutorialWindowCoordinator::owns(&host, true));
    // Moved out of the window, the last one takes the mark with it.
    second->setParentItem(nullptr);
    QVERIFY(!FeatureTutorialWindowCoordinator::owns(&host, true));
    // Without the mark the window is an ordinary one again, and its presses go back to the first
    // run.
    QVERIFY(FeatureTutorialWindowCoordinator::owns(&host, false));
}

PELLORA_TEST_MAIN(TestShortcutSandbox)
#include "tst_shortcutsandbox.moc"
