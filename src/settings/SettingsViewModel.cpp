/*
 * Keeps the settings screen's copy of the job preferences, writes changes to the store at once and
 * uploads them after a delay. appear connects to the store and takes its values; disappear
 * disconnects and flushes a waiting upload. A preference setter changes m_preferences, emits,
 * records an event and calls savePreferences, whose timer leads to syncPreferences. Store changes
 * come in through followStore, which replays an unsent change on top of them. Turning
 * favourites-only on is the exception: it waits for a company count before it is saved.
 */
#include "settings/SettingsViewModel.h"

#include "settings/ConnectAIConfig.h"
#include "settings/DelayedAction.h"
#include "settings/DesktopAssistant.h"
#include "settings/SearchFocusPreviewGate.h"
#include "settings/SettingsText.h"

#include "analytics/AnalyticsService.h"
#include "companies/CompanyEndpoints.h"
#include "core/ApplicationInfo.h"
#include "core/Clock.h"
#include "core/LinkGate.h"
#include "core/UITestMode.h"
#include "core/UserDefaults.h"
#include "jobs/JobFunction.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "preferences/FilterControlRoomDraft.h"
#include "state/AppState.h"
#include "state/DiscoveryPreferenceSync.h"
#include "state/SettingsDiscoverySummary.h"
#include "ui/Clipboard.h"

namespace {

// Gives each empty function the application's own service, so a caller sets just the ones it wants
// to replace and the methods below call them without a null check. The object pointers are not
// filled here; they get their fallbacks where they are read.
SettingsViewModel::Dependencies settingsDefaults(SettingsViewModel::Dependencies d)
{
    if (!d.track)
        d.track = [](const QString &event, const QVariantMap &properties) {
            AnalyticsService::shared().track(event, properties);
        };
    if (!d.favoriteCompaniesCount)
        d.favoriteCompaniesCount = [] {
            return CompanyEndpoints::getCachedFavoriteCompaniesCount(APIClient::shared(), CompanyDiscoveryFilters{});
        };
    if (!d.analyticsEnabled)
        d.analyticsEnabled = [] { return AnalyticsService::shared().isEnabled(); };
    if (!d.setAnalyticsEnabled)
        d.setAnalyticsEnabled = [](bool enabled) {
            // The signed-in state is read when the switch is written, not when this default is
            // made.
            AnalyticsService::shared().setEnabled(enabled, APIClient::shared().isAuthenticated(), &UserDefaults::standard());
        };
    if (!d.copyText)
        d.copyText = [](const QString &text) { Clipboard::copyText(text); };
    if (!d.openUrl)
        d.openUrl = [](const QUrl &url) { return LinkGate::open(url); };
    if (!d.findDesktopAssistant)
        d.findDesktopAssistant = []() -> std::optional<QString> {
            // Without a launcher an entry could not be started, so the assistant counts as absent.
            if (DesktopAssistant::launcherPath().isEmpty())
                return std::nullopt;
            return DesktopAssistant::findEntry(DesktopAssistant::dataDirectories());
        };
    if (!d.launchDesktopAssistant)
        d.launchDesktopAssistant = [](const QString &entry) {
            return DesktopAssistant::launch(DesktopAssistant::launcherPath(), entry);
        };
    return d;
}

} // namespace

SettingsViewModel::SettingsViewModel(QObject *parent) : SettingsViewModel(Dependencies{}, parent) {}

// m_appState may stay null here, which leaves setAppState time to supply a store before appear
// falls back to the shared one. The other members read m_deps, so it has to be declared before
// them.
SettingsViewModel::SettingsViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_deps(settingsDefaults(std::move(dependencies))), m_appState(m_deps.appState),
      m_browseFilters(m_deps.browseFilters ? m_deps.browseFilters : &BrowseFilterState::shared()),
      m_clock(m_deps.clock ? m_deps.clock : &Clock::shared())
{
    m_analyticsEnabled = m_deps.analyticsEnabled();
    // Unlike the connections made in appear, this one lasts as long as the object. It is also what
    // announces this screen's own write, since setSearchFocusPreviewEnabled emits nothing itself.
    connect(&previewDefaults(), &UserDefaults::valueChanged, this, [this](const QString &key) {
        if (key == SearchFocusPreviewGate::defaultsKey())
            emit searchFocusPreviewEnabledChanged();
    });
}

SettingsViewModel::~SettingsViewModel()
{
    // A screen destroyed while shown still hands its waiting change to the store.
    if (m_shown)
        disappear();
}

void SettingsViewModel::setAppState(AppState *appState)
{
    // Refused while shown: the connections made in appear belong to the current store and would go
    // on following it.
    if (m_shown || m_appState == appState)
        return;
    m_appState = appState;
    emit sourcesChanged();
}

UserDefaults &SettingsViewModel::previewDefaults() const
{
    return m_deps.previewDefaults ? *m_deps.previewDefaults : UITestMode::persistenceDefaults();
}

UserDefaults &SettingsViewModel::analyticsDefaults() const
{
    return m_deps.analyticsDefaults ? *m_deps.analyticsDefaults : UserDefaults::standard();
}

// --- appearing ----------------------------------------------------------------------------

void SettingsViewModel::appear()
{
    if (m_shown)
        return;
    if (!m_appState)
        m_appState = &AppState::shared();
    m_shown = true;
    // The analytics switch is the application's, not this screen's: the settings window and
    // the main window's settings section each keep a screen, and may show both at once.
    m_sourceConnections = {
        connect(m_appState, &AppState::preferencesChanged, this, &SettingsViewModel::followStore),
        connect(m_browseFilters, &BrowseFilterState::filtersChanged, this, &SettingsViewModel::refreshSummary),
        connect(&analyticsDefaults(), &UserDefaults::valueChanged, this,
                [this](const QString &key) {
                    if (key == AnalyticsService::enabledKey())
                        readAnalyticsEnabled();
                }),
    };
    // Nothing followed the switch while the screen was hidden, so it is read again.
    readAnalyticsEnabled();
    m_deps.track(QStringLiteral("settings_opened"), {});
    // What an earlier showing left: its status and copy feedback have had their time.
    if (!m_statusMessage.isEmpty() && !m_isSaving)
        clearStatus();
    if (std::exchange(m_didCopyMcpUrl, false))
        emit didCopyMcpUrlChanged();
    // Store changes made while the screen was hidden were not followed either; this catches up
    // with them.
    adoptPreferences(m_appState->preferences());
    refreshDesktopAssistant();
}

void SettingsViewModel::disappear()
{
    if (!m_shown)
        return;
    m_shown = false;
    // Disconnected before the flush, so store signals set off by the flush do not come back into
    // followStore.
    for (const auto &connection : std::as_const(m_sourceConnections))
        disconnect(connection);
    m_sourceConnections.clear();
    flushPendingSave();
    // With these timers cancelled, leftover status and copy feedback stay set until the next
    // appear clears them.
    m_statusClearTask.cancel();
    m_copyResetTask.cancel();
}

void SettingsViewModel::forgetAccount()
{
    // A count still under way finds another number when it returns and changes nothing.
    ++m_favoritesCheck;
    if (std::exchange(m_favoritesCheckPending, false)) {
        // The waiting "on" was not saved, so the shown switch goes back without a store write.
        m_preferences.notificationsFavoritesOnly = false;
        emit preferencesChanged();
    }
    setShowNoFavoritesAlert(false);
}

// --- following the store ------------------------------------------------------------------

void SettingsViewModel::followStore()
{
    if (!m_appState)
        return;
    // The check below normalizes this screen's copy first, so a difference that normalizing
    // removes does not count as a change from outside.
    JobPreferences stored = m_appState->preferences();
    // A copy the store took from the server while this screen's change waits for its upload
    // would otherwise replace the change, and the upload would send the copy back: the
    // change is replayed on the copy, and the store holds the result until the upload.
    if (m_savePending && !(stored == DiscoveryPreferenceSync::normalizedJobPreferences(storedCopy()))) {
        // The user's change is what differs between the baseline and this copy. If the digest was
        // turned on here and the stored copy arrives with another frequency, the result is meant
        // to carry both.
        JobPreferences replayed = storedCopy().rebased(stored, m_unsentBaseline);
        // The copy just taken becomes the new baseline, so a further one is compared with it and
        // not with an outdated state.
        m_unsentBaseline = std::move(stored);
        adoptPreferences(std::move(replayed));
        // Written last: if this call makes the store signal again, followStore already sees the
        // new copy and baseline, finds them equal to the store and does not replay a second time.
        m_appState->updatePreferences(storedCopy(), true, true);
        return;
    }
    adoptPreferences(std::move(stored));
}

void SettingsViewModel::adoptPreferences(JobPreferences preferences)
{
    // A switch waiting for its favourites check keeps showing on.
    if (m_favoritesCheckPending)
        preferences.notificationsFavoritesOnly = true;
    // Compared after the waiting switch was put back, so a store copy that differs in that switch
    // alone causes no signal.
    const bool changed = !(preferences == m_preferences);
    m_preferences = std::move(preferences);
    if (changed)
        emit preferencesChanged();
    // Runs even when the preferences are equal, because the summary also depends on the browse
    // filters; it drops out by itself when nothing differs.
    refreshSummary();
}

// What the store may hold: m_preferences, but with favourites-only off while its check runs. If
// the digest is changed during the check, the screen shows both on and the store gets the digest
// on and favourites-only off.
JobPreferences SettingsViewModel::storedCopy() const
{
    JobPreferences copy = m_preferences;
    if (m_favoritesCheckPending)
        copy.notificationsFavoritesOnly = false;
    return copy;
}

void SettingsViewModel::refreshSummary()
{
    if (!m_browseFilters)
        return;
    const SettingsDiscoverySummary summary(FilterControlRoomDraft::seed(m_preferences, *m_browseFilters));
    const QString more = summary.moreLine();
    // One signal covers all five values, so it is sent when at least one of them differs.
    if (m_activeFilterCount == summary.activeFilterCount && m_summaryRoles == summary.roles
        && m_summaryLocation == summary.location && m_summaryJobType == summary.jobType && m_summaryMore == more)
        return;
    m_activeFilterCount = summary.activeFilterCount;
    m_summaryRoles = summary.roles;
    m_summaryLocation = summary.location;
    m_summaryJobType = summary.jobType;
    m_summaryMore = more;
    emit summaryChanged();
}

// --- the switches -------------------------------------------------------------------------

void SettingsViewModel::recordPreferenceChange(const QString &key, const QVariant &value)
{
    m_deps.track(QStringLiteral("preference_changed"), {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
}

// There is no test for an unchanged value: every call records an event and saves.
void SettingsViewModel::setFavoritesDailyDigest(bool enabled)
{
    m_preferences.favoritesDailyDigest = enabled;
    emit preferencesChanged();
    recordPreferenceChange(QStringLiteral("favorites_daily_digest"), enabled);
    savePreferences();
}

void SettingsViewModel::setNotificationFrequency(const QString &frequency)
{
    m_preferences.notificationFrequency = frequency;
    emit preferencesChanged();
    recordPreferenceChange(QStringLiteral("notification_frequency"), frequency);
    savePreferences();
}

void SettingsViewModel::setNotificationsFavoritesOnly(bool enabled)
{
    // Each write takes a new number, which makes older checks void. Counting from zero, on, off
    // and on again take 1, 2 and 3; when the count of check 1 arrives, 1 differs from 3 and is
    // ignored.
    const int check = ++m_favoritesCheck;
    m_preferences.notificationsFavoritesOnly = enabled;
    emit preferencesChanged();
    if (!enabled) {
        m_favoritesCheckPending = false;
        recordPreferenceChange(QStringLiteral("notifications_favorites_only"), false);
        savePreferences();
        return;
    }
    // Set before the coroutine starts, since it runs at once up to its first wait and may even
    // finish inside the call; set afterwards, the flag could stay on with no check left to clear
    // it.
    m_favoritesCheckPending = true;
    checkFavorites(this, check);
}

// Favourites-only alerts need a favourite company; the count says whether there is one.
QCoro::Task<> SettingsViewModel::checkFavorites(QPointer<SettingsViewModel> self, int check)
{
    // self may be used unchecked up to the wait below. After it the screen may be gone, which is
    // why the coroutine takes a QPointer and not this.
    auto request = self->m_deps.favoriteCompaniesCount();
    const Result<int, APIError> count = co_await request;
    // A later write of the switch decides instead.
    if (!self || self->m_favoritesCheck != check)
        co_return;
    // Cleared before saving: storedCopy would otherwise still write the switch as off.
    self->m_favoritesCheckPending = false;
    // A failed request is treated like a count of zero: the switch goes back off and the alert
    // shows.
    if (count.ok() && count.value() != 0) {
        self->recordPreferenceChange(QStringLiteral("notifications_favorites_only"), true);
        self->savePreferences();
        co_return;
    }
    // No save is needed, because storedCopy kept the waiting "on" away from the store.
    self->m_preferences.notificationsFavoritesOnly = false;
    emit self->preferencesChanged();
    self->setShowNoFavoritesAlert(true);
}

QStringList SettingsViewModel::wantedJobFunctions() const
{
    return JobPreferences::canonicalJobFunctions(m_preferences.wantedJobFunctions);
}

bool SettingsViewModel::isJobFunctionOn(const QString &raw) const
{
    const QStringList wanted = wantedJobFunctions();
    // An empty list stands for all roles, so each role reads as on.
    return wanted.isEmpty() || wanted.contains(raw);
}

void SettingsViewModel::toggleJobFunction(const QString &raw)
{
    // With an empty list the first press on a role therefore asks to turn it off, not on.
    const bool enabled = !isJobFunctionOn(raw);
    const QStringList proposed =
        JobPreferences::toggledJobFunctionsForAllRolesUI(m_preferences.wantedJobFunctions, raw, enabled);
    // The helper may return the selection unchanged; then nothing is emitted, recorded or saved.
    if (proposed == wantedJobFunctions())
        return;
    m_preferences.wantedJobFunctions = proposed;
    emit preferencesChanged();
    // The roles are part of the summary, which is renewed here without waiting for the store's
    // signal.
    refreshSummary();
    m_deps.track(QStringLiteral("preference_changed"), {{QStringLiteral("key"), QStringLiteral("wanted_job_function")},
                                                        {QStringLiteral("function"), raw},
                                                        {QStringLiteral("enabled"), enabled}});
    savePreferences();
}

void SettingsViewModel::setShowNoFavoritesAlert(bool shown)
{
    if (m_showNoFavoritesAlert == shown)
        return;
    m_showNoFavoritesAlert = shown;
    emit showNoFavoritesAlertChanged();
}

void SettingsViewModel::readAnalyticsEnabled()
{
    const bool enabled = m_deps.analyticsEnabled();
    if (m_analyticsEnabled == enabled)
        return;
    m_analyticsEnabled = enabled;
    emit analyticsEnabledChanged();
}

// The opt-out is recorded before the client stops; an opt-in goes through the started client.
void SettingsViewModel::setAnalyticsEnabled(bool enabled)
{
    // The shown value changes before the write, so when the defaults report the write,
    // readAnalyticsEnabled finds the same value and does not emit again.
    if (m_analyticsEnabled != enabled) {
        m_analyticsEnabled = enabled;
        emit analyticsEnabledChanged();
    }
    if (enabled)
        m_deps.setAnalyticsEnabled(true);
    recordPreferenceChange(QStringLiteral("analytics_enabled"), enabled);
    if (!enabled)
        m_deps.setAnalyticsEnabled(false);
    setStatus(enabled ? QStringLiteral("Analytics enabled") : QStringLiteral("Analytics disabled"), false);
}

// --- saving -------------------------------------------------------------------------------

void SettingsViewModel::savePreferences()
{
    // Before a store is known, the change stays in this screen's copy.
    if (!m_appState)
        return;
    m_appState->recordPreferencesChanged();
    // Taken for the first unsent change and kept for those that follow, so a replay covers them
    // all. It has to be read before updatePreferences puts the changed copy into the store.
    if (!m_savePending)
        m_unsentBaseline = m_appState->authoritativeDiscoveryPreferences();
    // Set before the store write, so a store signal during that write is handled as one with a
    // change still waiting.
    m_savePending = true;
    m_appState->updatePreferences(storedCopy(), true, true);
    DelayedAction::start(m_saveTask, *m_clock, saveDelay, this, [this] {
        // From here on followStore adopts what the store reports instead of replaying, and leaving
        // the screen does not flush the same change again.
        m_savePending = false;
        syncPreferences(this);
    });
}

// Leaving before the upload started: the store uploads the change now; nobody is left to
// show its outcome.
void SettingsViewModel::flushPendingSave()
{
    // Cancelled first, so the timer cannot start a second upload of the change.
    m_saveTask.cancel();
    if (!std::exchange(m_savePending, false) || !m_appState)
        return;
    auto flush = m_appState->flushPendingPreferenceSync(storedCopy());
    Q_UNUSED(flush);
}

QCoro::Task<> SettingsViewModel::syncPreferences(QPointer<SettingsViewModel> self)
{
    // The store is held by a guarded pointer of its own, and without one there is nothing to
    // upload to.
    QPointer<AppState> store = self->m_appState;
    if (!store)
        co_return;
    self->setSaving(true);
    auto flush = store->flushPendingPreferenceSync(self->storedCopy());
    const std::optional<JobPreferences> synced = co_await flush;
    // The screen may have been destroyed during the upload; the store has the result either way.
    if (!self)
        co_return;
    // No value means the upload brought nothing back. The change is still in the store from
    // savePreferences, hence "Saved locally", marked as an error.
    if (synced) {
        self->adoptPreferences(*synced);
        self->setStatus(QStringLiteral("Saved"), false);
    } else {
        self->setStatus(QStringLiteral("Saved locally"), true);
    }
    // Ends after the status is set, so the screen does not pass through a moment with neither
    // saving nor a result.
    self->setSaving(false);
}

void SettingsViewModel::setSaving(bool saving)
{
    if (m_isSaving == saving)
        return;
    m_isSaving = saving;
    emit statusChanged();
}

void SettingsViewModel::setStatus(const QString &message, bool isError)
{
    // The same message again does not restart the timer: a second "Saved" while the first is
    // showing goes away when the first one's time is up. A message set while hidden gets no timer
    // and is cleared by the next appear.
    const bool restart = message != m_statusMessage;
    m_statusMessage = message;
    m_isStatusError = isError;
    emit statusChanged();
    if (restart && m_shown)
        DelayedAction::start(m_statusClearTask, *m_clock, statusLifetime, this, [this] { clearStatus(); });
}

void SettingsViewModel::clearStatus()
{
    m_statusMessage.clear();
    m_isStatusError = false;
    emit statusChanged();
}

// --- developer preview --------------------------------------------------------------------

bool SettingsViewModel::searchFocusPreviewEnabled() const
{
    // Read from the defaults on every call; with no cached copy, two open screens cannot disagree.
    return SearchFocusPreviewGate::isEnabled(previewDefaults());
}

void SettingsViewModel::setSearchFocusPreviewEnabled(bool enabled)
{
    SearchFocusPreviewGate::setEnabled(enabled, previewDefaults());
    m_deps.track(QStringLiteral("developer_preview_toggled"),
                 {{QStringLiteral("feature"), QStringLiteral("search_focus")}, {QStringLiteral("enabled"), enabled}});
}

// --- AI connector -------------------------------------------------------------------------

QString SettingsViewModel::mcpUrl() const { return ConnectAIConfig::mcpUrlString(); }
QUrl SettingsViewModel::setupGuideUrl() const { return ConnectAIConfig::setupGuideUrl(); }

void SettingsViewModel::copyMcpUrl()
{
    m_deps.copyText(mcpUrl());
    // A second press while the feedback is showing copies again but sends no further signal.
    if (!m_didCopyMcpUrl) {
        m_didCopyMcpUrl = true;
        emit didCopyMcpUrlChanged();
    }
    m_deps.track(QStringLiteral("settings_mcp_url_copied"), {{QStringLiteral("source"), QStringLiteral("settings_page")}});
    DelayedAction::start(m_copyResetTask, *m_clock, copyFeedbackLifetime, this, [this] {
        m_didCopyMcpUrl = false;
        emit didCopyMcpUrlChanged();
    });
}

void SettingsViewModel::openSetupGuide()
{
    m_deps.track(QStringLiteral("settings_mcp_setup_guide_clicked"),
                 {{QStringLiteral("source"), QStringLiteral("settings_page")}});
    // The click is recorded even when the address is invalid and nothing opens.
    if (setupGuideUrl().isValid())
        m_deps.openUrl(setupGuideUrl());
}

void SettingsViewModel::refreshDesktopAssistant()
{
    // Looked up at each appear, so an assistant installed or removed while the screen was hidden
    // is noticed at the next showing.
    const std::optional<QString> entry = m_deps.findDesktopAssistant();
    if (entry == m_desktopAssistantEntry)
        return;
    m_desktopAssistantEntry = entry;
    emit desktopAssistantChanged();
}

void SettingsViewModel::openDesktopAssistant()
{
    // Uses the entry from the last lookup; without one the call does nothing.
    if (m_desktopAssistantEntry)
        m_deps.launchDesktopAssistant(*m_desktopAssistantEntry);
}

// --- the rest -----------------------------------------------------------------------------

QVariantList SettingsViewModel::jobFunctions() const
{
    // The "raw" value of a row is what isJobFunctionOn and toggleJobFunction take; the name and
    // the color are for display.
    QVariantList rows;
    for (const JobFunction function : JobFunctions::allCases())
        rows.append(QVariantMap{{QStringLiteral("raw"), JobFunctions::rawValue(function)},
                                {QStringLiteral("name"), JobFunctions::displayName(function)},
                                {QStringLiteral("color"), JobFunctions::color(function)}});
    return rows;
}

QString SettingsViewModel::aboutVersion() const
{
    return SettingsText::aboutVersion(ApplicationInfo::version(), ApplicationInfo::build());
}

QString SettingsViewModel::updatesVersion() const
{
    return SettingsText::updatesVersion(ApplicationInfo::version(), ApplicationInfo::build());
}

QString SettingsViewModel::updatesStatus(bool canCheckForUpdates) const
{
    return SettingsText::updatesStatus(canCheckForUpdates);
}

// Goes through the replaceable opener, which is the link gate unless the caller supplied another.
void SettingsViewModel::openPage(const QUrl &url) { m_deps.openUrl(url); }

void SettingsViewModel::recordFiltersOpened() { m_deps.track(QStringLiteral("settings_filters_opened"), {}); }

void SettingsViewModel::recordTutorialReplayClicked()
{
    m_deps.track(QStringLiteral("settings_feature_tutorial_replay_clicked"), {});
}
