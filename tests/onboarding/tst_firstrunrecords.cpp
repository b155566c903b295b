/*
 * Checks how AppState records a new user's first steps, what it derives from them and what it
 * stores in UserDefaults. Each test body builds its own Harness, which ties an AppState to
 * in-memory defaults and a hand-driven clock, calls record methods on it, and compares the flags
 * in memory with the stored keys. State that outlives a Harness is handled by initTestCase, which
 * runs once, and init, which QTest runs before each test.
 */
#include "harness/TestRegistry.h"
#include "state/AppState.h"
#include "core/AppStateKeys.h"
#include "core/ManualClock.h"
#include "ui/TipCenter.h"
#include "core/UserDefaults.h"
#include "preferences/StatusFilterTip.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;


namespace {

// Names the three guide events as values, so that an order of events can be a row of test data and
// be replayed through Harness::record.
enum class Record { InboxJobsSeen, JobDetailOpened, FirstJobAction };

struct Harness
{
    // Members are initialised in the order they are declared, so the clock and the defaults exist
    // when this body runs, while the store is still empty and is built here.
    Harness()
    {
        AppState::Dependencies dependencies;
        // Passed as a raw pointer: the Harness keeps ownership, and a test can read the same
        // defaults directly to see what the store wrote.
        dependencies.userDefaults = defaults.get();
        dependencies.completionAuthValidator = [] { return true; };
        dependencies.clock = &clock;
        store = std::make_unique<AppState>(std::move(dependencies));
    }

    void record(Record r)
    {
        switch (r) {
        case Record::InboxJobsSeen:
            store->recordInboxJobsSeen();
            break;
        case Record::JobDetailOpened:
            store->recordJobDetailOpened();
            break;
        case Record::FirstJobAction:
            store->recordFirstJobActionTaken();
            break;
        }
    }

    // The order of these members matters. They are destroyed from last to first, so the store goes
    // while the clock and the defaults it was given pointers to still exist. Declaring the store
    // first would leave it with dangling pointers during its destruction.
    ManualClock clock;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
};

using Records = QList<Record>;

} // namespace


class TestFirstRunRecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void guideCompletesAtTheLastOfItsThreeEvents_data();
    void guideCompletesAtTheLastOfItsThreeEvents();
    void trackedJobRunsTheGuideRuleOnly();
    void repeatedRecordsChangeAndSaveNothing_data();
    void repeatedRecordsChangeAndSaveNothing();
    void firstJobDetailAdvancesOnlyTheFirstStage_data();
    void firstJobDetailAdvancesOnlyTheFirstStage();
    void firstJobActionCompletesTheWalkthrough();
    void jobsTabTimeIsForTheNextLaunch();
    void quickStartDismissalIsStoredDirectly();
    void networkImportStatus();
    void skippingThePanelClosesItsForcedView();
    void chatReachesTheRecordsThroughItsInterface();
};

void TestFirstRunRecords::initTestCase()
{
    // Code that asks for the standard defaults gets an in-memory set from here on, so the run
    // doesn't touch the user's real settings. The test object is passed as parent and owns it.
    UserDefaults::setStandard(UserDefaults::inMemory(this));
}

void TestFirstRunRecords::init()
{
    // This flag is static and not part of a Harness, so a value set by one test would still be
    // there in the next. firstJobActionCompletesTheWalkthrough depends on it starting out false.
    StatusFilterTip::setHasPerformedJobAction(false);
}

void TestFirstRunRecords::guideCompletesAtTheLastOfItsThreeEvents_data()
{
    QTest::addColumn<Records>("order");
    // The rows below are all six orders of three events, so the guide can't depend on a particular
    // event coming last.
    const Record s = Record::InboxJobsSeen, d = Record::JobDetailOpened, a = Record::FirstJobAction;
    QTest::newRow("seen, detail, action") << Records{s, d, a};
    QTest::newRow("seen, action, detail") << Records{s, a, d};
    QTest::newRow("detail, seen, action") << Records{d, s, a};
    QTest::newRow("detail, action, seen") << Records{d, a, s};
    QTest::newRow("action, seen, detail") << Records{a, s, d};
    QTest::newRow("action, detail, seen") << Records{a, d, s};
}

void TestFirstRunRecords::guideCompletesAtTheLastOfItsThreeEvents()
{
    QFETCH(Records, order);
    Harness h;
    h.record(order[0]);
    h.record(order[1]);
    // Two of the three events are in, whichever they were. In the row "action, detail, seen", for
    // example, the guide is still open here and the inbox event closes it. The quick start is
    // dismissed by the same step.
    QVERIFY(!h.store->hasCompletedFirstMinuteGuide());
    QVERIFY(!h.store->hasDismissedQuickStart());
    h.record(order[2]);
    QVERIFY(h.store->hasCompletedFirstMinuteGuide());
    QVERIFY(h.store->hasDismissedQuickStart());
    QVERIFY(h.defaults->boolValue(AppStateKeys::hasCompletedFirstMinuteGuide()));
    QVERIFY(h.defaults->boolValue(AppStateKeys::quickStartDismissed()));
}

void TestFirstRunRecords::trackedJobRunsTheGuideRuleOnly()
{
    Harness h;
    h.store->recordInboxJobsSeen();
    // Opening a tracked job sets and stores its own flag. Together with the inbox event it still
    // leaves the guide open, so it doesn't stand in for the missing events.
    h.store->recordFirstTrackedJobOpened();
    QVERIFY(h.store->hasOpenedFirstTrackedJob());
    QVERIFY(!h.store->hasCompletedFirstMinuteGuide());
    QVERIFY(h.defaults->boolValue(AppStateKeys::hasOpenedFirstTrackedJob()));
}

void TestFirstRunRecords::repeatedRecordsChangeAndSaveNothing_data()
{
    // The names are looked up at run time through Qt's meta-object system. A listed method must
    // therefore stay invokable there, without arguments and under exactly this name; renaming it
    // compiles but fails its row.
    QTest::addColumn<QString>("operation");
    for (const char *name : {"recordInboxJobsSeen", "recordJobDetailOpened", "recordFirstTrackedJobOpened",
                             "recordFirstJobActionTaken", "recordInboxVisited", "recordPreferencesChanged",
                             "recordCommandPaletteUsed", "recordCompanyStarred", "recordNetworkContactsImported",
                             "dismissNetworkImportPrompt"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestFirstRunRecords::repeatedRecordsChangeAndSaveNothing()
{
    QFETCH(QString, operation);
    Harness h;
    // invokeMethod returns false when no method matches, so a misspelt name fails here rather than
    // passing as a call that changed nothing.
    QVERIFY(QMetaObject::invokeMethod(h.store.get(), operation.toLatin1().constData()));
    QVERIFY(h.defaults->contains(AppStateKeys::preferences())); // the first call saved
    // The spies are created after the first call on purpose: that call does write, and the zeros
    // below are meant for the repeat alone.
    QSignalSpy writes(h.defaults.get(), &UserDefaults::valueChanged);
    QSignalSpy changes(h.store.get(), &AppState::derivedFlagsChanged);
    QVERIFY(QMetaObject::invokeMethod(h.store.get(), operation.toLatin1().constData()));
    QCOMPARE(writes.count(), 0);
    QCOMPARE(changes.count(), 0);
}

void TestFirstRunRecords::firstJobDetailAdvancesOnlyTheFirstStage_data()
{
    QTest::addColumn<ShortcutWalkthroughStage>("before");
    QTest::addColumn<ShortcutWalkthroughStage>("after");
    // Only the opening stage moves on. The two closing stages map to themselves, so a later visit
    // to a job can't restart a walkthrough that was dismissed or completed.
    QTest::newRow("open first job") << ShortcutWalkthroughStage::OpenFirstJob << ShortcutWalkthroughStage::UseShortcuts;
    QTest::newRow("dismissed") << ShortcutWalkthroughStage::Dismissed << ShortcutWalkthroughStage::Dismissed;
    QTest::newRow("completed") << ShortcutWalkthroughStage::Completed << ShortcutWalkthroughStage::Completed;
}

void TestFirstRunRecords::firstJobDetailAdvancesOnlyTheFirstStage()
{
    QFETCH(ShortcutWalkthroughStage, before);
    QFETCH(ShortcutWalkthroughStage, after);
    Harness h;
    h.store->setShortcutWalkthroughStage(before);
    h.store->recordJobDetailOpened();
    QCOMPARE(h.store->shortcutWalkthroughStage(), after);
    QCOMPARE(h.defaults->stringValue(AppStateKeys::shortcutWalkthroughStage()),
             ShortcutWalkthroughStages::rawValue(after));
}

void TestFirstRunRecords::firstJobActionCompletesTheWalkthrough()
{
    Harness h;
    h.store->recordFirstJobActionTaken();
    QVERIFY(h.store->hasTakenFirstJobAction());
    QVERIFY(h.store->hasDismissedShortcutTutorial());
    QCOMPARE(h.store->shortcutWalkthroughStage(), ShortcutWalkthroughStage::Completed);
    // The clock isn't advanced in this test, so the completion time must equal the present reading
    // exactly.
    QCOMPARE(h.store->shortcutWalkthroughCompletedAt(), std::optional(h.clock.now()));
    QVERIFY(StatusFilterTip::hasPerformedJobAction());
    QVERIFY(!h.store->hasCompletedFirstMinuteGuide());
}

void TestFirstRunRecords::jobsTabTimeIsForTheNextLaunch()
{
    Harness h;
    QCOMPARE(h.store->lastJobsOpenedAt(), std::nullopt);
    h.clock.advance(90s);
    h.store->recordJobsTabOpened();
    // The running store keeps reporting the value from before this visit, here none, although the
    // new time is already in the defaults.
    QCOMPARE(h.store->lastJobsOpenedAt(), std::nullopt);
    // The time is kept as whole seconds in a double. The comparison after the reload below
    // therefore needs a clock that stands on a whole second, which is why it moves by 90 s and not
    // by a fraction.
    QCOMPARE(h.defaults->doubleValue(AppStateKeys::lastJobsOpened()), double(h.clock.now().toSecsSinceEpoch()));

    AppState::Dependencies dependencies;
    dependencies.userDefaults = h.defaults.get();
    // A second store over the same defaults plays the part of the next launch: it reads the stored
    // time while it is being built.
    AppState next(std::move(dependencies));
    QCOMPARE(next.lastJobsOpenedAt(), std::optional(h.clock.now()));
}

void TestFirstRunRecords::quickStartDismissalIsStoredDirectly()
{
    Harness h;
    QSignalSpy writes(h.defaults.get(), &UserDefaults::valueChanged);
    h.store->dismissQuickStart();
    QVERIFY(h.store->hasDismissedQuickStart());
    // One write means that only the dismissal key changed, with no save of the wider state along
    // with it.
    QCOMPARE(writes.count(), 1);
    QVERIFY(h.defaults->boolValue(AppStateKeys::quickStartDismissed()));
}

void TestFirstRunRecords::networkImportStatus()
{
    Harness h;
    // Both flags are set first, so that each of the reconcile calls below has something to change
    // or to leave alone. Imported and dismissed go from true, true to false, true and then to
    // true, false.
    h.store->recordNetworkContactsImported();
    h.store->dismissNetworkImportPrompt();
    QVERIFY(h.store->hasImportedNetworkContacts());
    QVERIFY(h.store->hasDismissedNetworkImportPrompt());

    // A server without connections clears a stale import but not the dismissal.
    h.store->reconcileNetworkContactsImportStatus(false);
    QVERIFY(!h.store->hasImportedNetworkContacts());
    QVERIFY(h.store->hasDismissedNetworkImportPrompt());
    QVERIFY(!h.defaults->boolValue(AppStateKeys::hasImportedNetworkContacts()));

    // Connections found after the dismissal re-arm the prompt.
    h.store->reconcileNetworkContactsImportStatus(true);
    QVERIFY(h.store->hasImportedNetworkContacts());
    QVERIFY(!h.store->hasDismissedNetworkImportPrompt());

    QSignalSpy writes(h.defaults.get(), &UserDefaults::valueChanged);
    h.store->reconcileNetworkContactsImportStatus(true); // recorded and the prompt is showing
    QCOMPARE(writes.count(), 0);
}

void TestFirstRunRecords::skippingThePanelClosesItsForcedView()
{
    Harness h;
    // The view is forced open first; otherwise the closed panel at the end would prove nothing
    // about skipping.
    h.store->setIsOnboardingPanelForceShown(true);
    QVERIFY(h.store->shouldShowOnboardingPanel());
    h.store->skipOnboardingV2();
    QVERIFY(h.store->hasSkippedOnboardingV2());
    QVERIFY(!h.store->isOnboardingPanelForceShown());
    QVERIFY(!h.store->shouldShowOnboardingPanel());
    QVERIFY(h.defaults->boolValue(AppStateKeys::hasSkippedOnboardingV2()));
}

void TestFirstRunRecords::chatReachesTheRecordsThroughItsInterface()
{
    Harness h;
    // The calls go through the interface type, and the results are read from the store, which
    // shows that both lead to the same object and the same flags.
    ChatOnboardingRecording &chat = *h.store;
    chat.recordCompanyStarred();
    chat.recordFirstJobActionTaken();
    QVERIFY(h.store->hasStarredCompany());
    QVERIFY(h.store->hasTakenFirstJobAction());
}

PELLORA_TEST_GUILESS_MAIN(TestFirstRunRecords)
#include "tst_firstrunrecords.moc"
