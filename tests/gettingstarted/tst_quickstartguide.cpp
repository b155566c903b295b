// The quick-start card's guide: its steps, progress and next action for each combination of
// the three first-run flags, read from a real store as the flags are recorded.
#include "harness/TestRegistry.h"

#include "core/ManualClock.h"
#include "core/UserDefaults.h"
#include "gettingstarted/QuickStartGuide.h"
#include "state/AppState.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// A store of its own on in-memory settings, with no task done.
struct GuideStore
{
    GuideStore()
    {
        AppState::Dependencies dependencies;
        dependencies.userDefaults = defaults.get();
        dependencies.clock = &clock;
        dependencies.completionAuthValidator = [] { return false; };
        store = std::make_unique<AppState>(std::move(dependencies));
    }

    // Order matters here: `defaults` is built before the constructor body calls get() on it, and
    // `store`, declared last, is destroyed first, while the clock and settings it was given as raw
    // pointers still live.
    ManualClock clock;
    std::unique_ptr<UserDefaults> defaults{UserDefaults::inMemory()};
    std::unique_ptr<AppState> store;
};

} // namespace

class TestQuickStartGuide : public QObject
{
    Q_OBJECT
private slots:
    void stepsAndNextAction_data();
    void stepsAndNextAction();
    void stepThreeNamesTheCatalogueKeys();
    void followsTheStoreAndReadsNothingWithout();
};

void TestQuickStartGuide::stepsAndNextAction_data()
{
    // The flags are the input, the rest the expected answers: `completed` counts the true flags in
    // whatever order they stand, while title and icon belong to the first flag still false.
    QTest::addColumn<bool>("seen");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("acted");
    QTest::addColumn<int>("completed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("icon");

    QTest::newRow("none") << false << false << false << 0 << "Refresh Jobs" << "arrow.clockwise";
    // The tests go in step order: an open first step keeps the refresh on offer.
    QTest::newRow("only step 2") << false << true << false << 1 << "Refresh Jobs" << "arrow.clockwise";
    QTest::newRow("only step 3") << false << false << true << 1 << "Refresh Jobs" << "arrow.clockwise";
    QTest::newRow("step 1") << true << false << false << 1 << "Open First Job" << "cursorarrow.click";
    // Two flags are true, so two steps count as done, yet the second is the first one open and
    // decides the action.
    QTest::newRow("steps 1 and 3") << true << false << true << 2 << "Open First Job" << "cursorarrow.click";
    QTest::newRow("steps 1 and 2") << true << true << false << 2 << "Take First Action" << "bolt.fill";
    // With no step left open there is no action to offer, so both texts are empty.
    QTest::newRow("all three") << true << true << true << 3 << "" << "";
}

void TestQuickStartGuide::stepsAndNextAction()
{
    QFETCH(bool, seen);
    QFETCH(bool, opened);
    QFETCH(bool, acted);
    QFETCH(int, completed);
    QFETCH(QString, title);
    QFETCH(QString, icon);

    GuideStore made;
    AppState &store = *made.store;
    // All three are written in each row, false ones included, so no row leans on the store's
    // defaults.
    store.setHasSeenInboxJobs(seen);
    store.setHasOpenedAnyJobDetail(opened);
    store.setHasTakenFirstJobAction(acted);

    QuickStartGuide guide;
    guide.setStore(&store);
    QCOMPARE(guide.completedSteps(), completed);
    // The 3.0 keeps the division in floating point: two steps give 0.666..., where 2 / 3 in
    // integers would give 0.
    QCOMPARE(guide.progress(), completed / 3.0);
    QCOMPARE(guide.nextActionTitle(), title);
    QCOMPARE(guide.nextActionIcon(), icon);
    const QVariantList steps = guide.steps();
    // A failed QCOMPARE returns from the test, so the loop below can't index past a shorter list.
    QCOMPARE(steps.size(), 3);
    const bool flags[] = {seen, opened, acted};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(steps.at(i).toMap().value("isComplete").toBool(), flags[i]);
}

void TestQuickStartGuide::stepThreeNamesTheCatalogueKeys()
{
    // The parentheses around the list keep its commas from splitting the macro's arguments.
    QCOMPARE(QuickStartGuide::stepTexts(),
             (QStringList{"Load your inbox", "Open your first job detail", "Use A, S, D to take your first action"}));
}

void TestQuickStartGuide::followsTheStoreAndReadsNothingWithout()
{
    QuickStartGuide guide;
    // Without a store the guide answers as if all three flags were false.
    QCOMPARE(guide.completedSteps(), 0);
    QCOMPARE(guide.nextActionTitle(), QStringLiteral("Refresh Jobs"));

    GuideStore made;
    // A reference to the owning pointer, so that the test can destroy the store while the guide is
    // still set to it.
    std::unique_ptr<AppState> &store = made.store;
    guide.setStore(store.get());
    // The spy starts after setStore(), so only signals from the recording below are counted; one
    // or more will do.
    QSignalSpy changed(&guide, &QuickStartGuide::changed);
    store->recordInboxJobsSeen();
    QVERIFY(changed.count() >= 1);
    QCOMPARE(guide.nextActionTitle(), QStringLiteral("Open First Job"));
    // The store gone: the guide reads an empty one, never a dangling one.
    store.reset();
    QCOMPARE(guide.completedSteps(), 0);
}

PELLORA_TEST_GUILESS_MAIN(TestQuickStartGuide)
#include "tst_quickstartguide.moc"
