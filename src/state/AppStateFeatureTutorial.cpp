/*
 * Each action here updates persisted tutorial state through setters, calls saveState, and in the
 * tour and bridge cases then sends an analytics event, so the state is saved before the event goes
 * out. Leaving the bridge by browsing, finishing the tour and skipping it all record the current
 * tutorial version before the completed flag. The walkthrough moves through a stage value, with
 * timestamps that keep the first dismissal or completion until a restart clears them.
 */
#include "state/AppState.h"

#include "analytics/AnalyticsService.h"
#include "core/Clock.h"

// The feature tour, the keyboard-shortcut walkthrough and the two exits of the onboarding
// completion bridge.

namespace {

// Takes extra by value, so the caller's map is untouched. The version is inserted last and
// replaces a tutorial_version key already in extra; entry_source is left out when no source is
// given.
QVariantMap tourProperties(std::optional<FeatureTutorialEntrySource> entrySource, QVariantMap extra = {})
{
    extra.insert(QStringLiteral("tutorial_version"), AppState::currentFeatureTutorialVersion);
    if (entrySource)
        extra.insert(QStringLiteral("entry_source"), FeatureTutorialEntrySources::rawValue(*entrySource));
    return extra;
}

} // namespace

// --- completion bridge ---

void AppState::startBrowsingAfterOnboardingBridge()
{
    setHasPendingOnboardingCompletionBridge(false);
    // The version first (see completeFeatureTutorial).
    setFeatureTutorialVersionSeen(currentFeatureTutorialVersion);
    setFeatureTutorialCompleted(true);
    setHasEnteredMainShellFromPushNavigation(false);
    saveState();
    trackOnboardingEvent(QStringLiteral("onboarding_completion_bridge_start_browsing"), std::nullopt);
}

void AppState::startFeatureTutorialAfterOnboardingBridge()
{
    setHasPendingOnboardingCompletionBridge(false);
    // Clearing the flag marks the tour as still to be done. The seen version is not written here;
    // completeFeatureTutorial or skipFeatureTutorial records it when the tour ends.
    setFeatureTutorialCompleted(false);
    setHasEnteredMainShellFromPushNavigation(false);
    saveState();
    trackOnboardingEvent(QStringLiteral("onboarding_completion_bridge_tour_started"), std::nullopt);
}

// --- tour ---

void AppState::acknowledgeFeatureTutorialV2Invitation(bool startingTour)
{
    setFeatureTutorialVersionSeen(currentFeatureTutorialVersion);
    saveState();
    AnalyticsService::shared().track(QStringLiteral("feature_tutorial_invitation_dismissed"),
                                     tourProperties(std::nullopt, {{QStringLiteral("started_tour"), startingTour}}));
}

void AppState::completeFeatureTutorialPractice(FeatureTutorialEntrySource entrySource)
{
    // This call already saves, so no further saveState is needed before the event.
    completeShortcutWalkthrough();
    AnalyticsService::shared().track(QStringLiteral("feature_tutorial_practice_completed"), tourProperties(entrySource));
}

void AppState::completeFeatureTutorial(FeatureTutorialEntrySource entrySource)
{
    setHasPendingOnboardingCompletionBridge(false);
    // The version first: the main window that completion brings up must not find a tour
    // completed at an older version and invite the user to the one just finished.
    setFeatureTutorialVersionSeen(currentFeatureTutorialVersion);
    setFeatureTutorialCompleted(true);
    setHasEnteredMainShellFromPushNavigation(false);
    setHasDismissedQuickStart(true);
    setHasDismissedShortcutTutorial(true);
    // A dismissal time set earlier is kept, so finishing the tour does not overwrite it.
    if (!m_shortcutWalkthroughDismissedAt)
        setShortcutWalkthroughDismissedAt(clock().now());
    // Runs after the flags and the dismissal time are set and before the save, so any state it
    // changes is stored too.
    reconcileShortcutWalkthroughState();
    saveState();
    AnalyticsService::shared().track(QStringLiteral("feature_tutorial_completed"), tourProperties(entrySource));
}

void AppState::skipFeatureTutorial(int atStep, FeatureTutorialEntrySource entrySource)
{
    // The quick-start card and the walkthrough stay as they are.
    setHasPendingOnboardingCompletionBridge(false);
    // The version first (see completeFeatureTutorial).
    setFeatureTutorialVersionSeen(currentFeatureTutorialVersion);
    setFeatureTutorialCompleted(true);
    setHasEnteredMainShellFromPushNavigation(false);
    saveState();
    AnalyticsService::shared().track(QStringLiteral("feature_tutorial_skipped"),
                                     tourProperties(entrySource, {{QStringLiteral("step"), atStep}}));
}

// --- shortcut walkthrough ---

void AppState::dismissShortcutTutorial()
{
    // A repeated dismissal returns before any setter or save.
    if (m_shortcutWalkthroughStage == ShortcutWalkthroughStage::Dismissed)
        return;
    setHasDismissedShortcutTutorial(true);
    setShortcutWalkthroughStage(ShortcutWalkthroughStage::Dismissed);
    if (!m_shortcutWalkthroughDismissedAt)
        setShortcutWalkthroughDismissedAt(clock().now());
    saveState();
}

void AppState::markShortcutWalkthroughCompletionShown()
{
    // Saves once per walkthrough run; restartShortcutWalkthrough clears the flag, so completion
    // can be shown again.
    if (m_hasShownShortcutWalkthroughCompletion)
        return;
    setHasShownShortcutWalkthroughCompletion(true);
    saveState();
}

void AppState::completeShortcutWalkthrough()
{
    setShortcutWalkthroughStage(ShortcutWalkthroughStage::Completed);
    setHasDismissedShortcutTutorial(true);
    // Practice and the first job action both end up here, so a second call keeps the first
    // completion time.
    if (!m_shortcutWalkthroughCompletedAt)
        setShortcutWalkthroughCompletedAt(clock().now());
    saveState();
}

void AppState::restartShortcutWalkthrough()
{
    setHasDismissedShortcutTutorial(false);
    setHasShownShortcutWalkthroughCompletion(false);
    setShortcutWalkthroughCompletedAt(std::nullopt);
    setShortcutWalkthroughDismissedAt(std::nullopt);
    // Once a job detail has been opened, recordJobDetailOpened returns early and could no longer
    // move the stage past OpenFirstJob, so the restart begins at UseShortcuts.
    setShortcutWalkthroughStage(m_hasOpenedAnyJobDetail ? ShortcutWalkthroughStage::UseShortcuts
                                                        : ShortcutWalkthroughStage::OpenFirstJob);
    saveState();
}
