#pragma once

#include "state/BackendSync.h"
#include "onboarding/ChatOnboardingRecording.h"
#include "state/DiscoveryPreferenceSync.h"
#include "onboarding/FeatureTutorialEntrySource.h"
#include "onboarding/OnboardingAnalyticsFlow.h"
#include "onboarding/OnboardingCompletionAttemptTelemetry.h"
#include "onboarding/OnboardingCompletionUploadTelemetry.h"
#include "onboarding/OnboardingStep.h"
#include "state/PendingNavigation.h"
#include "onboarding/PendingServerCompletionEnvelope.h"
#include "onboarding/ShortcutWalkthroughStage.h"
#include "companies/Company.h"
#include "companies/CompanyListItem.h"
#include "onboarding/OnboardingWizardDraftStore.h"
#include "jobs/JobPosting.h"
#include "preferences/JobPreferences.h"
#include "preferences/PreferenceUploadResult.h"
#include "net/APIError.h"
#include "net/MaintenanceNotice.h"
#include "core/Cancellation.h"
#include "core/PropertySetter.h"
#include "core/Result.h"
#include "core/TaskHandle.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QUuid>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class APIClient;
class Clock;
class UserDefaults;
struct PelloraUser;
struct PelloraUserPreferences;

// A field of the store that observers can watch: the getter, a setter that stores the
// value and notifies only when it differs from the old one, and an in-place change that
// always notifies once. No setter saves, posts a notification or sends analytics.
#define PELLORA_STORE_FIELD(Type, name, Name)                                                                          \
    const Type &name() const { return m_##name; }                                                                     \
    void set##Name(const Type &value)                                                                                  \
    {                                                                                                                  \
        assertOwningThread();                                                                                          \
        assignProperty(m_##name, value, this, &AppState::name##Changed);                                               \
    }                                                                                                                  \
    template<typename F>                                                                                               \
    void modify##Name(F &&change)                                                                                      \
    {                                                                                                                  \
        assertOwningThread();                                                                                          \
        std::forward<F>(change)(m_##name);                                                                             \
        emit name##Changed();                                                                                          \
    }

// The application store: the state every screen must agree on (saved discovery
// preferences, first-run and getting-started progress, onboarding and tour state, server
// feature gates, the staged navigation request, the maintenance notice). One shared
// instance, created on first use; tests build their own on an in-memory defaults store.
//
// It lives on the main thread and its fields change only there. Saved fields are written
// to user defaults by saveState(), which the operations that change them call; loading
// happens once, in the constructor, with the migrations and fallbacks of older formats.
class AppState : public QObject, public ChatOnboardingRecording
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(bool hasEnteredMainShellFromPushNavigation READ hasEnteredMainShellFromPushNavigation NOTIFY hasEnteredMainShellFromPushNavigationChanged FINAL)
    Q_PROPERTY(bool hasDismissedQuickStart READ hasDismissedQuickStart NOTIFY hasDismissedQuickStartChanged FINAL)
    Q_PROPERTY(bool hasSeenInboxJobs READ hasSeenInboxJobs NOTIFY hasSeenInboxJobsChanged FINAL)
    Q_PROPERTY(bool hasOpenedAnyJobDetail READ hasOpenedAnyJobDetail NOTIFY hasOpenedAnyJobDetailChanged FINAL)
    Q_PROPERTY(bool hasOpenedFirstTrackedJob READ hasOpenedFirstTrackedJob NOTIFY hasOpenedFirstTrackedJobChanged FINAL)
    Q_PROPERTY(bool hasTakenFirstJobAction READ hasTakenFirstJobAction NOTIFY hasTakenFirstJobActionChanged FINAL)
    Q_PROPERTY(bool hasCompletedFirstMinuteGuide READ hasCompletedFirstMinuteGuide NOTIFY hasCompletedFirstMinuteGuideChanged FINAL)
    Q_PROPERTY(bool hasDismissedShortcutTutorial READ hasDismissedShortcutTutorial NOTIFY hasDismissedShortcutTutorialChanged FINAL)
    Q_PROPERTY(bool hasShownShortcutWalkthroughCompletion READ hasShownShortcutWalkthroughCompletion NOTIFY hasShownShortcutWalkthroughCompletionChanged FINAL)
    Q_PROPERTY(bool hasVisitedInbox READ hasVisitedInbox NOTIFY hasVisitedInboxChanged FINAL)
    Q_PROPERTY(bool hasChangedPreferencesFromSettings READ hasChangedPreferencesFromSettings NOTIFY hasChangedPreferencesFromSettingsChanged FINAL)
    Q_PROPERTY(bool hasUsedCommandPalette READ hasUsedCommandPalette NOTIFY hasUsedCommandPaletteChanged FINAL)
    Q_PROPERTY(bool hasStarredCompany READ hasStarredCompany NOTIFY hasStarredCompanyChanged FINAL)
    Q_PROPERTY(bool hasImportedNetworkContacts READ hasImportedNetworkContacts NOTIFY hasImportedNetworkContactsChanged FINAL)
    Q_PROPERTY(bool hasDismissedNetworkImportPrompt READ hasDismissedNetworkImportPrompt NOTIFY hasDismissedNetworkImportPromptChanged FINAL)
    Q_PROPERTY(bool hasSkippedOnboardingV2 READ hasSkippedOnboardingV2 NOTIFY hasSkippedOnboardingV2Changed FINAL)
    Q_PROPERTY(bool isOnboardingPanelForceShown READ isOnboardingPanelForceShown NOTIFY isOnboardingPanelForceShownChanged FINAL)
    Q_PROPERTY(bool featureTutorialCompleted READ featureTutorialCompleted NOTIFY featureTutorialCompletedChanged FINAL)
    Q_PROPERTY(int featureTutorialVersionSeen READ featureTutorialVersionSeen NOTIFY featureTutorialVersionSeenChanged FINAL)
    Q_PROPERTY(bool voiceV3Enabled READ voiceV3Enabled NOTIFY voiceV3EnabledChanged FINAL)
    Q_PROPERTY(bool voiceJobAssistantEnabled READ voiceJobAssistantEnabled NOTIFY voiceJobAssistantEnabledChanged FINAL)
    Q_PROPERTY(bool featureFlagsLoaded READ featureFlagsLoaded NOTIFY featureFlagsLoadedChanged FINAL)
    Q_PROPERTY(int accountSyncRevision READ accountSyncRevision NOTIFY accountSyncRevisionChanged FINAL)
    Q_PROPERTY(bool candidateExperienceFilterAvailable READ candidateExperienceFilterAvailable NOTIFY candidateExperienceFilterAvailableChanged FINAL)
    Q_PROPERTY(bool hasPendingOnboardingCompletionBridge READ hasPendingOnboardingCompletionBridge NOTIFY hasPendingOnboardingCompletionBridgeChanged FINAL)
    Q_PROPERTY(bool hasChosenOnboardingAlerts READ hasChosenOnboardingAlerts NOTIFY hasChosenOnboardingAlertsChanged FINAL)
    Q_PROPERTY(QString onboardingSessionId READ onboardingSessionId NOTIFY onboardingSessionIdChanged FINAL)
    Q_PROPERTY(bool resumeIsAnalyzing READ resumeIsAnalyzing NOTIFY resumeIsAnalyzingChanged FINAL)
    Q_PROPERTY(bool hasResumeUpload READ hasResumeUpload NOTIFY hasResumeUploadChanged FINAL)
    Q_PROPERTY(QStringList onboardingDreamCompanyNames READ onboardingDreamCompanyNames NOTIFY onboardingDreamCompanyNamesChanged FINAL)
    Q_PROPERTY(bool onboardingPreviewFavoriteJobsFailed READ onboardingPreviewFavoriteJobsFailed NOTIFY onboardingPreviewFavoriteJobsFailedChanged FINAL)
    Q_PROPERTY(bool shouldPresentMainShell READ shouldPresentMainShell NOTIFY derivedFlagsChanged FINAL)
    Q_PROPERTY(bool hasPendingServerCompletion READ hasPendingServerCompletion NOTIFY derivedFlagsChanged FINAL)
    Q_PROPERTY(bool hasUnverifiedPendingCompletionOwner READ hasUnverifiedPendingCompletionOwner NOTIFY derivedFlagsChanged FINAL)
    Q_PROPERTY(bool hasCompletedOnboardingV2 READ hasCompletedOnboardingV2 NOTIFY derivedFlagsChanged FINAL)
    Q_PROPERTY(bool shouldOfferFeatureTutorialV2 READ shouldOfferFeatureTutorialV2 NOTIFY derivedFlagsChanged FINAL)
    Q_PROPERTY(bool shouldShowOnboardingPanel READ shouldShowOnboardingPanel NOTIFY derivedFlagsChanged FINAL)
    // Unknown reads as undefined in QML.
    Q_PROPERTY(QVariant onboarded READ onboardedValue NOTIFY isOnboardedChanged FINAL)
    Q_PROPERTY(bool isUnderMaintenance READ isUnderMaintenance NOTIFY maintenanceNoticeChanged FINAL)

public:
    // Uploads an onboarding completion: the preferences and the onboarding session id. The
    // token is cancelled when the attempt is abandoned (its time limit, a cancelled wizard);
    // the request is then aborted.
    using PreferencesUploader = std::function<QCoro::Task<Result<PreferenceUploadResult, APIError>>(
        JobPreferences, std::optional<QString>, CancellationToken)>;

    // The store's outside effects, fixed at construction so that tests can replace them.
    struct Dependencies
    {
        // None: UserDefaults::standard().
        UserDefaults *userDefaults = nullptr;
        // Sign-out's clearing of the company view recency. None: nothing to clear (the
        // shared store clears the shared history).
        std::function<void()> companyRecencyClearer;
        // Whether a session is signed in. None: the shared REST client's answer.
        std::function<bool()> completionAuthValidator;
        // Time limit of one onboarding completion upload attempt.
        std::chrono::nanoseconds completionAttemptTimeout = std::chrono::seconds(8);
        // None: the REST client's onboarding upload.
        PreferencesUploader preferencesUploader;
        // Re-reads the account after a completion conflict: true when the server holds the
        // completed onboarding. None: a backend sync that requires the completion.
        std::function<QCoro::Task<bool>()> pendingCompletionSnapshotRevalidator;
        // The REST client behind the default uploaders, user fetch and session check.
        // None: APIClient::shared().
        APIClient *apiClient = nullptr;
        // Debounces, retry waits, the walkthrough records and the maintenance clear time.
        // None: Clock::shared().
        Clock *clock = nullptr;
        // Saves the discovery preferences revision-checked. None: the REST client's save.
        DiscoveryPreferenceSync::Uploader discoveryPreferencesUploader;
        // Waits between preference retries. None: a sleep on the clock.
        DiscoveryPreferenceSync::RetrySleeper discoveryPreferenceRetrySleeper;
        // Fetches the signed-in account. None: the REST client's, and only while signed in.
        BackendSync::CurrentUserFetcher currentUserFetcher;
    };

    explicit AppState(Dependencies dependencies, QObject *parent = nullptr);
    ~AppState() override;

    static AppState &shared();
    static AppState *create(class QQmlEngine *, class QJSEngine *);

    PELLORA_STORE_FIELD(JobPreferences, preferences, Preferences)
    PELLORA_STORE_FIELD(std::optional<QDateTime>, lastJobsOpenedAt, LastJobsOpenedAt)
    PELLORA_STORE_FIELD(std::optional<qint64>, selectedJobId, SelectedJobId)
    PELLORA_STORE_FIELD(std::optional<PendingNavigation>, pendingNavigation, PendingNavigation)
    PELLORA_STORE_FIELD(std::optional<QString>, pendingInfoToast, PendingInfoToast)
    PELLORA_STORE_FIELD(bool, hasEnteredMainShellFromPushNavigation, HasEnteredMainShellFromPushNavigation)
    PELLORA_STORE_FIELD(bool, hasDismissedQuickStart, HasDismissedQuickStart)
    PELLORA_STORE_FIELD(bool, hasSeenInboxJobs, HasSeenInboxJobs)
    PELLORA_STORE_FIELD(bool, hasOpenedAnyJobDetail, HasOpenedAnyJobDetail)
    PELLORA_STORE_FIELD(bool, hasOpenedFirstTrackedJob, HasOpenedFirstTrackedJob)
    PELLORA_STORE_FIELD(bool, hasTakenFirstJobAction, HasTakenFirstJobAction)
    PELLORA_STORE_FIELD(bool, hasCompletedFirstMinuteGuide, HasCompletedFirstMinuteGuide)
    PELLORA_STORE_FIELD(bool, hasDismissedShortcutTutorial, HasDismissedShortcutTutorial)
    PELLORA_STORE_FIELD(bool, hasShownShortcutWalkthroughCompletion, HasShownShortcutWalkthroughCompletion)
    PELLORA_STORE_FIELD(ShortcutWalkthroughStage, shortcutWalkthroughStage, ShortcutWalkthroughStage)
    PELLORA_STORE_FIELD(std::optional<QDateTime>, shortcutWalkthroughCompletedAt, ShortcutWalkthroughCompletedAt)
    PELLORA_STORE_FIELD(std::optional<QDateTime>, shortcutWalkthroughDismissedAt, ShortcutWalkthroughDismissedAt)
    PELLORA_STORE_FIELD(bool, hasVisitedInbox, HasVisitedInbox)
    PELLORA_STORE_FIELD(bool, hasChangedPreferencesFromSettings, HasChangedPreferencesFromSettings)
    PELLORA_STORE_FIELD(bool, hasUsedCommandPalette, HasUsedCommandPalette)
    PELLORA_STORE_FIELD(bool, hasStarredCompany, HasStarredCompany)
    PELLORA_STORE_FIELD(bool, hasImportedNetworkContacts, HasImportedNetworkContacts)
    PELLORA_STORE_FIELD(bool, hasDismissedNetworkImportPrompt, HasDismissedNetworkImportPrompt)
    PELLORA_STORE_FIELD(bool, hasSkippedOnboardingV2, HasSkippedOnboardingV2)
    PELLORA_STORE_FIELD(bool, isOnboardingPanelForceShown, IsOnboardingPanelForceShown)
    PELLORA_STORE_FIELD(bool, featureTutorialCompleted, FeatureTutorialCompleted)
    PELLORA_STORE_FIELD(int, featureTutorialVersionSeen, FeatureTutorialVersionSeen)
    PELLORA_STORE_FIELD(std::optional<bool>, isOnboarded, IsOnboarded)
    PELLORA_STORE_FIELD(bool, voiceV3Enabled, VoiceV3Enabled)
    PELLORA_STORE_FIELD(bool, voiceJobAssistantEnabled, VoiceJobAssistantEnabled)
    PELLORA_STORE_FIELD(bool, featureFlagsLoaded, FeatureFlagsLoaded)
    PELLORA_STORE_FIELD(int, accountSyncRevision, AccountSyncRevision)
    PELLORA_STORE_FIELD(bool, candidateExperienceFilterAvailable, CandidateExperienceFilterAvailable)
    PELLORA_STORE_FIELD(OnboardingAnalyticsFlow, onboardingAnalyticsFlow, OnboardingAnalyticsFlow)
    PELLORA_STORE_FIELD(bool, hasPendingOnboardingCompletionBridge, HasPendingOnboardingCompletionBridge)
    // The finished onboarding sent the alert choice made in its alerts step ("Skip for now"
    // sends none): the completion bridge says alerts are set up only then.
    PELLORA_STORE_FIELD(bool, hasChosenOnboardingAlerts, HasChosenOnboardingAlerts)
    PELLORA_STORE_FIELD(QString, onboardingSessionId, OnboardingSessionId)
    PELLORA_STORE_FIELD(std::optional<JobPreferences>, pendingServerCompletionPreferences, PendingServerCompletionPreferences)
    PELLORA_STORE_FIELD(bool, resumeIsAnalyzing, ResumeIsAnalyzing)
    PELLORA_STORE_FIELD(bool, hasResumeUpload, HasResumeUpload)
    PELLORA_STORE_FIELD(QList<CompanyListItem>, onboardingSelectedCompanies, OnboardingSelectedCompanies)
    PELLORA_STORE_FIELD(QSet<qint64>, onboardingFavoritedCompanyIds, OnboardingFavoritedCompanyIds)
    PELLORA_STORE_FIELD(QSet<qint64>, onboardingPendingFavoriteCompanyIds, OnboardingPendingFavoriteCompanyIds)
    PELLORA_STORE_FIELD(QSet<qint64>, onboardingPendingUnfavoriteCompanyIds, OnboardingPendingUnfavoriteCompanyIds)
    PELLORA_STORE_FIELD(QStringList, onboardingDreamCompanyNames, OnboardingDreamCompanyNames)
    PELLORA_STORE_FIELD(QList<JobPosting>, onboardingPreviewTopJobs, OnboardingPreviewTopJobs)
    PELLORA_STORE_FIELD(QList<JobPosting>, onboardingPreviewFavoriteJobs, OnboardingPreviewFavoriteJobs)
    PELLORA_STORE_FIELD(bool, onboardingPreviewFavoriteJobsFailed, OnboardingPreviewFavoriteJobsFailed)
    PELLORA_STORE_FIELD(std::optional<MaintenanceNotice>, maintenanceNotice, MaintenanceNotice)

    // --- maintenance ---
    // Ignored when observed before the last clear, so a late report cannot bring the
    // maintenance screen back after the user's retry cleared it.
    void enterMaintenance(const MaintenanceNotice &notice, const QDateTime &observedAt);
    void clearMaintenanceNotice();
    QDateTime lastMaintenanceClearAt() const { return m_lastMaintenanceClearAt; }
    bool isUnderMaintenance() const { return m_maintenanceNotice.has_value(); }

    // --- discovery-preference sync (see DiscoveryPreferenceSync) ---
    void updatePreferences(const JobPreferences &preferences, bool syncBrowseFilters,
                           bool propagateToPendingCompletion);
    void adoptAuthoritativeDiscoveryPreferences(const JobPreferences &server, bool syncBrowseFilters,
                                                bool propagateToPendingCompletion);
    void commitBrowseFilters(const std::optional<LocationRegionSet> &locationFilters,
                             const std::optional<JobModality> &modality,
                             const std::optional<QSet<InternshipLevel>> &internshipLevels);
    void syncPreferencesDebounced();
    QCoro::Task<std::optional<JobPreferences>> flushPendingPreferenceSync(
        std::optional<JobPreferences> preferences = std::nullopt);
    DiscoveryPreferenceSync &discoveryPreferenceSync() { return *m_discoveryPreferenceSync; }
    const DiscoveryPreferenceSync &discoveryPreferenceSync() const { return *m_discoveryPreferenceSync; }
    // The one way the server-confirmed copy changes after construction: once a copy was
    // confirmed, a later one with another revision announces itself.
    void assignAuthoritativeDiscoveryPreferences(const JobPreferences &preferences);

    // --- account registration and backend sync (see BackendSync) ---
    void registerAuthenticatedAccount(qint64 accountId);
    QCoro::Task<bool> syncFromBackend(bool requiringServerOnboardingCompletion,
                                      CancellationToken token = CancellationToken::none());
    void resolveOnboardingUnknown(bool afterSuccessfulBackendSync);
    // Checked before a stored completion is uploaded; a completion of another account is
    // discarded on the way.
    bool hasVerifiedPendingCompletionOwner();
    BackendSync &backendSync() { return *m_backendSync; }
    // The server's feature gates; absent flags count as off.
    void applyServerFeatureGates(const PelloraUser &user);
    // All three gates off.
    void resetServerFeatureGates();
    // The preferences with the server's years of experience laid over them.
    JobPreferences preferencesApplyingServerCandidateExperience(const PelloraUserPreferences &server) const;

    // --- pending navigation ---
    struct DrainedNavigation
    {
        PendingNavigation navigation;
        std::optional<QString> infoToast;
    };
    // Replaces whatever was staged. A blank toast counts as none; an information message
    // carries no toast and does not open the main shell early. While the completion bridge
    // is pending the shell flag is left alone, so the bridge keeps its priority.
    void stagePendingNavigation(const PendingNavigation &navigation,
                                const std::optional<QString> &infoToast = std::nullopt);
    // Hands out the staged destination once and clears it; none when nothing is staged.
    std::optional<DrainedNavigation> drainPendingNavigation();

    // --- derived flags ---
    bool shouldPresentMainShell() const;
    bool hasPendingServerCompletion() const;
    bool hasUnverifiedPendingCompletionOwner() const;
    bool hasCompletedOnboardingV2() const;
    bool shouldOfferFeatureTutorialV2() const;
    bool shouldShowOnboardingPanel() const;
    QVariant onboardedValue() const;

    // --- persistence ---
    // Rewrites all five saved groups: general, shortcut walkthrough, onboarding
    // completion, feature tour, resume.
    void saveState();
    // The stored pending completion: the envelope, else the older pair of keys.
    std::optional<PendingServerCompletionEnvelope> persistedPendingServerCompletionEnvelope() const;
    // True while a durable completion fallback sits on disk that memory has not adopted
    // yet; a save then keeps it instead of overwriting it.
    bool shouldPreserveInFlightCompletionFallbackDuringSave() const;
    // The highest tour version recorded for the account (0 when none).
    int persistedFeatureTutorialVersion(qint64 accountId) const;
    UserDefaults &userDefaults() const { return *m_userDefaults; }

    // --- bookkeeping (never notifies) ---
    int resetGeneration() const { return m_resetGeneration; }
    std::optional<qint64> currentFeatureTutorialAccountId() const { return m_currentFeatureTutorialAccountId; }
    void setCurrentFeatureTutorialAccountId(std::optional<qint64> id) { m_currentFeatureTutorialAccountId = id; }
    std::optional<qint64> currentAuthenticatedAccountId() const { return m_currentAuthenticatedAccountId; }
    void setCurrentAuthenticatedAccountId(std::optional<qint64> id) { m_currentAuthenticatedAccountId = id; }
    std::optional<qint64> onboardingDraftOwnerAccountId() const { return m_currentAuthenticatedAccountId; }
    std::optional<qint64> pendingServerCompletionAccountId() const { return m_pendingServerCompletionAccountId; }
    void setPendingServerCompletionAccountId(std::optional<qint64> id) { m_pendingServerCompletionAccountId = id; }
    const std::optional<JobPreferences> &pendingServerCompletionBaseline() const { return m_pendingServerCompletionBaseline; }
    void setPendingServerCompletionBaseline(std::optional<JobPreferences> baseline) { m_pendingServerCompletionBaseline = std::move(baseline); }
    bool pendingOwnerVerificationRequired() const { return m_pendingOwnerVerificationRequired; }
    void setPendingOwnerVerificationRequired(bool required) { m_pendingOwnerVerificationRequired = required; }
    bool hasConfirmedDiscoverySnapshot() const { return m_hasConfirmedDiscoverySnapshot; }
    const JobPreferences &authoritativeDiscoveryPreferences() const { return m_authoritativeDiscoveryPreferences; }
    int pendingCompletionRetryFailureCount() const { return m_pendingCompletionRetryFailureCount; }
    std::optional<QDateTime> nextPendingCompletionAttemptAt() const { return m_nextPendingCompletionAttemptAt; }
    std::chrono::nanoseconds completionAttemptTimeout() const { return m_dependencies.completionAttemptTimeout; }
    bool isAuthenticatedForCompletion() const;
    APIClient &apiClient() const;
    Clock &clock() const;
    const std::optional<JobPreferences> &pendingCompletionConflictSnapshot() const
    {
        return m_pendingCompletionConflictSnapshot;
    }
    void setPendingCompletionConflictSnapshot(std::optional<JobPreferences> snapshot)
    {
        m_pendingCompletionConflictSnapshot = std::move(snapshot);
    }
    // The onboarding completion's tasks: the retry started right after a local completion,
    // and the pending-completion retry with its identity. Maintenance stops the latter;
    // an account mismatch and sign-out cancel both.
    TaskHandle &preferencesSyncTask() { return m_preferencesSyncTask; }
    TaskHandle &pendingCompletionRetryOperation() { return m_pendingCompletionRetryOperation; }
    const std::optional<QUuid> &pendingCompletionRetryOperationID() const { return m_pendingCompletionRetryOperationID; }
    void setPendingCompletionRetryOperationID(std::optional<QUuid> id) { m_pendingCompletionRetryOperationID = id; }

    // --- onboarding analytics ---
    // The common context of onboarding events (session, version, flow, step count and, with
    // a step, its identity and position), with `additionalProperties` laid over it.
    QVariantMap onboardingAnalyticsProperties(std::optional<OnboardingStep> step,
                                              std::optional<QList<OnboardingStep>> activeSteps = std::nullopt,
                                              const QVariantMap &additionalProperties = {}) const;
    void trackOnboardingEvent(const QString &event, std::optional<OnboardingStep> step,
                              const QVariantMap &properties = {});
    // The same over an explicit step sequence (none: the store works it out).
    void trackOnboardingEvent(const QString &event, std::optional<OnboardingStep> step,
                              std::optional<QList<OnboardingStep>> activeSteps, const QVariantMap &properties = {});
    void trackOnboardingStepViewed(OnboardingStep step);
    // The last step of the active wizard sequence; the resume step when it is empty.
    OnboardingStep activeOnboardingFinalStep() const;
    // The wizard's step sequence of `flow` under the store's gate and saved modality.
    QList<OnboardingStep> activeOnboardingSteps(OnboardingAnalyticsFlow flow) const;

    // --- onboarding wizard draft ---
    // The draft over this store's settings.
    OnboardingWizardDraftStore makeOnboardingWizardDraftStore() const;
    // True only when the signed-in account is known and the draft names it.
    bool ownsOnboardingDraft(const OnboardingWizardDraft &draft) const;
    // The draft's company picks, favourites, pending unfavourites and dream names.
    void applyOnboardingDraftCompanyState(const OnboardingWizardDraft &draft);
    // The draft's confirmed experience answer over the saved preferences.
    void applyOnboardingDraftExperienceState(const OnboardingWizardDraft &draft);
    // Restored picks follow the server's favourites: refreshed when listed, dropped (also
    // from the favourited ids) when not; other picks are left alone.
    void reconcileRestoredOnboardingCompanies(const QSet<qint64> &restoredCompanyIds,
                                              const QList<CompanyListItem> &authoritativeFavorites);

    // --- onboarding completion ---
    // One attempt, at once.
    static QList<std::chrono::nanoseconds> onboardingCompletionRetryDelays();
    // Uploads the wizard's preferences, one attempt after each delay, each within the
    // attempt time limit, with a durable copy on disk until it is settled; then completes
    // onboarding locally unless the user signed out meanwhile. True when the server
    // confirmed the completion.
    QCoro::Task<bool> completeOnboardingAfterServerSync(
        JobPreferences preferences, QList<std::chrono::nanoseconds> retryDelays = onboardingCompletionRetryDelays(),
        CancellationToken token = CancellationToken::none());
    // The voice flow saved its preferences itself: complete locally as synced.
    void completeOnboardingAfterVoice(const JobPreferences &preferences);
    // Completes locally with the current preferences, pending, and retries at once.
    void completeOnboarding();
    // Adopts the durable copy of a completion whose upload was interrupted; true when
    // onboarding was completed from it.
    bool activateDurableOnboardingCompletionFallbackIfAvailable();
    // Calls the uploader once and classifies its outcome: "server_rejected", "conflict",
    // "cancelled" or "transport_error" when it failed.
    static QCoro::Task<OnboardingCompletionAttemptTelemetry> performCompletionUpload(
        JobPreferences preferences, std::optional<QString> sessionId, PreferencesUploader uploader,
        CancellationToken cancel);
    // True while the store holds the retry that a local completion started.
    bool hasPreferencesSyncTask() const { return m_preferencesSyncTask.isActive(); }

    // --- pending completion retry ---
    // 5 s doubled per consecutive failure, at most 300 s.
    static double pendingCompletionRetryDelaySeconds(int consecutiveFailures);
    double nextPendingCompletionRetryDelaySeconds() const;
    bool isPendingCompletionRetryDue(const QDateTime &asOf) const;
    bool isPendingCompletionRetryDue() const;
    double secondsUntilPendingCompletionRetry() const;
    // Tries the pending completion again; callers during a retry share its answer. True
    // when nothing is pending any more.
    QCoro::Task<bool> retryPendingServerCompletion();
    // A 409 from the server.
    static bool isConflictError(const APIError &error);
    bool isPendingCompletionRetryRunning() const { return m_pendingCompletionRetryOperation.isActive(); }

    // --- first-run records ---
    Q_INVOKABLE void recordJobsTabOpened();
    Q_INVOKABLE void dismissQuickStart();
    Q_INVOKABLE void recordInboxJobsSeen();
    Q_INVOKABLE void recordJobDetailOpened();
    Q_INVOKABLE void recordFirstTrackedJobOpened();
    Q_INVOKABLE void recordFirstJobActionTaken() override;
    Q_INVOKABLE void recordInboxVisited();
    Q_INVOKABLE void recordPreferencesChanged();
    Q_INVOKABLE void recordCommandPaletteUsed();
    Q_INVOKABLE void recordCompanyStarred() override;
    Q_INVOKABLE void recordNetworkContactsImported();
    Q_INVOKABLE void reconcileNetworkContactsImportStatus(bool hasConnections);
    Q_INVOKABLE void dismissNetworkImportPrompt();
    Q_INVOKABLE void skipOnboardingV2();

    // --- feature tour, shortcut walkthrough, completion bridge ---
    static constexpr int currentFeatureTutorialVersion = 2;
    Q_INVOKABLE void startBrowsingAfterOnboardingBridge();
    Q_INVOKABLE void startFeatureTutorialAfterOnboardingBridge();
    Q_INVOKABLE void acknowledgeFeatureTutorialV2Invitation(bool startingTour);
    void completeFeatureTutorialPractice(FeatureTutorialEntrySource entrySource);
    void completeFeatureTutorial(FeatureTutorialEntrySource entrySource);
    void skipFeatureTutorial(int atStep, FeatureTutorialEntrySource entrySource);
    Q_INVOKABLE void dismissShortcutTutorial();
    Q_INVOKABLE void markShortcutWalkthroughCompletionShown();
    Q_INVOKABLE void completeShortcutWalkthrough();
    Q_INVOKABLE void restartShortcutWalkthrough();

    // --- sign-out ---
    // Returns the store to a clean state for the next account: drops everything the
    // signed-out account left in memory and on disk (except the per-account tour
    // versions), issues a new onboarding session id, reseeds the browse filters and
    // raises resetGeneration so that work started before it drops its outcome.
    void reset();
    // Empties the onboarding selections and previews.
    void clearOnboardingEphemeralState();

signals:
    // The signed-in account is being forgotten (sign-out), before any value changes: what
    // served that account stops listening, so the reset's own changes read nothing for it.
    void accountResetting();
    void preferencesChanged();
    void lastJobsOpenedAtChanged();
    void selectedJobIdChanged();
    void pendingNavigationChanged();
    void pendingInfoToastChanged();
    void hasEnteredMainShellFromPushNavigationChanged();
    void hasDismissedQuickStartChanged();
    void hasSeenInboxJobsChanged();
    void hasOpenedAnyJobDetailChanged();
    void hasOpenedFirstTrackedJobChanged();
    void hasTakenFirstJobActionChanged();
    void hasCompletedFirstMinuteGuideChanged();
    void hasDismissedShortcutTutorialChanged();
    void hasShownShortcutWalkthroughCompletionChanged();
    void shortcutWalkthroughStageChanged();
    void shortcutWalkthroughCompletedAtChanged();
    void shortcutWalkthroughDismissedAtChanged();
    void hasVisitedInboxChanged();
    void hasChangedPreferencesFromSettingsChanged();
    void hasUsedCommandPaletteChanged();
    void hasStarredCompanyChanged();
    void hasImportedNetworkContactsChanged();
    void hasDismissedNetworkImportPromptChanged();
    void hasSkippedOnboardingV2Changed();
    void isOnboardingPanelForceShownChanged();
    void featureTutorialCompletedChanged();
    void featureTutorialVersionSeenChanged();
    void isOnboardedChanged();
    void voiceV3EnabledChanged();
    void voiceJobAssistantEnabledChanged();
    void featureFlagsLoadedChanged();
    void accountSyncRevisionChanged();
    void candidateExperienceFilterAvailableChanged();
    void onboardingAnalyticsFlowChanged();
    void hasPendingOnboardingCompletionBridgeChanged();
    void hasChosenOnboardingAlertsChanged();
    void onboardingSessionIdChanged();
    void pendingServerCompletionPreferencesChanged();
    void resumeIsAnalyzingChanged();
    void hasResumeUploadChanged();
    void onboardingSelectedCompaniesChanged();
    void onboardingFavoritedCompanyIdsChanged();
    void onboardingPendingFavoriteCompanyIdsChanged();
    void onboardingPendingUnfavoriteCompanyIdsChanged();
    void onboardingDreamCompanyNamesChanged();
    void onboardingPreviewTopJobsChanged();
    void onboardingPreviewFavoriteJobsChanged();
    void onboardingPreviewFavoriteJobsFailedChanged();
    void maintenanceNoticeChanged();
    void derivedFlagsChanged();
    void preferencesSyncTaskChanged();
    // The pending-completion retry `id` ended with `accepted`; callers that joined it wake.

private:
    // Clears the store's completion bookkeeping when a stored completion is discarded.
    friend class BackendSync;

    void assertOwningThread() const { Q_ASSERT(QThread::currentThread() == thread()); }

    void loadSavedState();
    void loadSavedPreferences();
    void loadShortcutWalkthroughState();
    void loadSavedOnboardingState();
    void loadPendingServerCompletionState();
    void restoreResumeState();
    void reconcileShortcutWalkthroughState();

    PreferencesUploader preferencesUploader() const;
    void seedBrowseFiltersFromPreferences();
    void applyFirstMinuteGuideRule();

    // Onboarding completion.
    void completeOnboarding(const JobPreferences &preferences, bool serverCompletionSynced,
                            const std::optional<OnboardingCompletionUploadTelemetry> &completionSyncTelemetry,
                            bool scheduleImmediateRetry);
    void trackOnboardingCompleted(bool serverCompletionSynced,
                                  const std::optional<OnboardingCompletionUploadTelemetry> &telemetry);
    void persistDurableOnboardingCompletionFallback(const JobPreferences &preferences);
    void clearDurableOnboardingCompletionFallback();
    QCoro::Task<OnboardingCompletionUploadTelemetry> uploadCompletionPreferences(
        JobPreferences preferences, QList<std::chrono::nanoseconds> retryDelays, CancellationToken token);
    QCoro::Task<OnboardingCompletionAttemptTelemetry> uploadCompletionAttempt(JobPreferences preferences,
                                                                            CancellationToken token);
    int elapsedMilliseconds(double sinceMonotonicSeconds) const;
    void startImmediatePendingCompletionRetry();
    void clearPendingServerCompletionAsSynced();

    // Pending completion retry.
    void stampInitialPendingCompletionRetryDeadline();
    void notePendingCompletionRetryFailure();
    // Cancels the shared retry (its callers get its answer) and forgets it.
    void cancelPendingCompletionRetryOperation();
    static QCoro::Task<> runPendingCompletionRetry(QPointer<AppState> self, QUuid id,
                                                   std::shared_ptr<class PendingCompletionRetryResult> result,
                                                   CancellationToken token);
    QCoro::Task<bool> performPendingServerCompletionRetry(CancellationToken token);
    QCoro::Task<bool> handlePendingCompletionRetryError(APIError error, JobPreferences pendingPreferences,
                                                        int resetGeneration, CancellationToken token);
    bool isPendingCompletionRetryCurrent(const JobPreferences &pendingPreferences, int resetGeneration,
                                         const CancellationToken &token) const;
    QCoro::Task<bool> acceptConflictIfCurrent(JobPreferences pendingPreferences, int resetGeneration,
                                              CancellationToken token);
    void repairPendingCompletionAfterConflict(const JobPreferences &pendingPreferences,
                                              const std::optional<JobPreferences> &previousAuthoritative);
    JobPreferences mergedOntoAuthoritative(const JobPreferences &pendingPreferences,
                                           const std::optional<JobPreferences> &baseline) const;

    void persistGeneralState();
    void persistShortcutWalkthroughState();
    void persistOnboardingCompletionState();
    void persistFeatureTutorialState();
    void persistResumeState();
    void persistFeatureTutorialVersionForCurrentAccount();
    void persistDate(const std::optional<QDateTime> &date, const QString &key);
    std::optional<QDateTime> loadDate(const QString &key) const;

    Dependencies m_dependencies;
    UserDefaults *m_userDefaults = nullptr;

    JobPreferences m_preferences;
    std::optional<QDateTime> m_lastJobsOpenedAt;
    std::optional<qint64> m_selectedJobId;
    std::optional<PendingNavigation> m_pendingNavigation;
    std::optional<QString> m_pendingInfoToast;
    bool m_hasEnteredMainShellFromPushNavigation{false};
    bool m_hasDismissedQuickStart{false};
    bool m_hasSeenInboxJobs{false};
    bool m_hasOpenedAnyJobDetail{false};
    bool m_hasOpenedFirstTrackedJob{false};
    bool m_hasTakenFirstJobAction{false};
    bool m_hasCompletedFirstMinuteGuide{false};
    bool m_hasDismissedShortcutTutorial{false};
    bool m_hasShownShortcutWalkthroughCompletion{false};
    ShortcutWalkthroughStage m_shortcutWalkthroughStage{ShortcutWalkthroughStage::OpenFirstJob};
    std::optional<QDateTime> m_shortcutWalkthroughCompletedAt;
    std::optional<QDateTime> m_shortcutWalkthroughDismissedAt;
    bool m_hasVisitedInbox{false};
    bool m_hasChangedPreferencesFromSettings{false};
    bool m_hasUsedCommandPalette{false};
    bool m_hasStarredCompany{false};
    bool m_hasImportedNetworkContacts{false};
    bool m_hasDismissedNetworkImportPrompt{false};
    bool m_hasSkippedOnboardingV2{false};
    bool m_isOnboardingPanelForceShown{false};
    bool m_featureTutorialCompleted{false};
    int m_featureTutorialVersionSeen{0};
    std::optional<bool> m_isOnboarded;
    bool m_voiceV3Enabled{false};
    bool m_voiceJobAssistantEnabled{false};
    bool m_featureFlagsLoaded{false};
    int m_accountSyncRevision{0};
    bool m_candidateExperienceFilterAvailable{false};
    OnboardingAnalyticsFlow m_onboardingAnalyticsFlow{OnboardingAnalyticsFlow::Form};
    bool m_hasPendingOnboardingCompletionBridge{false};
    bool m_hasChosenOnboardingAlerts{false};
    QString m_onboardingSessionId;
    std::optional<JobPreferences> m_pendingServerCompletionPreferences;
    bool m_resumeIsAnalyzing{false};
    bool m_hasResumeUpload{false};
    QList<CompanyListItem> m_onboardingSelectedCompanies;
    QSet<qint64> m_onboardingFavoritedCompanyIds;
    QSet<qint64> m_onboardingPendingFavoriteCompanyIds;
    QSet<qint64> m_onboardingPendingUnfavoriteCompanyIds;
    QStringList m_onboardingDreamCompanyNames;
    QList<JobPosting> m_onboardingPreviewTopJobs;
    QList<JobPosting> m_onboardingPreviewFavoriteJobs;
    bool m_onboardingPreviewFavoriteJobsFailed{false};
    std::optional<MaintenanceNotice> m_maintenanceNotice;
    QDateTime m_lastMaintenanceClearAt;

    int m_resetGeneration = 0;
    std::optional<qint64> m_currentFeatureTutorialAccountId;
    std::optional<qint64> m_currentAuthenticatedAccountId;
    std::optional<qint64> m_pendingServerCompletionAccountId;
    bool m_pendingOwnerVerificationRequired = false;
    int m_pendingCompletionRetryFailureCount = 0;
    std::optional<QDateTime> m_nextPendingCompletionAttemptAt;
    std::optional<JobPreferences> m_pendingServerCompletionBaseline;
    bool m_hasConfirmedDiscoverySnapshot = false;
    JobPreferences m_authoritativeDiscoveryPreferences;

    // The pending copy that last met a conflict: a retry of the same copy goes straight to
    // conflict acceptance.
    std::optional<JobPreferences> m_pendingCompletionConflictSnapshot;
    // The retry started when onboarding was completed locally without the server.
    TaskHandle m_preferencesSyncTask;
    // The completion retry in flight, whose answer every caller shares, and its identity.
    TaskHandle m_pendingCompletionRetryOperation;
    std::optional<QUuid> m_pendingCompletionRetryOperationID;
    std::shared_ptr<class PendingCompletionRetryResult> m_pendingCompletionRetryResult;

    std::unique_ptr<DiscoveryPreferenceSync> m_discoveryPreferenceSync;
    std::unique_ptr<BackendSync> m_backendSync;
};
