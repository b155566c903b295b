// The tour's way through its eight steps over an in-memory store: what each step offers,
// the practice gate on Continue, the analytics of every move, and the store calls by which
// a first run ends (a replay never makes them).
#include "harness/TestRegistry.h"
#include "tour/TourFixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Source = FeatureTutorialEntrySource;

// Moves the tour on to `step`, finishing the practice on the way.
void advanceTo(FeatureTutorialController &tour, int step)
{
    // Continue is refused on an unfinished practice step, so without the completion this loop
    // would never end. The loop stops on arriving at `step` and does nothing there: going to 4
    // finishes the practice at 3, while going to 3 leaves it open. A tour already at or past
    // `step` isn't moved.
    while (tour.currentStep() < step) {
        if (tour.isPracticeStep())
            tour.setSandboxCompleted(true);
        tour.proceed();
    }
}

} // namespace

// Each test that runs a tour builds its own `TourFixture`, and so starts with a new store and an
// empty event list. Where only the later events count, the test notes the list's size as `before`
// and compares from there.
class TestFeatureTutorialFlow : public QObject
{
    Q_OBJECT
private slots:
    void stepVocabulary_data();
    void stepVocabulary();
    void stepsOffer_data();
    void stepsOffer();
    void appearingTellsWhichTourAndItsFirstStep_data();
    void appearingTellsWhichTourAndItsFirstStep();
    void continueWaitsForThePractice();
    void comingBackOntoThePracticeAsksForItAgain();
    void theFirstRunEndsInTheStore();
    void aReplayEndsByDoneOrClose_data();
    void aReplayEndsByDoneOrClose();
    void skippingTheFirstRunTellsTheStoreTheStep();
    void practiceCompletionIsRecordedInAReplayToo();
    void anEndedTourWritesNothingMore();
    void stepsPassedAgainAreReportedAgain();
};

void TestFeatureTutorialFlow::stepVocabulary_data()
{
    QTest::addColumn<int>("raw");
    // Empty: no step.
    QTest::addColumn<QString>("name");
    // The position in this list is the step's raw value: "triage_practice" at index 3 must be what
    // raw value 3 gives. Moving an entry changes what the test demands.
    const QStringList names{"command_center", "find_what_matters", "keyboard_shortcuts", "triage_practice",
                            "sponsorship_evidence", "connections", "follow_companies", "workspace"};
    for (int raw = 0; raw < names.size(); ++raw)
        QTest::addRow("%d", raw) << raw << names.at(raw);
    // The two values just outside the valid range of 0 to 7.
    QTest::newRow("8") << 8 << QString();
    QTest::newRow("-1") << -1 << QString();
}

void TestFeatureTutorialFlow::stepVocabulary()
{
    QFETCH(int, raw);
    QFETCH(QString, name);
    const auto step = FeatureTutorialSteps::fromRawValue(raw);
    // An empty name stands for "no such step", so one comparison covers both kinds of row. The
    // return after it keeps the rows without a step from dereferencing an empty optional.
    QCOMPARE(step.has_value(), !name.isEmpty());
    if (!step)
        return;
    QCOMPARE(FeatureTutorialSteps::analyticsName(*step), name);
    QCOMPARE(FeatureTutorialSteps::rawValue(*step), raw);
    // The order of `allCases` has to match the raw values, besides each value converting back to
    // itself.
    QCOMPARE(FeatureTutorialSteps::allCases().indexOf(*step), raw);
    QCOMPARE(FeatureTutorialSteps::currentVersion(), 2);
}

// Steps count from 0 and the progress text from 1, so step 4 reads "Step 5 of 8". The skip title
// is expected on the last step too, although the button isn't shown there.
void TestFeatureTutorialFlow::stepsOffer_data()
{
    QTest::addColumn<bool>("isReplay");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("showsBack");
    QTest::addColumn<bool>("showsSkip");
    QTest::addColumn<QString>("progress");
    QTest::addColumn<QString>("skipTitle");
    QTest::addColumn<QString>("continueTitle");

    QTest::newRow("first run, first step") << false << 0 << false << true << "Step 1 of 8" << "Skip tutorial" << "Continue";
    QTest::newRow("replay, first step") << true << 0 << false << true << "Step 1 of 8" << "Close tour" << "Continue";
    QTest::newRow("first run, a middle step") << false << 4 << true << true << "Step 5 of 8" << "Skip tutorial" << "Continue";
    QTest::newRow("first run, last step") << false << 7 << true << false << "Step 8 of 8" << "Skip tutorial" << "Start browsing";
    QTest::newRow("replay, last step") << true << 7 << true << false << "Step 8 of 8" << "Close tour" << "Done";
}

void TestFeatureTutorialFlow::stepsOffer()
{
    QFETCH(bool, isReplay);
    QFETCH(int, step);
    TourFixture f(isReplay, isReplay ? Source::Help : Source::Onboarding);
    advanceTo(f.tour, step);
    QCOMPARE(f.tour.currentStep(), step);
    // `QTEST` compares with the named column of the current row, which is why only the columns
    // that steer the test are fetched above.
    QTEST(f.tour.showsBack(), "showsBack");
    QTEST(f.tour.showsSkip(), "showsSkip");
    QTEST(f.tour.progressText(), "progress");
    QTEST(f.tour.skipTitle(), "skipTitle");
    QTEST(f.tour.continueTitle(), "continueTitle");
    QCOMPARE(f.tour.isLastStep(), step == 7);
}

void TestFeatureTutorialFlow::appearingTellsWhichTourAndItsFirstStep_data()
{
    QTest::addColumn<bool>("isReplay");
    QTest::addColumn<Source>("source");
    QTest::addColumn<QString>("shownEvent");
    QTest::addColumn<QString>("mode");
    QTest::newRow("first run") << false << Source::Onboarding << "feature_tutorial_shown" << "onboarding";
    QTest::newRow("tour window") << true << Source::Help << "feature_tutorial_replay_shown" << "replay";
    QTest::newRow("what's new") << true << Source::WhatsNew << "feature_tutorial_replay_shown" << "replay";
    QTest::newRow("settings") << true << Source::Settings << "feature_tutorial_replay_shown" << "replay";
}

void TestFeatureTutorialFlow::appearingTellsWhichTourAndItsFirstStep()
{
    QFETCH(bool, isReplay);
    QFETCH(Source, source);
    QFETCH(QString, shownEvent);
    QFETCH(QString, mode);
    TourFixture f(isReplay, source);
    f.tour.appear();
    f.tour.appear(); // a view comes on screen once
    // The whole list is compared, so an event from the second `appear` would fail here. The first
    // event tells which tour was opened and carries no step; the second carries the step and the
    // mode.
    QCOMPARE(f.eventNames(), (QStringList{shownEvent, "feature_tutorial_step_viewed"}));
    const QVariantMap shown = f.events.at(0).properties;
    QCOMPARE(shown.value("tutorial_version"), QVariant(2));
    QCOMPARE(shown.value("entry_source").toString(), FeatureTutorialEntrySources::rawValue(source));
    QVERIFY(!shown.contains("step"));
    const QVariantMap viewed = f.events.at(1).properties;
    QCOMPARE(viewed.value("step"), QVariant(0));
    QCOMPARE(viewed.value("step_name").toString(), "command_center");
    QCOMPARE(viewed.value("mode").toString(), mode);
    QCOMPARE(viewed.value("entry_source").toString(), FeatureTutorialEntrySources::rawValue(source));
}

// The gate works in both directions: Continue does nothing until the practice reports completion,
// and that completion survives a step back to 2 and a return to 3.
void TestFeatureTutorialFlow::continueWaitsForThePractice()
{
    TourFixture f;
    advanceTo(f.tour, 3);
    QVERIFY(f.tour.isPracticeStep());
    QVERIFY(!f.tour.canContinue());
    const qsizetype before = f.events.size();
    // A refused Continue must leave no trace, neither a move nor an event.
    f.tour.proceed();
    QCOMPARE(f.tour.currentStep(), 3);
    QCOMPARE(f.events.size(), before);

    // The practice's report is recorded at once, before Continue.
    f.tour.setSandboxCompleted(true);
    QVERIFY(f.tour.canContinue());
    QCOMPARE(f.eventNamesSince(before), QStringList{"feature_tutorial_practice_completed"});
    QCOMPARE(f.events.last().properties.value("entry_source").toString(), "onboarding");
    // Finishing the practice reaches the store as well as the analytics, long before the tour
    // itself ends.
    QCOMPARE(f.store->shortcutWalkthroughStage(), ShortcutWalkthroughStage::Completed);

    // Back to the shortcuts and on again: the practice stays done.
    f.tour.back();
    QCOMPARE(f.tour.currentStep(), 2);
    f.tour.proceed();
    QCOMPARE(f.tour.currentStep(), 3);
    QVERIFY(f.tour.canContinue());
    // Still one event: coming forward onto a practice that is already done doesn't report it
    // again.
    QCOMPARE(f.eventsNamed("feature_tutorial_practice_completed").size(), 1);
}

// The direction of arrival decides. Back from 4 onto 3 clears the completion, while Continue from
// 2 onto 3 keeps it, as the test above shows.
void TestFeatureTutorialFlow::comingBackOntoThePracticeAsksForItAgain()
{
    TourFixture f;
    advanceTo(f.tour, 4);
    QVERIFY(f.tour.sandboxCompleted());
    const qsizetype before = f.events.size();
    f.tour.back();
    QCOMPARE(f.tour.currentStep(), 3);
    QVERIFY(!f.tour.goingForward());
    QVERIFY(!f.tour.sandboxCompleted());
    QVERIFY(!f.tour.canContinue());
    QCOMPARE(f.events.size(), before); // Back sends nothing, and clearing records nothing
    f.tour.setSandboxCompleted(true);
    // One completion comes from `advanceTo` on its way to 4, the other from the repeat just made.
    QCOMPARE(f.eventsNamed("feature_tutorial_practice_completed").size(), 2);
}

void TestFeatureTutorialFlow::theFirstRunEndsInTheStore()
{
    TourFixture f;
    // The main shell is expected below for a store with both onboarding and the tour done, so
    // onboarding is marked here.
    f.store->setIsOnboarded(true);
    advanceTo(f.tour, 7);
    QVERIFY(!f.store->featureTutorialCompleted());
    const qsizetype before = f.events.size();
    f.tour.proceed();
    // No "feature_tutorial_step_viewed" follows, since there is no step after 7.
    QCOMPARE(f.eventNamesSince(before), (QStringList{"feature_tutorial_step_completed", "feature_tutorial_completed"}));
    // The size taken before the press is also the index of the first event it caused, here the
    // completed step; the tour's completion is the one after it.
    const QVariantMap completed = f.events.at(before).properties;
    QCOMPARE(completed.value("step"), QVariant(7));
    QCOMPARE(completed.value("step_name").toString(), "workspace");
    QCOMPARE(completed.value("mode").toString(), "onboarding");
    QCOMPARE(f.events.last().properties.value("entry_source").toString(), "onboarding");
    QVERIFY(f.store->featureTutorialCompleted());
    QVERIFY(f.store->shouldPresentMainShell());
    QVERIFY(f.tour.hasEnded());

    // A second press as the route takes the tour away sends nothing twice.
    f.tour.proceed();
    f.tour.back();
    QCOMPARE(f.events.size(), before + 2);
}

// Two ways out of a replay: Done is Continue on the last step, so it also reports that step as
// completed; Close tour is `skip` from an earlier step and reports only the close.
void TestFeatureTutorialFlow::aReplayEndsByDoneOrClose_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("byDone");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Done") << 7 << true
                          << QStringList{"feature_tutorial_step_completed", "feature_tutorial_replay_closed"};
    QTest::newRow("Close tour") << 2 << false << QStringList{"feature_tutorial_replay_closed"};
}

void TestFeatureTutorialFlow::aReplayEndsByDoneOrClose()
{
    QFETCH(int, step);
    QFETCH(bool, byDone);
    TourFixture f(true, Source::Help);
    // 1 differs from the current version, 2, so a replay that marked its version as seen would
    // show up in the check at the end.
    f.store->setFeatureTutorialVersionSeen(1);
    // Attached before the tour moves, so the single signal expected below also rules out one sent
    // on the way to `step`.
    QSignalSpy finished(&f.tour, &FeatureTutorialController::replayFinished);
    advanceTo(f.tour, step);
    const qsizetype before = f.events.size();
    byDone ? f.tour.proceed() : f.tour.skip();
    QTEST(f.eventNamesSince(before), "expected");
    const QVariantMap closed = f.events.last().properties;
    // The close reports the step the replay was left on: 7 for Done, 2 for Close tour.
    QCOMPARE(closed.value("step"), QVariant(step));
    QCOMPARE(closed.value("mode").toString(), "replay");
    QCOMPARE(closed.value("entry_source").toString(), "help");
    QCOMPARE(finished.size(), 1);
    // A replay leaves the tour's state alone.
    QVERIFY(!f.store->featureTutorialCompleted());
    QCOMPARE(f.store->featureTutorialVersionSeen(), 1);
    // A replay has a closing event of its own and must not be counted among the first runs that
    // were completed or skipped.
    QCOMPARE(f.eventsNamed("feature_tutorial_completed").size(), 0);
    QCOMPARE(f.eventsNamed("feature_tutorial_skipped").size(), 0);
}

void TestFeatureTutorialFlow::skippingTheFirstRunTellsTheStoreTheStep()
{
    TourFixture f;
    advanceTo(f.tour, 3);
    QVERIFY(!f.tour.canContinue()); // Skip is offered while Continue waits
    const qsizetype before = f.events.size();
    // Skipping isn't held back by the practice gate. It marks the tour as completed in the store
    // just as finishing does; only the event, with the step it was left on, tells the two apart.
    f.tour.skip();
    QCOMPARE(f.eventNamesSince(before), QStringList{"feature_tutorial_skipped"});
    QCOMPARE(f.events.last().properties.value("step"), QVariant(3));
    QCOMPARE(f.events.last().properties.value("entry_source").toString(), "onboarding");
    QVERIFY(f.store->featureTutorialCompleted());
    // Skipping the tour must not dismiss the quick start along with it.
    QVERIFY(!f.store->hasDismissedQuickStart());
}

// A replay does write one thing to the store: the walkthrough stage, when its practice is
// finished. The tour's own completion stays untouched.
void TestFeatureTutorialFlow::practiceCompletionIsRecordedInAReplayToo()
{
    TourFixture f(true, Source::WhatsNew);
    advanceTo(f.tour, 3);
    f.tour.setSandboxCompleted(true);
    const auto practice = f.eventsNamed("feature_tutorial_practice_completed");
    // `advanceTo` stops at 3 without finishing the practice, so the one event comes from the call
    // above.
    QCOMPARE(practice.size(), 1);
    QCOMPARE(practice.first().properties.value("entry_source").toString(), "whats_new");
    QCOMPARE(f.store->shortcutWalkthroughStage(), ShortcutWalkthroughStage::Completed);
    QVERIFY(!f.store->featureTutorialCompleted());
}

void TestFeatureTutorialFlow::anEndedTourWritesNothingMore()
{
    TourFixture f;
    advanceTo(f.tour, 3);
    f.tour.skip();
    // Read after the skip instead of assumed, so the test asks only that nothing changes from here
    // on.
    const ShortcutWalkthroughStage stage = f.store->shortcutWalkthroughStage();
    const qsizetype before = f.events.size();
    f.tour.setSandboxCompleted(true); // a practice finishing as the tour goes
    f.tour.skip();
    QCOMPARE(f.events.size(), before);
    // The late report is dropped altogether: the controller's own flag stays false too, not just
    // the event list and the store.
    QVERIFY(!f.tour.sandboxCompleted());
    QCOMPARE(f.store->shortcutWalkthroughStage(), stage);
}

void TestFeatureTutorialFlow::stepsPassedAgainAreReportedAgain()
{
    TourFixture f;
    f.tour.appear();
    f.tour.proceed();
    f.tour.back();
    f.tour.proceed();
    // Traced by call: `appear` gives the shown event and the view of step 0, the first `proceed`
    // completes 0 and views 1, `back` sends nothing, and the second `proceed` completes 0 and
    // views 1 again. Those last two are the events at indexes 4 and 5 checked below.
    QCOMPARE(f.eventNames(), (QStringList{"feature_tutorial_shown", "feature_tutorial_step_viewed",
                                          "feature_tutorial_step_completed", "feature_tutorial_step_viewed",
                                          "feature_tutorial_step_completed", "feature_tutorial_step_viewed"}));
    QCOMPARE(f.events.at(4).properties.value("step"), QVariant(0));
    QCOMPARE(f.events.at(5).properties.value("step"), QVariant(1));
}

PELLORA_TEST_GUILESS_MAIN(TestFeatureTutorialFlow)
#include "tst_featuretutorialflow.moc"
