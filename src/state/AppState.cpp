/*
 * Keeps a user's preferences, onboarding and tour progress, a not yet confirmed onboarding
 * completion and a staged navigation in memory, and carries the lasting part of them to and from
 * UserDefaults. Construction wires up the preference and backend sync helpers, loads the stored
 * values and only then connects the derived flags, so that order matters. Calls about preferences
 * and accounts are handed on to the helpers, which hold a reference back to this store.
 * saveState() writes memory out in groups, and leaves a stored completion alone while memory has
 * not taken it over. reset() clears memory and the matching stored keys together, so the next
 * account starts like a fresh install.
 */
#include "state/AppState.h"
#include "state/PendingVoiceCompletion.h"

#include "preferences/PreferenceEndpoints.h"
#include "core/PayloadValues.h"

#include "state/ActionToastCoordinator.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "core/AppStateKeys.h"
#include "auth/PelloraUser.h"
#include "companies/CompanyRecencyService.h"
#include "net/APIClient.h"
#include "core/AppEvents.h"
#include "core/Clock.h"
#include "core/UserDefaults.h"
#include "preferences/BrowseFilterState.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QUuid>

#include <cmath>

namespace {

QString newSessionId()
{
    // Uppercase, with hyphens but no braces: 36 characters.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

std::optional<JobPreferences> decodePreferences(const QByteArray &data)
{
    // Empty data, bytes that do not parse and JSON whose top level is not an object (an array,
    // say) all come back as none, so a caller needs just one test before falling back.
    if (data.isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return JobPreferences::fromJson(document.object());
}

QByteArray encodePreferences(const JobPreferences &preferences)
{
    return QJsonDocument(preferences.toJson()).toJson(QJsonDocument::Compact);
}

// A whole number of the dictionary of tour versions; none for anything else.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    if (!PayloadValues::isNumber(value))
        return std::nullopt;
    // Floating values need a test of their own: 2.0 counts as 2, while 2.5 gives none. The finite
    // check has to stay beside the floor check, because infinity equals its own floor and would
    // pass as a whole number.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::floor(number) != number)
            return std::nullopt;
        return qint64(number);
    }
    return value.toLongLong();
}

// The tour versions by account. The dictionary is typed as text to integer: a stored
// value that is not one, or any entry that is not a whole number, makes it read as empty.
QVariantMap tourVersionsByAccount(const UserDefaults &defaults)
{
    const QVariant stored = defaults.value(AppStateKeys::featureTutorialVersionsByAccount());
    if (stored.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap map = stored.toMap();
    // One bad entry discards the whole dictionary: {"7": 2, "9": 1.5} reads as empty, so account 7
    // also falls back to version 0.
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!wholeNumber(it.value()))
            return {};
    }
    return map;
}

QCoro::Task<> sleepOn(Clock *clock, std::chrono::nanoseconds delay, CancellationToken token)
{
    // The cast cuts towards zero, so 1,500,000 ns waits 1 ms and anything under a millisecond
    // waits 0. Whether the sleep ran its course or was cancelled is not passed on; a caller that
    // cares has to look at its own token afterwards.
    auto sleepTask = clock->sleep(std::chrono::duration_cast<std::chrono::milliseconds>(delay), token);
    co_await sleepTask;
}

} // namespace

AppState::AppState(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_dependencies(std::move(dependencies))
{
    // Provisional: loadSavedState() below replaces it with the stored id, or with another new one
    // that it also stores.
    m_onboardingSessionId = newSessionId();
    // Has to be set before loadSavedState(), whose loaders all go through this pointer.
    m_userDefaults = m_dependencies.userDefaults ? m_dependencies.userDefaults : &UserDefaults::standard();
    m_lastMaintenanceClearAt = QDateTime(); // the distant past: no clear yet

    // The client is looked up per call, so building the store never builds the client.
    DiscoveryPreferenceSync::Uploader uploader = m_dependencies.discoveryPreferencesUploader;
    // An injected uploader is used as it is. The default captures this, which holds because the
    // sync helper that keeps the function is owned by this object.
    if (!uploader)
        uploader = [this](JobPreferences p) { return PreferenceEndpoints::updateDiscoveryPreferences(apiClient(), std::move(p)); };
    DiscoveryPreferenceSync::RetrySleeper sleeper = m_dependencies.discoveryPreferenceRetrySleeper;
    if (!sleeper)
        sleeper = [this](std::chrono::nanoseconds d, CancellationToken t) { return sleepOn(&clock(), d, t); };
    m_discoveryPreferenceSync =
        std::make_unique<DiscoveryPreferenceSync>(*this, std::move(uploader), std::move(sleeper), clock());
    m_backendSync = std::make_unique<BackendSync>(*this, m_dependencies.currentUserFetcher);

    // Runs before the connections below, so loading the stored values raises no
    // derivedFlagsChanged.
    loadSavedState();
    m_authoritativeDiscoveryPreferences = m_preferences;
    // A stored preferences key counts as an earlier confirmation. Without one, the first server
    // copy is taken in silently by assignAuthoritativeDiscoveryPreferences().
    m_hasConfirmedDiscoverySnapshot = m_userDefaults->contains(AppStateKeys::preferences());

    // Every input of the derived flags invalidates them.
    for (auto signal : {&AppState::featureTutorialCompletedChanged,
                        &AppState::hasEnteredMainShellFromPushNavigationChanged,
                        &AppState::pendingServerCompletionPreferencesChanged, &AppState::hasVisitedInboxChanged,
                        &AppState::hasChangedPreferencesFromSettingsChanged, &AppState::hasTakenFirstJobActionChanged,
                        &AppState::hasUsedCommandPaletteChanged, &AppState::hasStarredCompanyChanged,
                        &AppState::hasImportedNetworkContactsChanged, &AppState::isOnboardedChanged,
                        &AppState::featureTutorialVersionSeenChanged, &AppState::isOnboardingPanelForceShownChanged,
                        &AppState::hasSkippedOnboardingV2Changed}) {
        // Signal to signal, so one notification covers the whole group of derived flags. A new
        // input of such a flag belongs in this list; otherwise listeners are not told when that
        // input alone changes.
        connect(this, signal, this, &AppState::derivedFlagsChanged);
    }
}

AppState::~AppState() = default;

AppState &AppState::shared()
{
    static AppState *state = [] {
        Dependencies dependencies;
        // A sign-out forgets which companies this machine's user opened.
        dependencies.companyRecencyClearer = [] { CompanyRecencyService::shared().clear(); };
        auto *store = new AppState(std::move(dependencies)); // lives as long as the process
        // The session browse filters start from, and reset to, the saved preferences.
        BrowseFilterState::shared().setPreferencesSource([store] { return store->preferences(); });
        // Comes after construction, when the saved preferences are already loaded. Up to here the
        // code works with the local pointer and not with shared(), since calling shared() from
        // inside its own static initialiser would enter that initialiser again.
        BrowseFilterState::shared().seedFromPreferences(store->preferences(), false, false);
        return store;
    }();
    return *state;
}

AppState *AppState::create(QQmlEngine *, QJSEngine *)
{
    // The QML engine would otherwise take the singleton as its own and delete it at shutdown,
    // although C++ code keeps using the same instance through shared().
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

bool AppState::isAuthenticatedForCompletion() const
{
    // An injected validator decides alone; the client is then not asked, nor even looked up.
    if (m_dependencies.completionAuthValidator)
        return m_dependencies.completionAuthValidator();
    return apiClient().isAuthenticated();
}

APIClient &AppState::apiClient() const
{
    return m_dependencies.apiClient ? *m_dependencies.apiClient : APIClient::shared();
}

Clock &AppState::clock() const
{
    return m_dependencies.clock ? *m_dependencies.clock : Clock::shared();
}

// --- maintenance ---

void AppState::enterMaintenance(const MaintenanceNotice &notice, const QDateTime &observedAt)
{
    // Drops a notice observed before the last clear, such as a slow reply that arrives late. With
    // a clear at 12:05, a notice seen at 12:04 is ignored and one seen at exactly 12:05 still
    // counts. An invalid clear time means there was none yet, so the first notice gets through.
    if (m_lastMaintenanceClearAt.isValid() && observedAt < m_lastMaintenanceClearAt)
        return;
    // Background uploads wait while the service is down; the application shell asks for
    // the completion retry again later.
    cancelPendingCompletionRetryOperation();
    m_discoveryPreferenceSync->pauseForMaintenance();
    setMaintenanceNotice(notice);
}

void AppState::clearMaintenanceNotice()
{
    // This is the time enterMaintenance() compares against, so observation times must be on the
    // same time scale as this clock.
    m_lastMaintenanceClearAt = clock().now();
    setMaintenanceNotice(std::nullopt);
    // Only the preference queue restarts here; the completion retry keeps its schedule.
    m_discoveryPreferenceSync->resumeAfterMaintenance();
}

// --- discovery-preference sync ---

void AppState::updatePreferences(const JobPreferences &preferences, bool syncBrowseFilters,
                                 bool propagateToPendingCompletion)
{
    m_discoveryPreferenceSync->updatePreferences(preferences, syncBrowseFilters, propagateToPendingCompletion);
}

void AppState::adoptAuthoritativeDiscoveryPreferences(const JobPreferences &server, bool syncBrowseFilters,
                                                      bool propagateToPendingCompletion)
{
    m_discoveryPreferenceSync->adoptAuthoritativeDiscoveryPreferences(server, syncBrowseFilters,
                                                                      propagateToPendingCompletion);
}

void AppState::commitBrowseFilters(const std::optional<LocationRegionSet> &locationFilters,
                                   const std::optional<JobModality> &modality,
                                   const std::optional<QSet<InternshipLevel>> &internshipLevels)
{
    m_discoveryPreferenceSync->commitBrowseFilters(locationFilters, modality, internshipLevels);
}

void AppState::syncPreferencesDebounced()
{
    m_discoveryPreferenceSync->syncPreferencesDebounced();
}

QCoro::Task<std::optional<JobPreferences>> AppState::flushPendingPreferenceSync(std::optional<JobPreferences> preferences)
{
    // Not a coroutine itself: the helper's own task goes straight to the caller, who awaits it and
    // gets its result. syncFromBackend() forwards in the same way.
    return m_discoveryPreferenceSync->flushPendingPreferenceSync(std::move(preferences));
}

void AppState::assignAuthoritativeDiscoveryPreferences(const JobPreferences &preferences)
{
    // Read before the assignment below overwrites it. For a confirmed copy, going from revision 4
    // to 5 announces a save, while receiving revision 4 again says nothing.
    const qint64 previousRevision = m_authoritativeDiscoveryPreferences.discoveryPreferenceRevision;
    m_authoritativeDiscoveryPreferences = preferences;
    const bool wasConfirmed = std::exchange(m_hasConfirmedDiscoverySnapshot, true);
    // The first confirmed copy after a fresh install arrives silently.
    if (wasConfirmed && preferences.discoveryPreferenceRevision != previousRevision)
        emit AppEvents::shared().pelloraDiscoveryPreferencesSaved();
}

// --- account registration and backend sync ---

void AppState::registerAuthenticatedAccount(qint64 accountId)
{
    m_backendSync->registerAuthenticatedAccount(accountId);
}

QCoro::Task<bool> AppState::syncFromBackend(bool requiringServerOnboardingCompletion, CancellationToken token)
{
    return m_backendSync->syncFromBackend(requiringServerOnboardingCompletion, std::move(token));
}

void AppState::resolveOnboardingUnknown(bool afterSuccessfulBackendSync)
{
    m_backendSync->resolveOnboardingUnknown(afterSuccessfulBackendSync);
}

bool AppState::hasVerifiedPendingCompletionOwner()
{
    return m_backendSync->hasVerifiedPendingCompletionOwner();
}

void AppState::applyServerFeatureGates(const PelloraUser &user)
{
    // The server's answer replaces each gate outright, on or off; reset() turns them all off
    // again, so the next account does not inherit them.
    setVoiceV3Enabled(user.voiceV3Enabled());
    setVoiceJobAssistantEnabled(user.voiceJobAssistantEnabled());
    setCandidateExperienceFilterAvailable(user.isCandidateExperienceFilterAvailable());
}

JobPreferences AppState::preferencesApplyingServerCandidateExperience(const PelloraUserPreferences &server) const
{
    // Works on a copy and changes just the three experience-filter fields; the store itself stays
    // as it is until a caller applies the result.
    JobPreferences out = m_preferences;
    // A missing, zero or negative version becomes 0. The dereference is sound because value_or()
    // can only reach 1 or more when a value is present.
    const int version = server.experienceFilterVersion.value_or(0) >= 1 ? *server.experienceFilterVersion : 0;
    // A server that knows no filter version never clears one set here.
    if (version == 0 && out.experienceFilterVersion > 0)
        return out;
    const std::optional<int> years = server.candidateExperienceYears;
    // Years count from 0 to 60 inclusive, and only with a known filter version. For version 1, 61
    // years and an active filter, the result keeps version 1 but has no years and an inactive
    // filter, so the filter is never active without a usable number.
    const bool validYears = version >= 1 && years && *years >= 0 && *years <= 60;
    out.experienceFilterVersion = version;
    out.candidateExperienceYears = validYears ? years : std::nullopt;
    out.experienceFilterActive = validYears && server.experienceFilterActive == true;
    return out;
}

// --- pending navigation ---

void AppState::stagePendingNavigation(const PendingNavigation &navigation, const std::optional<QString> &infoToast)
{
    // The text is trimmed, and a blank one counts as no toast, so a drained navigation never
    // carries an empty message.
    std::optional<QString> toast;
    if (infoToast) {
        const QString trimmed = infoToast->trimmed();
        if (!trimmed.isEmpty())
            toast = trimmed;
    }
    if (navigation.kind() == PendingNavigation::Kind::InfoMessage) {
        // The message itself is what will be shown.
        toast.reset();
    } else if (!m_hasPendingOnboardingCompletionBridge) {
        // Makes shouldPresentMainShell() true even if the tour was not completed, so the target
        // has a screen to open in. It is skipped while the onboarding completion bridge is
        // pending, and an info message does not open the shell either.
        setHasEnteredMainShellFromPushNavigation(true);
    }
    // There is a single slot: a later call replaces a navigation that was not drained yet, and its
    // toast with it, even when the new one has none.
    setPendingNavigation(navigation);
    setPendingInfoToast(toast);
}

std::optional<AppState::DrainedNavigation> AppState::drainPendingNavigation()
{
    if (!m_pendingNavigation)
        return std::nullopt;
    // Copied before both slots are emptied. A second call then finds nothing, so one staged
    // navigation is handed out once.
    DrainedNavigation drained{*m_pendingNavigation, m_pendingInfoToast};
    setPendingNavigation(std::nullopt);
    setPendingInfoToast(std::nullopt);
    return drained;
}

// --- derived flags ---

bool AppState::shouldPresentMainShell() const
{
    return m_featureTutorialCompleted || m_hasEnteredMainShellFromPushNavigation;
}

bool AppState::hasPendingServerCompletion() const
{
    return m_pendingServerCompletionPreferences.has_value();
}

bool AppState::hasUnverifiedPendingCompletionOwner() const
{
    if (!m_pendingServerCompletionPreferences)
        return false;
    // A completion loaded from disk must be matched to an account, so with nobody signed in it
    // stays unverified.
    if (m_pendingOwnerVerificationRequired && !m_currentAuthenticatedAccountId)
        return true;
    // No recorded owner, as with the older stored form: any signed-in account is then a possible
    // stranger to it. With nobody signed in and no check demanded, there is no one to mistake for
    // the owner.
    if (!m_pendingServerCompletionAccountId)
        return m_currentAuthenticatedAccountId.has_value();
    // With owner 7 recorded, account 7 gives false; account 9, or nobody signed in, gives true.
    return !(m_currentAuthenticatedAccountId && *m_currentAuthenticatedAccountId == *m_pendingServerCompletionAccountId);
}

bool AppState::hasCompletedOnboardingV2() const
{
    return m_hasVisitedInbox && m_hasChangedPreferencesFromSettings && m_hasTakenFirstJobAction &&
           m_hasUsedCommandPalette && m_hasStarredCompany && m_hasImportedNetworkContacts;
}

bool AppState::shouldOfferFeatureTutorialV2() const
{
    // The onboarded value has three states, and an unknown one does not count as yes. An onboarded
    // user who finished the tour at version 0 or 1 gets the offer; from version 2 on it stops.
    return m_isOnboarded == true && m_featureTutorialCompleted && m_featureTutorialVersionSeen < 2;
}

bool AppState::shouldShowOnboardingPanel() const
{
    // Forced display outranks both completing and skipping the onboarding.
    if (m_isOnboardingPanelForceShown)
        return true;
    return !hasCompletedOnboardingV2() && !m_hasSkippedOnboardingV2;
}

QVariant AppState::onboardedValue() const
{
    // An unknown state is passed on as an invalid QVariant, which QML sees as undefined, so it can
    // be told apart from false.
    return m_isOnboarded ? QVariant(*m_isOnboarded) : QVariant();
}

// --- loading ---

void AppState::loadSavedState()
{
    // The order counts: the tour rule below reads flags set by the first and third loaders, and
    // the final reconcile step reads the stage and flags and overrules the stage that was loaded.
    loadSavedPreferences();
    loadShortcutWalkthroughState();
    loadSavedOnboardingState();
    restoreResumeState();

    // Accounts from before the tour existed that already triaged jobs count as having
    // seen it.
    const UserDefaults &d = *m_userDefaults;
    if (!d.contains(AppStateKeys::featureTutorialCompleted()) && m_isOnboarded == true &&
        (m_hasTakenFirstJobAction || m_hasCompletedFirstMinuteGuide)) {
        setFeatureTutorialCompleted(true);
        // Stored at once and not left to the next saveState(), so the result lasts even if the
        // process ends before then.
        m_userDefaults->setValue(AppStateKeys::featureTutorialCompleted(), true);
    }
    reconcileShortcutWalkthroughState();
}

void AppState::loadSavedPreferences()
{
    const UserDefaults &d = *m_userDefaults;
    // Data that cannot be decoded leaves the preferences at their defaults; the rest of the state
    // still loads.
    if (auto preferences = decodePreferences(d.dataValue(AppStateKeys::preferences())))
        setPreferences(*preferences);
    setLastJobsOpenedAt(loadDate(AppStateKeys::lastJobsOpened()));
    setHasDismissedQuickStart(d.boolValue(AppStateKeys::quickStartDismissed()));
    setHasSeenInboxJobs(d.boolValue(AppStateKeys::hasSeenInboxJobs()));
    setHasOpenedAnyJobDetail(d.boolValue(AppStateKeys::hasOpenedAnyJobDetail()));
    setHasOpenedFirstTrackedJob(d.boolValue(AppStateKeys::hasOpenedFirstTrackedJob()));
    setHasTakenFirstJobAction(d.boolValue(AppStateKeys::hasTakenFirstJobAction()));
    setHasCompletedFirstMinuteGuide(d.boolValue(AppStateKeys::hasCompletedFirstMinuteGuide()));
    setHasDismissedShortcutTutorial(d.boolValue(AppStateKeys::hasDismissedShortcutTutorial()));
    setHasShownShortcutWalkthroughCompletion(d.boolValue(AppStateKeys::hasShownShortcutWalkthroughCompletion()));
}

void AppState::loadShortcutWalkthroughState()
{
    const UserDefaults &d = *m_userDefaults;
    const QVariant stage = d.value(AppStateKeys::shortcutWalkthroughStage());
    if (stage.typeId() == QMetaType::QString) {
        // Text that names no stage is ignored. Of the stored stages only Completed has a lasting
        // effect during loading: reconcileShortcutWalkthroughState() works out every other stage
        // again from the flags.
        if (auto parsed = ShortcutWalkthroughStages::fromRawValue(stage.toString()))
            setShortcutWalkthroughStage(*parsed);
    }
    setShortcutWalkthroughCompletedAt(loadDate(AppStateKeys::shortcutWalkthroughCompletedAt()));
    setShortcutWalkthroughDismissedAt(loadDate(AppStateKeys::shortcutWalkthroughDismissedAt()));
}

void AppState::loadSavedOnboardingState()
{
    UserDefaults &d = *m_userDefaults;
    setHasVisitedInbox(d.boolValue(AppStateKeys::hasVisitedInbox()));
    setHasChangedPreferencesFromSettings(d.boolValue(AppStateKeys::hasChangedPreferencesFromSettings()));
    setHasUsedCommandPalette(d.boolValue(AppStateKeys::hasUsedCommandPalette()));
    setHasStarredCompany(d.boolValue(AppStateKeys::hasStarredCompany()));
    setHasImportedNetworkContacts(d.boolValue(AppStateKeys::hasImportedNetworkContacts()));
    setHasDismissedNetworkImportPrompt(d.boolValue(AppStateKeys::hasDismissedNetworkImportPrompt()));
    setHasSkippedOnboardingV2(d.boolValue(AppStateKeys::hasSkippedOnboardingV2()));

    // The key is tested first because boolValue() alone could not tell a stored false from nothing
    // stored. Nothing stored means unknown, which is a state of its own.
    if (d.contains(AppStateKeys::isOnboarded()))
        setIsOnboarded(d.boolValue(AppStateKeys::isOnboarded()));
    else
        setIsOnboarded(std::nullopt);
    setFeatureTutorialCompleted(d.boolValue(AppStateKeys::featureTutorialCompleted()));
    setFeatureTutorialVersionSeen(int(d.integerValue(AppStateKeys::featureTutorialVersionSeen())));
    setHasPendingOnboardingCompletionBridge(d.boolValue(AppStateKeys::onboardingCompletionBridgePending()));
    setHasChosenOnboardingAlerts(d.boolValue(AppStateKeys::onboardingAlertsChosen()));

    loadPendingServerCompletionState();

    const QVariant storedId = d.value(AppStateKeys::onboardingSessionId());
    // Trimming is only for the test; a usable id is kept exactly as stored. A replacement is
    // written straight away, so the next start finds the same id.
    if (storedId.typeId() == QMetaType::QString && !storedId.toString().trimmed().isEmpty()) {
        setOnboardingSessionId(storedId.toString());
    } else {
        setOnboardingSessionId(newSessionId());
        d.setValue(AppStateKeys::onboardingSessionId(), m_onboardingSessionId);
    }
}

void AppState::loadPendingServerCompletionState()
{
    // Preferences, baseline and owner are taken from one envelope, so they describe the same
    // completion. Without an envelope all three are cleared and no owner check is demanded.
    const auto envelope = persistedPendingServerCompletionEnvelope();
    setPendingServerCompletionPreferences(envelope ? std::optional(envelope->preferences) : std::nullopt);
    m_pendingServerCompletionBaseline = envelope ? envelope->baseline : std::nullopt;
    m_pendingServerCompletionAccountId = envelope ? envelope->accountId : std::nullopt;
    // Whoever signs in next must be checked against the completion's owner first.
    m_pendingOwnerVerificationRequired = envelope.has_value();
}

void AppState::restoreResumeState()
{
    const UserDefaults &d = *m_userDefaults;
    setResumeIsAnalyzing(d.boolValue(AppStateKeys::resumeIsAnalyzing()));
    setHasResumeUpload(d.boolValue(AppStateKeys::hasResumeUpload()));
}

void AppState::reconcileShortcutWalkthroughState()
{
    // The first match wins: a job action outranks a dismissal, which outranks an opened job. A
    // user who opened a job and dismissed the tutorial is at Dismissed; after a first job action
    // the same user is at Completed. A stage that is already Completed never goes back here.
    if (m_hasTakenFirstJobAction || m_shortcutWalkthroughStage == ShortcutWalkthroughStage::Completed)
        setShortcutWalkthroughStage(ShortcutWalkthroughStage::Completed);
    else if (m_hasDismissedShortcutTutorial)
        setShortcutWalkthroughStage(ShortcutWalkthroughStage::Dismissed);
    else if (m_hasOpenedAnyJobDetail)
        setShortcutWalkthroughStage(ShortcutWalkthroughStage::UseShortcuts);
    else
        setShortcutWalkthroughStage(ShortcutWalkthroughStage::OpenFirstJob);
}

std::optional<PendingServerCompletionEnvelope> AppState::persistedPendingServerCompletionEnvelope() const
{
    const UserDefaults &d = *m_userDefaults;
    // The envelope wins when both forms are present.
    if (auto envelope = PendingServerCompletionEnvelope::decode(d.dataValue(AppStateKeys::pendingServerCompletionEnvelope())))
        return envelope;
    // The older form: the preferences and the baseline under keys of their own.
    if (auto preferences = decodePreferences(d.dataValue(AppStateKeys::pendingServerCompletionPreferences()))) {
        // The older form never recorded an account, so the owner stays empty and the completion is
        // unverified for whoever is signed in. A baseline that cannot be decoded is simply absent
        // and does not discard the preferences.
        return PendingServerCompletionEnvelope{
            *preferences, decodePreferences(d.dataValue(AppStateKeys::pendingServerCompletionBaseline())), std::nullopt};
    }
    return std::nullopt;
}

std::optional<QDateTime> AppState::loadDate(const QString &key) const
{
    const QVariant value = m_userDefaults->value(key);
    if (!PayloadValues::isNumber(value))
        return std::nullopt;
    const double seconds = value.toDouble();
    if (!std::isfinite(seconds))
        return std::nullopt;
    // Dates are stored as seconds with a fraction: 1.5 becomes 1500 ms. Rounding instead of
    // cutting matters because a decimal fraction is often held slightly too low as a double, which
    // would lose a millisecond on the way back.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000.0)), Qt::UTC);
}

// --- saving ---

void AppState::saveState()
{
    assertOwningThread();
    persistGeneralState();
    persistShortcutWalkthroughState();
    persistOnboardingCompletionState();
    persistFeatureTutorialState();
    persistResumeState();
}

void AppState::persistGeneralState()
{
    UserDefaults &d = *m_userDefaults;
    d.setValue(AppStateKeys::preferences(), encodePreferences(m_preferences));
    d.setValue(AppStateKeys::quickStartDismissed(), m_hasDismissedQuickStart);
    d.setValue(AppStateKeys::hasSeenInboxJobs(), m_hasSeenInboxJobs);
    d.setValue(AppStateKeys::hasOpenedAnyJobDetail(), m_hasOpenedAnyJobDetail);
    d.setValue(AppStateKeys::hasOpenedFirstTrackedJob(), m_hasOpenedFirstTrackedJob);
    d.setValue(AppStateKeys::hasTakenFirstJobAction(), m_hasTakenFirstJobAction);
    d.setValue(AppStateKeys::hasCompletedFirstMinuteGuide(), m_hasCompletedFirstMinuteGuide);
    d.setValue(AppStateKeys::hasDismissedShortcutTutorial(), m_hasDismissedShortcutTutorial);
    d.setValue(AppStateKeys::hasShownShortcutWalkthroughCompletion(), m_hasShownShortcutWalkthroughCompletion);
}

void AppState::persistShortcutWalkthroughState()
{
    m_userDefaults->setValue(AppStateKeys::shortcutWalkthroughStage(),
                             ShortcutWalkthroughStages::rawValue(m_shortcutWalkthroughStage));
    persistDate(m_shortcutWalkthroughCompletedAt, AppStateKeys::shortcutWalkthroughCompletedAt());
    persistDate(m_shortcutWalkthroughDismissedAt, AppStateKeys::shortcutWalkthroughDismissedAt());
}

void AppState::persistOnboardingCompletionState()
{
    UserDefaults &d = *m_userDefaults;
    // Taken before any write here, because it compares memory with what is on disk, including the
    // onboarded value written further down.
    const bool preserve = shouldPreserveInFlightCompletionFallbackDuringSave();

    std::optional<QByteArray> envelopeData;
    if (m_pendingServerCompletionPreferences) {
        const QByteArray data = PendingServerCompletionEnvelope{*m_pendingServerCompletionPreferences,
                                                                m_pendingServerCompletionBaseline,
                                                                m_pendingServerCompletionAccountId}
                                    .encode();
        // Empty output means the envelope could not be encoded, which is kept apart from having
        // nothing pending: the first blocks the completion writes below, the second lets them
        // clear the stored completion.
        if (!data.isEmpty())
            envelopeData = data;
    }
    const bool writable = !m_pendingServerCompletionPreferences || envelopeData;

    d.setValue(AppStateKeys::hasVisitedInbox(), m_hasVisitedInbox);
    d.setValue(AppStateKeys::hasChangedPreferencesFromSettings(), m_hasChangedPreferencesFromSettings);
    d.setValue(AppStateKeys::hasUsedCommandPalette(), m_hasUsedCommandPalette);
    d.setValue(AppStateKeys::hasStarredCompany(), m_hasStarredCompany);
    d.setValue(AppStateKeys::hasImportedNetworkContacts(), m_hasImportedNetworkContacts);
    d.setValue(AppStateKeys::hasDismissedNetworkImportPrompt(), m_hasDismissedNetworkImportPrompt);
    d.setValue(AppStateKeys::hasSkippedOnboardingV2(), m_hasSkippedOnboardingV2);
    d.setValue(AppStateKeys::onboardingSessionId(), m_onboardingSessionId);

    // A pending completion that cannot be written leaves the stored completion as it was.
    if (!writable)
        return;

    // An unknown state writes nothing and leaves the key as it was. While a stored completion is
    // preserved, a false in memory must not replace the true on disk: that true is one of the
    // conditions for preserving it, so the next save would delete the completion.
    if (m_isOnboarded && !(preserve && !*m_isOnboarded))
        d.setValue(AppStateKeys::isOnboarded(), *m_isOnboarded);

    // The new form is written before the old keys are removed, so the completion is on disk in at
    // least one form throughout, and loading prefers the new one.
    auto writeEnvelope = [&d](const QByteArray &data) {
        d.setValue(AppStateKeys::pendingServerCompletionEnvelope(), data);
        d.remove(AppStateKeys::pendingServerCompletionPreferences());
        d.remove(AppStateKeys::pendingServerCompletionBaseline());
    };
    if (preserve) {
        // A durable completion fallback is on disk and not yet adopted: keep it.
        if (envelopeData)
            writeEnvelope(*envelopeData);
        // Leaves before the bridge flag is written. Memory holds false for it in this case, and
        // that would wipe the stored true that keeps the completion preserved.
        return;
    }
    d.setValue(AppStateKeys::onboardingCompletionBridgePending(), m_hasPendingOnboardingCompletionBridge);
    d.setValue(AppStateKeys::onboardingAlertsChosen(), m_hasChosenOnboardingAlerts);
    if (envelopeData) {
        writeEnvelope(*envelopeData);
    } else {
        // Nothing is pending, so both forms must go; an old key left behind would bring the
        // completion back at the next start.
        d.remove(AppStateKeys::pendingServerCompletionEnvelope());
        d.remove(AppStateKeys::pendingServerCompletionPreferences());
        d.remove(AppStateKeys::pendingServerCompletionBaseline());
    }
}

void AppState::persistFeatureTutorialState()
{
    UserDefaults &d = *m_userDefaults;
    // Written only as true; not completed is shown by the key being absent, which is what
    // loadSavedState() tests for.
    if (m_featureTutorialCompleted)
        d.setValue(AppStateKeys::featureTutorialCompleted(), true);
    else
        d.remove(AppStateKeys::featureTutorialCompleted());
    d.setValue(AppStateKeys::featureTutorialVersionSeen(), qint64(m_featureTutorialVersionSeen));
    persistFeatureTutorialVersionForCurrentAccount();
}

void AppState::persistResumeState()
{
    m_userDefaults->setValue(AppStateKeys::resumeIsAnalyzing(), m_resumeIsAnalyzing);
    m_userDefaults->setValue(AppStateKeys::hasResumeUpload(), m_hasResumeUpload);
}

int AppState::persistedFeatureTutorialVersion(qint64 accountId) const
{
    const QVariantMap versions = tourVersionsByAccount(*m_userDefaults);
    // An account with no entry counts as version 0, the same as one that has seen nothing.
    return int(wholeNumber(versions.value(QString::number(accountId))).value_or(0));
}

void AppState::persistFeatureTutorialVersionForCurrentAccount()
{
    if (!m_currentFeatureTutorialAccountId)
        return;
    // Read again and extended, so the entries of other accounts stay. With {"7": 2} stored,
    // account 9 at version 1 gives {"7": 2, "9": 1}, while account 7 at version 1 changes nothing.
    // Version 0 never creates an entry.
    QVariantMap versions = tourVersionsByAccount(*m_userDefaults);
    const QString key = QString::number(*m_currentFeatureTutorialAccountId);
    const qint64 stored = wholeNumber(versions.value(key)).value_or(0);
    // An account's recorded version never goes down.
    if (stored >= m_featureTutorialVersionSeen)
        return;
    versions.insert(key, qint64(m_featureTutorialVersionSeen));
    m_userDefaults->setValue(AppStateKeys::featureTutorialVersionsByAccount(), versions);
}

void AppState::persistDate(const std::optional<QDateTime> &date, const QString &key)
{
    // No date removes the key, so an old one cannot return at the next load. Otherwise 1500 ms is
    // stored as 1.5, the form loadDate() reads.
    if (!date)
        m_userDefaults->remove(key);
    else
        m_userDefaults->setValue(key, double(date->toMSecsSinceEpoch()) / 1000.0);
}

bool AppState::shouldPreserveInFlightCompletionFallbackDuringSave() const
{
    const UserDefaults &d = *m_userDefaults;
    // True when disk holds a finished onboarding with its bridge flag and a readable completion,
    // while memory knows of none of them. Once memory has any one of the three, normal saving
    // takes over. The memory checks come first, so the envelope is decoded only when everything
    // else already fits.
    return !m_pendingServerCompletionPreferences && m_isOnboarded != true && !m_hasPendingOnboardingCompletionBridge &&
           d.boolValue(AppStateKeys::isOnboarded()) && d.boolValue(AppStateKeys::onboardingCompletionBridgePending()) &&
           persistedPendingServerCompletionEnvelope().has_value();
}

// --- sign-out ---

void AppState::reset()
{
    assertOwningThread();
    // Sent before anything is cleared, so listeners can still read the state of the account that
    // is leaving.
    emit accountResetting();
    ActionToastCoordinator::shared().dismiss();
    // Apply prompts and their follow-ups belong to the account that made them.
    ApplyConfirmationCoordinator::shared().resetForSignOut();
    ++m_resetGeneration;
    // The change signal is sent only if a task was really running.
    if (m_preferencesSyncTask.isActive()) {
        m_preferencesSyncTask.cancel();
        emit preferencesSyncTaskChanged();
    }
    m_discoveryPreferenceSync->resetForSignOut();

    setPreferences(JobPreferences());
    // The next account's first server copy then counts as a first one and arrives without a saved
    // notice. The line after it relies on the preferences already being back at their defaults.
    m_hasConfirmedDiscoverySnapshot = false;
    m_authoritativeDiscoveryPreferences = m_preferences;

    setLastJobsOpenedAt(std::nullopt);
    setSelectedJobId(std::nullopt);
    setPendingNavigation(std::nullopt);
    setPendingInfoToast(std::nullopt);
    setHasEnteredMainShellFromPushNavigation(false);

    setHasDismissedQuickStart(false);
    setHasSeenInboxJobs(false);
    setHasOpenedAnyJobDetail(false);
    setHasOpenedFirstTrackedJob(false);
    setHasTakenFirstJobAction(false);
    setHasCompletedFirstMinuteGuide(false);
    setHasDismissedShortcutTutorial(false);
    setHasShownShortcutWalkthroughCompletion(false);
    setShortcutWalkthroughStage(ShortcutWalkthroughStage::OpenFirstJob);
    setShortcutWalkthroughCompletedAt(std::nullopt);
    setShortcutWalkthroughDismissedAt(std::nullopt);
    setHasVisitedInbox(false);
    setHasChangedPreferencesFromSettings(false);
    setHasUsedCommandPalette(false);
    setHasStarredCompany(false);
    setHasImportedNetworkContacts(false);
    setHasDismissedNetworkImportPrompt(false);
    setHasSkippedOnboardingV2(false);
    setIsOnboardingPanelForceShown(false);

    setFeatureTutorialCompleted(false);
    setFeatureTutorialVersionSeen(0);
    // Without an account here, a later save cannot record the zeroed tour version under the
    // account that left.
    m_currentFeatureTutorialAccountId.reset();
    m_currentAuthenticatedAccountId.reset();

    setVoiceV3Enabled(false);
    setVoiceJobAssistantEnabled(false);
    setCandidateExperienceFilterAvailable(false);
    setFeatureFlagsLoaded(false);
    setOnboardingAnalyticsFlow(OnboardingAnalyticsFlow::Form);
    setHasPendingOnboardingCompletionBridge(false);

    setOnboardingSessionId(newSessionId());

    setPendingServerCompletionPreferences(std::nullopt);
    m_pendingServerCompletionBaseline.reset();
    m_pendingServerCompletionAccountId.reset();
    m_pendingOwnerVerificationRequired = false;

    UserDefaults &d = *m_userDefaults;
    setResumeIsAnalyzing(false);
    setHasResumeUpload(false);
    d.remove(AppStateKeys::resumeIsAnalyzing());
    d.remove(AppStateKeys::hasResumeUpload());
    setHasChosenOnboardingAlerts(false);
    d.remove(AppStateKeys::onboardingAlertsChosen());

    // Unknown and not false: whether the next account has finished onboarding is still to be found
    // out. The stored key is removed below to match.
    setIsOnboarded(std::nullopt);
    clearOnboardingEphemeralState();

    // Has to follow the reset of the preferences, or the filters would start from those of the
    // previous account.
    BrowseFilterState::shared().seedFromPreferences(m_preferences, true, true);
    if (m_dependencies.companyRecencyClearer)
        m_dependencies.companyRecencyClearer();

    // The keys are removed, not saved with default values, because their presence carries meaning:
    // a stored preferences key would count as a confirmed copy at the next start. The tour
    // versions by account are not in this list, so an account that returns still has its recorded
    // version.
    for (const QString &key :
         {AppStateKeys::preferences(), AppStateKeys::lastJobsOpened(), AppStateKeys::quickStartDismissed(),
          AppStateKeys::hasSeenInboxJobs(), AppStateKeys::hasOpenedAnyJobDetail(),
          AppStateKeys::hasOpenedFirstTrackedJob(), AppStateKeys::hasTakenFirstJobAction(),
          AppStateKeys::hasCompletedFirstMinuteGuide(), AppStateKeys::hasDismissedShortcutTutorial(),
          AppStateKeys::hasShownShortcutWalkthroughCompletion(), AppStateKeys::shortcutWalkthroughStage(),
          AppStateKeys::shortcutWalkthroughCompletedAt(), AppStateKeys::shortcutWalkthroughDismissedAt(),
          AppStateKeys::hasVisitedInbox(), AppStateKeys::hasChangedPreferencesFromSettings(),
          AppStateKeys::hasUsedCommandPalette(), AppStateKeys::hasStarredCompany(),
          AppStateKeys::hasImportedNetworkContacts(), AppStateKeys::hasDismissedNetworkImportPrompt(),
          AppStateKeys::hasSkippedOnboardingV2(), AppStateKeys::featureTutorialCompleted(),
          AppStateKeys::featureTutorialVersionSeen(), AppStateKeys::isOnboarded(),
          AppStateKeys::onboardingCompletionBridgePending()}) {
        d.remove(key);
    }
    // Rewritten and not removed, so memory and disk agree on the new session id.
    d.setValue(AppStateKeys::onboardingSessionId(), m_onboardingSessionId);
    // Both stored forms go, so shouldPreserveInFlightCompletionFallbackDuringSave() finds nothing
    // of the old account to keep at the next save.
    d.remove(AppStateKeys::pendingServerCompletionEnvelope());
    d.remove(AppStateKeys::pendingServerCompletionPreferences());
    d.remove(AppStateKeys::pendingServerCompletionBaseline());
    d.remove(AppStateKeys::onboardingWizardDraft());
    // A kept voice save belongs to the account that signed out.
    PendingVoiceCompletion::drop(d);

    // The failure count and the next attempt time go together, so the next account's first retry
    // does not inherit a delay earned by this one.
    m_pendingCompletionRetryFailureCount = 0;
    m_nextPendingCompletionAttemptAt.reset();
    cancelPendingCompletionRetryOperation();
    m_pendingCompletionConflictSnapshot.reset();
}

void AppState::clearOnboardingEphemeralState()
{
    // saveState() writes none of these onboarding values, so clearing them needs no matching key
    // removal; the stored wizard draft is a separate key that reset() removes itself.
    setOnboardingSelectedCompanies({});
    setOnboardingFavoritedCompanyIds({});
    setOnboardingPendingFavoriteCompanyIds({});
    setOnboardingPendingUnfavoriteCompanyIds({});
    setOnboardingDreamCompanyNames({});
    setOnboardingPreviewTopJobs({});
    setOnboardingPreviewFavoriteJobs({});
    setOnboardingPreviewFavoriteJobsFailed(false);
}
