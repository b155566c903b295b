/*
 * Gives each stored setting its fixed key text through a small inline function, so readers and
 * writers share one spelling. The text, not the function name, ties the code to data already
 * saved: a function can be renamed freely, but an altered text no longer finds the value saved
 * under the old one. Two functions with the same text would share one entry, so a new text must
 * differ from the rest.
 */
#pragma once

#include <QString>

// The user-defaults keys of the application store. Changing a stored format means a new
// key with a new version suffix, never a new meaning for an old one.
namespace AppStateKeys {

inline QString preferences() { return QStringLiteral("pellora_mac_preferences"); }
inline QString lastJobsOpened() { return QStringLiteral("pellora_mac_last_jobs_opened"); }
inline QString quickStartDismissed() { return QStringLiteral("pellora_mac_quick_start_dismissed"); }
// Separate from hasVisitedInbox: the two have their own entries, and setting one leaves the other
// as it was.
inline QString hasSeenInboxJobs() { return QStringLiteral("pellora_mac_seen_inbox_jobs"); }
inline QString hasOpenedAnyJobDetail() { return QStringLiteral("pellora_mac_opened_any_job_detail"); }
inline QString hasOpenedFirstTrackedJob() { return QStringLiteral("pellora_mac_opened_first_tracked_job"); }
inline QString hasTakenFirstJobAction() { return QStringLiteral("pellora_mac_taken_first_job_action"); }
inline QString hasCompletedFirstMinuteGuide() { return QStringLiteral("pellora_mac_completed_first_minute_guide"); }
inline QString hasDismissedShortcutTutorial() { return QStringLiteral("pellora_mac_dismissed_shortcut_tutorial"); }
inline QString hasShownShortcutWalkthroughCompletion()
{
    return QStringLiteral("pellora_mac_shown_shortcut_walkthrough_completion");
}
inline QString shortcutWalkthroughStage() { return QStringLiteral("pellora_mac_shortcut_walkthrough_stage"); }
// Completion and dismissal are independent entries, so the storage itself does not keep both from
// being set.
inline QString shortcutWalkthroughCompletedAt() { return QStringLiteral("pellora_mac_shortcut_walkthrough_completed_at"); }
inline QString shortcutWalkthroughDismissedAt() { return QStringLiteral("pellora_mac_shortcut_walkthrough_dismissed_at"); }
inline QString hasVisitedInbox() { return QStringLiteral("pellora_mac_visited_inbox"); }
inline QString hasChangedPreferencesFromSettings() { return QStringLiteral("pellora_mac_changed_preferences_from_settings"); }
inline QString hasUsedCommandPalette() { return QStringLiteral("pellora_mac_used_command_palette"); }
inline QString hasStarredCompany() { return QStringLiteral("pellora_mac_starred_company"); }
inline QString hasImportedNetworkContacts() { return QStringLiteral("pellora_mac_imported_network_contacts"); }
inline QString hasDismissedNetworkImportPrompt() { return QStringLiteral("pellora_mac_dismissed_network_import_prompt"); }
// The v2 is part of the stored text, so a value saved under another suffix is not found through
// this key.
inline QString hasSkippedOnboardingV2() { return QStringLiteral("pellora_mac_skipped_onboarding_v2"); }
inline QString featureTutorialCompleted() { return QStringLiteral("pellora_mac_feature_tutorial_completed"); }
inline QString featureTutorialVersionSeen() { return QStringLiteral("pellora_mac_feature_tutorial_version_seen"); }
// The text begins much like that of featureTutorialVersionSeen, but the entries are separate, and
// a write to one does not update the other.
inline QString featureTutorialVersionsByAccount() { return QStringLiteral("pellora_mac_feature_tutorial_versions_by_account"); }
inline QString isOnboarded() { return QStringLiteral("pellora_mac_onboarded"); }
inline QString onboardingCompletionBridgePending() { return QStringLiteral("pellora_mac_onboarding_completion_bridge_pending"); }
// Whether the onboarding that the bridge follows sent the alert choice made in its alerts step.
inline QString onboardingAlertsChosen() { return QStringLiteral("pellora_onboarding_alerts_chosen_v1"); }
inline QString onboardingSessionId() { return QStringLiteral("pellora_mac_onboarding_session_id"); }
inline QString pendingServerCompletionEnvelope() { return QStringLiteral("pellora_mac_pending_server_completion_envelope"); }
// Earlier form of the pending completion: read as a fallback, deleted by every envelope write.
inline QString pendingServerCompletionPreferences() { return QStringLiteral("pellora_mac_pending_server_completion_preferences"); }
// Stored apart from the envelope, so removing the envelope's key alone leaves this entry in place.
inline QString pendingServerCompletionBaseline() { return QStringLiteral("pellora_mac_pending_server_completion_baseline"); }
inline QString resumeIsAnalyzing() { return QStringLiteral("pellora_mac_resume_is_analyzing"); }
// The one text here that keeps the "has" of its function; hasStarredCompany, for example, is
// stored with just "starred_company" after the prefix. Take a key from its function and do not
// derive it from the name.
inline QString hasResumeUpload() { return QStringLiteral("pellora_mac_has_resume_upload"); }
// The onboarding wizard's own draft, kept in the same domain.
inline QString onboardingWizardDraft() { return QStringLiteral("pellora_mac_onboarding_wizard_draft"); }

} // namespace AppStateKeys
