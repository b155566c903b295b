#include "state/AppState.h"

#include "core/AppStateKeys.h"
#include "core/Clock.h"
#include "core/UserDefaults.h"
#include "preferences/StatusFilterTip.h"

// One-way first-run records that the quick-start card, the getting-started checklist, the
// shortcut walkthrough, tips and the network-import prompt read. Each record turns its flag
// on once and saves; none sends an analytics event.

void AppState::recordJobsTabOpened()
{
    // Only the next launch reads it: the banner of this run keeps the loaded time.
    m_userDefaults->setValue(AppStateKeys::lastJobsOpened(), double(clock().now().toMSecsSinceEpoch()) / 1000.0);
}

void AppState::dismissQuickStart()
{
    setHasDismissedQuickStart(true);
    m_userDefaults->setValue(AppStateKeys::quickStartDismissed(), true);
}

void AppState::recordInboxJobsSeen()
{
    if (m_hasSeenInboxJobs)
        return;
    setHasSeenInboxJobs(true);
    saveState();
    applyFirstMinuteGuideRule();
}

void AppState::recordJobDetailOpened()
{
    if (m_hasOpenedAnyJobDetail)
        return;
    setHasOpenedAnyJobDetail(true);
    if (m_shortcutWalkthroughStage == ShortcutWalkthroughStage::OpenFirstJob)
        setShortcutWalkthroughStage(ShortcutWalkthroughStage::UseShortcuts);
    saveState();
    applyFirstMinuteGuideRule();
}

void AppState::recordFirstTrackedJobOpened()
{
    if (m_hasOpenedFirstTrackedJob)
        return;
    setHasOpenedFirstTrackedJob(true);
    saveState();
    applyFirstMinuteGuideRule();
}

void AppState::recordFirstJobActionTaken()
{
    if (m_hasTakenFirstJobAction)
        return;
    setHasTakenFirstJobAction(true);
    setHasDismissedShortcutTutorial(true);
    StatusFilterTip::setHasPerformedJobAction(true);
    completeShortcutWalkthrough();
    saveState();
    applyFirstMinuteGuideRule();
}

void AppState::recordInboxVisited()
{
    if (m_hasVisitedInbox)
        return;
    setHasVisitedInbox(true);
    saveState();
}

void AppState::recordPreferencesChanged()
{
    if (m_hasChangedPreferencesFromSettings)
        return;
    setHasChangedPreferencesFromSettings(true);
    saveState();
}

void AppState::recordCommandPaletteUsed()
{
    if (m_hasUsedCommandPalette)
        return;
    setHasUsedCommandPalette(true);
    saveState();
}

void AppState::recordCompanyStarred()
{
    if (m_hasStarredCompany)
        return;
    setHasStarredCompany(true);
    saveState();
}

void AppState::recordNetworkContactsImported()
{
    // An import already recorded while its prompt still shows changes nothing; otherwise
    // the import re-arms the prompt.
    if (m_hasImportedNetworkContacts && !m_hasDismissedNetworkImportPrompt)
        return;
    setHasImportedNetworkContacts(true);
    setHasDismissedNetworkImportPrompt(false);
    saveState();
}

void AppState::reconcileNetworkContactsImportStatus(bool hasConnections)
{
    if (hasConnections) {
        recordNetworkContactsImported();
        return;
    }
    if (!m_hasImportedNetworkContacts)
        return;
    setHasImportedNetworkContacts(false);
    saveState();
}

void AppState::dismissNetworkImportPrompt()
{
    if (m_hasDismissedNetworkImportPrompt)
        return;
    setHasDismissedNetworkImportPrompt(true);
    saveState();
}

void AppState::skipOnboardingV2()
{
    setHasSkippedOnboardingV2(true);
    setIsOnboardingPanelForceShown(false);
    saveState();
}

// The first-minute guide is complete once the inbox jobs were seen, a job detail was
// opened and a first job action was taken, in any order; completing it also dismisses the
// quick-start card.
void AppState::applyFirstMinuteGuideRule()
{
    if (m_hasSeenInboxJobs && m_hasOpenedAnyJobDetail) {
        setHasCompletedFirstMinuteGuide(m_hasTakenFirstJobAction);
        if (m_hasTakenFirstJobAction)
            setHasDismissedQuickStart(true);
    } else {
        setHasCompletedFirstMinuteGuide(false);
    }
    saveState();
}
