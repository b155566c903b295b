/*
 * Checks how the app's store moves through the feature tour, the bridge that follows onboarding,
 * and the shortcut walkthrough. A test brings a fresh store into a starting state, makes one
 * transition, then compares the store's getters, the persisted defaults and the analytics event it
 * sent. Time comes from a manual clock that moves only when a test advances it, so stamps can be
 * compared exactly. The tour's version number decides whether the new tour is offered, while the
 * walkthrough keeps its own stage and its own dismissal and completion times.
 */
#include "harness/TestRegistry.h"
#include "onboarding/OnboardingFixture.h"

#include "core/UserDefaults.h"

#include <QSignalSpy>

using namespace std::chrono_literals;


namespace {

using Source = FeatureTutorialEntrySource;

} // namespace

// Qt Test runs initTestCase first, and calls a slot once for each row of the slot with the same
// name plus _data.
class TestFeatureTour : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void entrySourceNames_data();
    void entrySourceNames();
    void startBrowsingLeavesTheBridgeForTheMainWindow();
    void takingTheTourLeavesTheVersionAlone();
    void skippingKeepsQuickStartAndWalkthrough();
    void completingDismissesQuickStartAndWalkthrough_data();
    void completingDismissesQuickStartAndWalkthrough();
    void invitationAnswerStopsFurtherInvitations_data();
    void invitationAnswerStopsFurtherInvitations();
    void aFirstTourEndedIsNeverOfferedAgainOnTheWay_data();
    void aFirstTourEndedIsNeverOfferedAgainOnTheWay();
    void practiceCompletesTheWalkthrough();
    void dismissingTwiceKeepsTheFirstTimeAndSavesOnce();
    void completingAfterDismissalKeepsTheDismissalTime();
    void completionShownIsRecordedOnce();
    void restartStartsFromTheFirstUnmetStage_data();
    void restartStartsFromTheFirstUnmetStage();
    void walkthroughSurvivesARestart();
};

void TestFeatureTour::initTestCase()
{
    // Replaces the process-wide defaults with an in-memory domain, so code reaching for the
    // standard one does not touch stored settings. The fixtures' stores use separate domains of
    // their own.
    UserDefaults::setStandard(UserDefaults::inMemory(this));
}

void TestFeatureTour::entrySourceNames_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<std::optional<Source>>("source");
    QTest::newRow("onboarding") << "onboarding" << std::optional(Source::Onboarding);
    QTest::newRow("whats_new") << "whats_new" << std::optional(Source::WhatsNew);
    QTest::newRow("help") << "help" << std::optional(Source::Help);
    QTest::newRow("settings") << "settings" << std::optional(Source::Settings);
    // The persisted and reported spelling is "whats_new"; the enumerator's spelling must not be
    // accepted as a second form.
    QTest::newRow("the case name is no source") << "whatsNew" << std::optional<Source>();
    QTest::newRow("names are matched exactly") << "Help" << std::optional<Source>();
    QTest::newRow("empty") << "" << std::optional<Source>();
}

void TestFeatureTour::entrySourceNames()
{
    QFETCH(QString, raw);
    QFETCH(std::optional<Source>, source);
    QCOMPARE(FeatureTutorialEntrySources::fromRawValue(raw), source);
    // Only rows with a source can be turned back into text; for those, both directions must agree.
    if (source)
        QCOMPARE(FeatureTutorialEntrySources::rawValue(*source), raw);
}

void TestFeatureTour::startBrowsingLeavesTheBridgeForTheMainWindow()
{
    OnboardingFixture f;
    // Finishing onboarding is what puts the store on the bridge, the state that the call under
    // test leaves.
    f.store->completeOnboardingAfterVoice(wizardPreferences());
    // Set beforehand so that the reset checked below is a real change and not the starting value.
    f.store->setHasEnteredMainShellFromPushNavigation(true);

    f.store->startBrowsingAfterOnboardingBridge();
    QVERIFY(!f.store->hasPendingOnboardingCompletionBridge());
    QVERIFY(f.store->featureTutorialCompleted());
    // Browsing counts as having seen version 2, so the main window does not invite the user to a
    // tour just declined.
    QCOMPARE(f.store->featureTutorialVersionSeen(), 2);
    QVERIFY(!f.store->hasEnteredMainShellFromPushNavigation());
    QVERIFY(f.store->shouldPresentMainShell());
    QVERIFY(!f.store->shouldOfferFeatureTutorialV2());
    // The defaults are checked as well as the getters, because a store made on the next start
    // reads its state from there.
    QVERIFY(!f.defaults->boolValue(AppStateKeys::onboardingCompletionBridgePending()));
    QVERIFY(f.defaults->boolValue(AppStateKeys::featureTutorialCompleted()));

    const QVariantMap event = f.lastEvent("onboarding_completion_bridge_start_browsing");
    QCOMPARE(event.value("onboarding_session_id").toString(), f.store->onboardingSessionId());
    QVERIFY(event.contains("total_steps"));
    // No tour page was reached from the bridge, so the event gives the number of steps but no
    // current step.
    QVERIFY(!event.contains("step"));
}

void TestFeatureTour::takingTheTourLeavesTheVersionAlone()
{
    OnboardingFixture f;
    f.store->completeOnboardingAfterVoice(wizardPreferences());
    // Version 1 and a completed flag are planted first. Starting the tour must clear the flag but
    // keep the 1; a fresh store's 0 and false would not show the difference.
    f.store->setFeatureTutorialVersionSeen(1);
    f.store->setFeatureTutorialCompleted(true);

    f.store->startFeatureTutorialAfterOnboardingBridge();
    QVERIFY(!f.store->hasPendingOnboardingCompletionBridge());
    QVERIFY(!f.store->featureTutorialCompleted());
    QCOMPARE(f.store->featureTutorialVersionSeen(), 1);
    QVERIFY(!f.store->shouldPresentMainShell()); // the root shows the tour
    // The key is removed, not stored as false.
    QVERIFY(!f.defaults->contains(AppStateKeys::featureTutorialCompleted()));
    QCOMPARE(f.events("onboarding_completion_bridge_tour_started").size(), 1);
}

void TestFeatureTour::skippingKeepsQuickStartAndWalkthrough()
{
    OnboardingFixture f;
    // Opening a job detail moves the walkthrough to UseShortcuts, so the stage check below shows
    // that skipping left real progress alone.
    f.store->recordJobDetailOpened();
    f.store->skipFeatureTutorial(3, Source::Onboarding);
    QVERIFY(f.store->featureTutorialCompleted());
    QCOMPARE(f.store->featureTutorialVersionSeen(), 2);
    // This is where skipping and completing part: both record version 2 and the completed flag,
    // but only completing dismisses the quick start and the walkthrough.
    QVERIFY(!f.store->hasDismissedQuickStart());
    QVERIFY(!f.store->hasDismissedShortcutTutorial());
    QCOMPARE(f.store->shortcutWalkthroughStage(), ShortcutWalkthroughStage::UseShortcuts);
    const QVariantMap event = f.lastEvent("feature_tutorial_skipped");
    QCOMPARE(event.value("step").toInt(), 3);
    QCOMPARE(event.value("tutorial_version").toInt(), 2);
    QCOMPARE(event.value("entry_source").toString(), "onboarding");
}

void TestFeatureTour::completingDismissesQuickStartAndWalkthrough_data()
{
    QTest::addColumn<bool>("tookJobAction");
    QTest::addColumn<ShortcutWalkthroughStage>("stage");
    // Finishing the tour ends the walkthrough either way; whether a job action was taken decides
    // if it ends as Dismissed or as Completed.
    QTest::newRow("no job action yet") << false << ShortcutWalkthroughStage::Dismissed;
    QTest::newRow("after a first job action") << true << ShortcutWalkthroughStage::Completed;
}

void TestFeatureTour::completingDismissesQuickStartAndWalkthrough()
{
    QFETCH(bool, tookJobAction);
    QFETCH(ShortcutWalkthroughStage, stage);
    OnboardingFixture f;
    f.store->completeOnboardingAfterVoice(wizardPreferences());
    if (tookJobAction)
        f.store->recordFirstJobActionTaken();
    // Moves time away from the fixture's start, so the dismissal time below can only match if it
    // was stamped by the completion itself.
    f.clock.advance(30s);

    f.store->completeFeatureTutorial(Source::Help);
    QVERIFY(!f.store->hasPendingOnboardingCompletionBridge());
    QVERIFY(f.store->featureTutorialCompleted());
    QCOMPARE(f.store->featureTutorialVersionSeen(), 2);
    QVERIFY(f.store->hasDismissedQuickStart());
    // Holds for the Completed row too: the dismissed flag and the stage are separate, and a
    // completed walkthrough also gets a dismissal time here.
    QVERIFY(f.store->hasDismissedShortcutTutorial());
    QCOMPARE(f.store->shortcutWalkthroughStage(), stage);
    QCOMPARE(f.store->shortcutWalkthroughDismissedAt(), std::optional(f.clock.now()));
    // The stage is persisted as its raw string, the form a later store reads it back from.
    QCOMPARE(f.defaults->stringValue(AppStateKeys::shortcutWalkthroughStage()),
             ShortcutWalkthroughStages::rawValue(stage));
    const QVariantMap event = f.lastEvent("feature_tutorial_completed");
    QCOMPARE(event.value("entry_source").toString(), "help");
    QCOMPARE(event.value("tutorial_version").toInt(), 2);
}

void TestFeatureTour::invitationAnswerStopsFurtherInvitations_data()
{
    QTest::addColumn<bool>("startingTour");
    QTest::newRow("dismissed") << false;
    QTest::newRow("tour started") << true;
}

void TestFeatureTour::invitationAnswerStopsFurtherInvitations()
{
    QFETCH(bool, startingTour);
    OnboardingFixture f;
    // Together these three make a user who is due an invitation: onboarded, first tour finished,
    // and last seen version 1, below the current 2.
    f.store->setIsOnboarded(true);
    f.store->setFeatureTutorialCompleted(true);
    f.store->setFeatureTutorialVersionSeen(1);
    QVERIFY(f.store->shouldOfferFeatureTutorialV2());

    f.store->acknowledgeFeatureTutorialV2Invitation(startingTour);
    QVERIFY(!f.store->shouldOfferFeatureTutorialV2());
    // Version 2 is recorded for both answers, so starting the tour and then leaving it early does
    // not bring the invitation back.
    QCOMPARE(f.defaults->integerValue(AppStateKeys::featureTutorialVersionSeen()), 2);
    // Both answers send this same event; started_tour is what tells them apart.
    const QVariantMap event = f.lastEvent("feature_tutorial_invitation_dismissed");
    QCOMPARE(event.value("started_tour").toBool(), startingTour);
    QCOMPARE(event.value("tutorial_version").toInt(), 2);
}

void TestFeatureTour::aFirstTourEndedIsNeverOfferedAgainOnTheWay_data()
{
    // How the first tour ends: completed, skipped, or browsing chosen on the bridge instead.
    QTest::addColumn<QString>("end");
    QTest::newRow("completed") << "complete";
    QTest::newRow("skipped") << "skip";
    QTest::newRow("browsing chosen on the bridge") << "browse";
}

// The main window comes up as soon as the first tour is recorded as ended, and asks then
// whether to invite the user to the new tour: at no step of the change may the store say
// yes to a user who has just seen it.
void TestFeatureTour::aFirstTourEndedIsNeverOfferedAgainOnTheWay()
{
    QFETCH(QString, end);
    OnboardingFixture f;
    f.store->completeOnboardingAfterVoice(wizardPreferences());
    // Starts from a user who has never seen a tour: not completed and version 0.
    QVERIFY(!f.store->featureTutorialCompleted());
    QCOMPARE(f.store->featureTutorialVersionSeen(), 0);
    QStringList offeredWhen;
    // Notes which change was being announced when the store offered the tour, so a failure names
    // the step.
    const auto check = [&](const char *change) {
        if (f.store->shouldOfferFeatureTutorialV2())
            offeredWhen.append(QString::fromLatin1(change));
    };
    // These handlers run inside the emit, on the same thread, and so see the store halfway through
    // its change. If the completed flag were announced while the version still read below 2, an
    // offer could appear for that moment; a check made after the call would miss it.
    connect(f.store.get(), &AppState::featureTutorialCompletedChanged, this, [&] { check("completed"); });
    connect(f.store.get(), &AppState::featureTutorialVersionSeenChanged, this, [&] { check("version seen"); });
    connect(f.store.get(), &AppState::derivedFlagsChanged, this, [&] { check("main shell"); });

    if (end == u"complete")
        f.store->completeFeatureTutorial(Source::Onboarding);
    else if (end == u"skip")
        f.store->skipFeatureTutorial(3, Source::Onboarding);
    else
        f.store->startBrowsingAfterOnboardingBridge();
    // Proves that the tour did end and the main window is due, so an empty list below does not
    // merely mean that nothing happened.
    QVERIFY(f.store->shouldPresentMainShell());
    QCOMPARE(offeredWhen, QStringList());
}

void TestFeatureTour::practiceCompletesTheWalkthrough()
{
    OnboardingFixture f;
    // Dismissed first, to show that practising still completes a walkthrough the user had put
    // away.
    f.store->dismissShortcutTutorial();
    f.store->completeFeatureTutorialPractice(Source::WhatsNew);
    QCOMPARE(f.store->shortcutWalkthroughStage(), ShortcutWalkthroughStage::Completed);
    // The clock has not moved since the fixture was made, so now() is the moment of completion.
    QCOMPARE(f.store->shortcutWalkthroughCompletedAt(), std::optional(f.clock.now()));
    QCOMPARE(f.lastEvent("feature_tutorial_practice_completed").value("entry_source").toString(), "whats_new");
}

void TestFeatureTour::dismissingTwiceKeepsTheFirstTimeAndSavesOnce()
{
    OnboardingFixture f;
    // Counts writes to the defaults, which shows a needless save even when the stored value would
    // stay the same.
    QSignalSpy writes(f.defaults.get(), &UserDefaults::valueChanged);
    f.store->dismissShortcutTutorial();
    const QDateTime first = f.clock.now();
    // The first dismissal must write something; otherwise the zero below could come from a spy
    // that sees nothing.
    QVERIFY(writes.count() > 0);
    writes.clear();
    // With the clock a minute on, a second stamp would differ from the first and be noticed.
    f.clock.advance(1min);
    f.store->dismissShortcutTutorial();
    QCOMPARE(writes.count(), 0);
    QCOMPARE(f.store->shortcutWalkthroughDismissedAt(), std::optional(first));
    QCOMPARE(f.store->shortcutWalkthroughStage(), ShortcutWalkthroughStage::Dismissed);
}

void TestFeatureTour::completingAfterDismissalKeepsTheDismissalTime()
{
    OnboardingFixture f;
    f.store->dismissShortcutTutorial();
    const QDateTime dismissedAt = f.clock.now();
    // Dismissal falls at minute 0, completion at minute 5 and the second dismissal at minute 10,
    // so each stamp can be told from the others.
    f.clock.advance(5min);
    f.store->completeShortcutWalkthrough();
    QCOMPARE(f.store->shortcutWalkthroughStage(), ShortcutWalkthroughStage::Completed);
    QCOMPARE(f.store->shortcutWalkthroughDismissedAt(), std::optional(dismissedAt));
    QCOMPARE(f.store->shortcutWalkthroughCompletedAt(), std::optional(f.clock.now()));

    // A completed walkthrough can still be dismissed; both times stay as first stamped.
    f.clock.advance(5min);
    f.store->dismissShortcutTutorial();
    // The stage follows the latest action and goes from Completed back to Dismissed, while the
    // dismissal time stays at minute 0.
    QCOMPARE(f.store->shortcutWalkthroughStage(), ShortcutWalkthroughStage::Dismissed);
    QCOMPARE(f.store->shortcutWalkthroughDismissedAt(), std::optional(dismissedAt));
}

void TestFeatureTour::completionShownIsRecordedOnce()
{
    OnboardingFixture f;
    f.store->markShortcutWalkthroughCompletionShown();
    QVERIFY(f.store->hasShownShortcutWalkthroughCompletion());
    // The spy is attached after the first call, so it counts just the repeated one, which must
    // save nothing.
    QSignalSpy writes(f.defaults.get(), &UserDefaults::valueChanged);
    f.store->markShortcutWalkthroughCompletionShown();
    QCOMPARE(writes.count(), 0);
}

void TestFeatureTour::restartStartsFromTheFirstUnmetStage_data()
{
    QTest::addColumn<bool>("openedJobDetail");
    QTest::addColumn<ShortcutWalkthroughStage>("stage");
    // The opened job detail outlives a restart: that stage is already met, so the walkthrough
    // resumes at the next one.
    QTest::newRow("a job detail was opened") << true << ShortcutWalkthroughStage::UseShortcuts;
    QTest::newRow("no job detail yet") << false << ShortcutWalkthroughStage::OpenFirstJob;
}

void TestFeatureTour::restartStartsFromTheFirstUnmetStage()
{
    QFETCH(bool, openedJobDetail);
    QFETCH(ShortcutWalkthroughStage, stage);
    OnboardingFixture f;
    if (openedJobDetail)
        f.store->recordJobDetailOpened();
    // These three calls fill in what a restart has to clear: the completion time, the
    // completion-shown flag, the dismissed flag and the dismissal time.
    f.store->completeShortcutWalkthrough();
    f.store->markShortcutWalkthroughCompletionShown();
    f.store->dismissShortcutTutorial();

    f.store->restartShortcutWalkthrough();
    QCOMPARE(f.store->shortcutWalkthroughStage(), stage);
    QVERIFY(!f.store->hasDismissedShortcutTutorial());
    QVERIFY(!f.store->hasShownShortcutWalkthroughCompletion());
    QCOMPARE(f.store->shortcutWalkthroughCompletedAt(), std::nullopt);
    QCOMPARE(f.store->shortcutWalkthroughDismissedAt(), std::nullopt);
    // The stored times must go as well as those in memory, or a store made later could load the
    // old ones again.
    QVERIFY(!f.defaults->contains(AppStateKeys::shortcutWalkthroughCompletedAt()));
    QVERIFY(!f.defaults->contains(AppStateKeys::shortcutWalkthroughDismissedAt()));
}

void TestFeatureTour::walkthroughSurvivesARestart()
{
    OnboardingFixture f;
    f.store->recordJobDetailOpened();
    f.store->dismissShortcutTutorial();
    // A second store on the same defaults stands in for the next app start; the first one is still
    // alive but shares no walkthrough state with it except through them.
    auto next = f.makeStore();
    QCOMPARE(next->shortcutWalkthroughStage(), ShortcutWalkthroughStage::Dismissed);
    // The clock was not advanced, so now() is still the dismissal time, and it must come back from
    // storage unchanged.
    QCOMPARE(next->shortcutWalkthroughDismissedAt(), std::optional(f.clock.now()));
}

PELLORA_TEST_GUILESS_MAIN(TestFeatureTour)
#include "tst_featuretour.moc"
