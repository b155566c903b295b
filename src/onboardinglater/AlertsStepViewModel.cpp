/*
 * Keeps the step's alert choice (cadence, favourites only, digest) in line with settings read and
 * written through host functions, and runs two cancellable coroutines: one finds out whether the
 * user has favourites, the other saves the choice, asks for permission and continues the wizard.
 * Changes come in through store signals and hostChanged(), and both may restart the favourites
 * check, whose result can switch the favourite options off. Edit flags decide whether later
 * outside values may still replace the choice. appear() has to come first, because edits and
 * requests are ignored while the step is not shown.
 */
#include "onboardinglater/AlertsStepViewModel.h"

#include "onboardinglater/NotificationAlertRules.h"
#include "companies/CompanyEndpoints.h"
#include "jobs/JobFormatters.h"
#include "jobs/LocationRegion.h"
#include "state/AppState.h"

namespace AlertRules = NotificationAlertRules;

// The store pointer must not be null, as it is dereferenced here. It is read from m_deps because
// the parameter has already been moved from.
AlertsStepViewModel::AlertsStepViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_store(*m_deps.store)
{
    // The fallback lets the scope check dereference the client without testing it.
    if (!m_deps.api)
        m_deps.api = &m_store.apiClient();
}

AlertsStepViewModel::~AlertsStepViewModel()
{
    disappear();
}

// --- lifecycle ---

int AlertsStepViewModel::appear()
{
    // A visit whose page has not gone yet ends here.
    disappear();
    m_shown = true;
    // One handler serves all five signals, since storeChanged() works everything out again from
    // the store and does not need to know what changed.
    const auto notify = [this] { storeChanged(); };
    m_connections = {
        connect(&m_store, &AppState::onboardingSessionIdChanged, this, notify),
        connect(&m_store, &AppState::onboardingSelectedCompaniesChanged, this, notify),
        connect(&m_store, &AppState::onboardingFavoritedCompanyIdsChanged, this, notify),
        connect(&m_store, &AppState::onboardingPreviewTopJobsChanged, this, notify),
        connect(&m_store, &AppState::onboardingPreviewFavoriteJobsChanged, this, notify),
    };
    m_store.trackOnboardingStepViewed(OnboardingStep::PushPermission);
    // The old scope id has to be cleared before restartScopeTaskIfNeeded() runs below, or a second
    // showing with the same session and favourites would start no check.
    startFreshShowing();
    m_lastBoundSettings = boundNotificationSettings();
    loadNotificationSelection(m_lastBoundSettings);
    restartScopeTaskIfNeeded();
    emit changed();
    return m_visits.begin();
}

// The step is built once per wizard but shown many times: each showing starts from the
// wizard's values with no edits and an unchecked scope, as a new screen would. Edits of an
// earlier showing must not decide what a later scope result overwrites.
void AlertsStepViewModel::startFreshShowing()
{
    clearRequestAndEdits();
    // With no session remembered, the next scope check seeds the choice again even if the session
    // is still the same.
    m_notificationStateSessionId.reset();
    m_scopeTask.cancel();
    m_scopeTaskId.reset();
}

// No request running, no edits, the scope not checked yet.
void AlertsStepViewModel::clearRequestAndEdits()
{
    m_requestTask.cancel();
    m_isRequesting = false;
    m_hasEditedNotificationSelection = false;
    m_hasEditedFavoriteOnlySelection = false;
    m_hasEditedFavoriteDigestSelection = false;
    m_favoriteScopeStatus = FavoriteAlertScopeStatus::Checking;
}

// A page can report its end after a newer appear() has begun. Its number is then no longer the
// latest, and ignoring the call keeps the newer showing alive.
void AlertsStepViewModel::disappear(int visit)
{
    if (m_visits.isLatest(visit))
        disappear();
}

// Repeated calls return at the first test, so appear() and the destructor can call this freely.
// The choice and its edit flags stay as they are until the next appear() resets them.
void AlertsStepViewModel::disappear()
{
    if (!m_shown)
        return;
    m_shown = false;
    for (const auto &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_requestTask.cancel();
    // Has to be cleared here, because a cancelled request returns without touching the busy state.
    m_isRequesting = false;
    m_scopeTask.cancel();
    m_scopeTaskId.reset();
    emit changed();
}

void AlertsStepViewModel::hostChanged()
{
    if (!m_shown)
        return;
    const NotificationSettingsSelection bound = boundNotificationSettings();
    // The remembered value is updated around this object's own writes, so a difference here means
    // the host's settings changed from outside.
    if (bound != m_lastBoundSettings) {
        m_lastBoundSettings = bound;
        // Once the user has edited, outside changes no longer overwrite the choice.
        if (const auto settings = AlertRules::notificationSettingsAfterBindingChange(bound, m_hasEditedNotificationSelection))
            loadNotificationSelection(*settings);
    }
    // Runs even when the settings are equal, because hasFavoriteContext() also depends on the
    // host's requiresReconciliation.
    restartScopeTaskIfNeeded();
    emit changed();
}

void AlertsStepViewModel::storeChanged()
{
    restartScopeTaskIfNeeded();
    emit changed();
}

// The id pairs the session with whether favourites are known, so a check is repeated only when one
// of them changes. The first favourite turns (session, false) into (session, true) and starts a
// new check; a second favourite leaves the pair equal and starts nothing.
void AlertsStepViewModel::restartScopeTaskIfNeeded()
{
    const ScopeRefreshId id{m_store.onboardingSessionId(), hasFavoriteContext()};
    if (m_scopeTaskId == id)
        return;
    // Stored before the start: the check emits changed() and may call the host early on, and a
    // call that comes back here must find the id already in place.
    m_scopeTaskId = id;
    m_scopeTask.start([self = QPointer(this)](CancellationToken token) { return runScopeCheck(self, std::move(token)); });
}

// --- the scope check ---

QCoro::Task<> AlertsStepViewModel::runScopeCheck(QPointer<AlertsStepViewModel> self, CancellationToken token)
{
    // Seeding comes first, because applyScopeStatus() works on the selection and edit flags that
    // it leaves behind.
    self->prepareNotificationStateForCurrentSession();
    const QString sessionId = self->m_store.onboardingSessionId();
    self->m_favoriteScopeStatus = FavoriteAlertScopeStatus::Checking;
    emit self->changed();
    // The order matters: a destroyed object must be noticed before its store is read. The session
    // is compared as well, so a reply to a request sent under an earlier session is dropped.
    const auto stale = [&] { return !self || token.isCancelled() || self->m_store.onboardingSessionId() != sessionId; };

    // Favourites already known locally settle the question without a request.
    if (self->hasFavoriteContext()) {
        self->applyScopeStatus(FavoriteAlertScopeStatus::Confirmed);
        co_return;
    }
    auto request = CompanyEndpoints::getFavoriteCompanies(*self->m_deps.api, CompanyDiscoveryFilters{}, true);
    const auto reply = co_await request;
    if (stale())
        co_return;
    // A failed request and a reply that reports no success end alike, as Failed, which keeps them
    // apart from a successful reply with an empty list.
    if (!reply || !reply.value().success) {
        self->applyScopeStatus(FavoriteAlertScopeStatus::Failed);
        co_return;
    }
    QList<CompanyListItem> favorites;
    for (const APICompany &company : reply.value().companies)
        favorites.append(CompanyListItem(company));
    const FavoriteAlertScopeStatus status = AlertRules::favoriteAlertScopeStatus(true, favorites.size());
    // The callback may change the store, start a newer check or destroy this object, which is why
    // stale() is asked again afterwards.
    if (self->m_deps.host.favoritesResolved)
        self->m_deps.host.favoritesResolved(favorites);
    if (stale())
        co_return;
    self->applyScopeStatus(status);
}

// Runs its body once for each change of session. The former session id is passed to the seed rule,
// so it must not be replaced before the end; on the first pass of a showing it is absent.
void AlertsStepViewModel::prepareNotificationStateForCurrentSession()
{
    const QString current = m_store.onboardingSessionId();
    if (m_notificationStateSessionId == current)
        return;
    const JobPreferences &saved = m_store.preferences();
    const OnboardingNotificationSessionSeed seed = AlertRules::onboardingNotificationSessionSeed(
        m_notificationStateSessionId, current, boundNotificationSettings(),
        {saved.notificationFrequency, saved.notificationsFavoritesOnly, saved.favoritesDailyDigest});
    // Cancels a request begun under the former session and drops that session's edits, so they
    // cannot hold back the values loaded below.
    clearRequestAndEdits();
    if (seed.resetsBindings && m_deps.host.resetForSession) {
        m_deps.host.resetForSession(seed.settings);
        // Read back after the reset, so that hostChanged() does not take the reset for an outside
        // change.
        m_lastBoundSettings = boundNotificationSettings();
    }
    loadNotificationSelection(seed.settings);
    m_notificationStateSessionId = current;
}

// Ends in one of three ways. An edited choice is adjusted to the new status and written to the
// host. An unedited one is loaded again from the host once favourites are confirmed, which brings
// back switches that an earlier status had turned off. Otherwise both switches go off locally and
// nothing is written, so the host's values remain for a later confirmation.
void AlertsStepViewModel::applyScopeStatus(FavoriteAlertScopeStatus status)
{
    m_favoriteScopeStatus = status;
    // The effective status counts favourites that arrived while the request ran: a Failed result
    // is treated as Confirmed if the store knows a favourite by now.
    const FavoriteAlertScopeStatus effective = effectiveFavoriteScopeStatus();
    if (m_hasEditedNotificationSelection) {
        const FavoriteAlertSelection kept =
            AlertRules::favoriteAlertSelectionAfterScopeRefresh(m_favoriteOnlyEnabled, m_favoriteDigestEnabled, effective);
        m_favoriteOnlyEnabled = kept.favoriteOnlyEnabled;
        m_favoriteDigestEnabled = kept.favoriteDigestEnabled;
        persistEditedNotificationSelection();
    } else if (effective == FavoriteAlertScopeStatus::Confirmed) {
        loadNotificationSelection(boundNotificationSettings());
    } else {
        m_favoriteOnlyEnabled = false;
        m_favoriteDigestEnabled = false;
    }
    emit changed();
}

// --- the choice ---

NotificationSettingsSelection AlertsStepViewModel::boundNotificationSettings() const
{
    // A host without this function is read as default settings.
    return m_deps.host.boundSettings ? m_deps.host.boundSettings() : NotificationSettingsSelection{};
}

void AlertsStepViewModel::loadNotificationSelection(const NotificationSettingsSelection &settings)
{
    m_selectedCadence = NotificationCadences::fromNotificationFrequency(settings.notificationFrequency);
    // Favourites only goes with the realtime cadence: settings that ask for it under another
    // frequency load with the switch off. The digest is loaded whatever the cadence.
    m_favoriteOnlyEnabled = m_selectedCadence == NotificationCadence::Realtime && settings.notificationsFavoritesOnly;
    m_favoriteDigestEnabled = settings.favoritesDailyDigest;
}

// Besides returning the settings to save, this writes the resolved switches back into the fields,
// so it can change what the page shows. An empty result means the choice cannot be committed:
// runRequest() then stops, and persistEditedNotificationSelection() saves the frequency alone.
std::optional<NotificationSettingsSelection> AlertsStepViewModel::resolvedNotificationSettings()
{
    const FavoriteAlertScopeStatus effective = effectiveFavoriteScopeStatus();
    const auto resolved = AlertRules::resolvedNotificationSelection(m_selectedCadence, m_favoriteOnlyEnabled,
                                                               m_favoriteDigestEnabled, effective);
    if (!resolved)
        return std::nullopt;
    m_favoriteOnlyEnabled = resolved->favoriteOnlyEnabled;
    m_favoriteDigestEnabled = resolved->favoriteDigestEnabled;
    return AlertRules::committedNotificationSettings(*resolved, boundNotificationSettings(),
                                                m_hasEditedNotificationSelection, m_hasEditedFavoriteOnlySelection,
                                                m_hasEditedFavoriteDigestSelection, effective);
}

void AlertsStepViewModel::applyNotificationSettings(const NotificationSettingsSelection &settings)
{
    // Our own writes are not outside changes: remember them before the wizard notifies.
    m_lastBoundSettings = settings;
    if (m_deps.host.writeFrequency)
        m_deps.host.writeFrequency(settings.notificationFrequency);
    if (m_deps.host.writeFavoritesOnly)
        m_deps.host.writeFavoritesOnly(settings.notificationsFavoritesOnly);
    if (m_deps.host.writeDailyDigest)
        m_deps.host.writeDailyDigest(settings.favoritesDailyDigest);
    // The host is read again because it may not hold exactly what was passed, for example when one
    // of the write functions is not set.
    m_lastBoundSettings = boundNotificationSettings();
}

// Saves an edit at once instead of waiting for the enable button. The frequency is written on its
// own first, so the cadence is kept even when the favourite options do not resolve.
void AlertsStepViewModel::persistEditedNotificationSelection()
{
    const QString frequency = NotificationCadences::notificationFrequency(m_selectedCadence);
    // Only this field is updated in advance, so a notification caused by the frequency write
    // compares equal in hostChanged().
    m_lastBoundSettings.notificationFrequency = frequency;
    if (m_deps.host.writeFrequency)
        m_deps.host.writeFrequency(frequency);
    m_lastBoundSettings = boundNotificationSettings();
    if (const auto settings = resolvedNotificationSettings())
        applyNotificationSettings(*settings);
}

void AlertsStepViewModel::selectCadence(const QString &raw)
{
    // Text that names no cadence is ignored and does not count as an edit.
    if (const auto cadence = NotificationCadences::fromRawValue(raw))
        selectCadence(*cadence);
}

void AlertsStepViewModel::selectCadence(NotificationCadence cadence)
{
    if (!m_shown)
        return;
    m_hasEditedNotificationSelection = true;
    m_selectedCadence = cadence;
    // Has to be asked before the switch is cleared below. The rule looks at the value from before
    // the change, and after the clearing it would be given false each time.
    if (AlertRules::shouldRecordFavoriteOnlyOptOut(cadence, m_favoriteOnlyEnabled))
        m_hasEditedFavoriteOnlySelection = true;
    if (cadence != NotificationCadence::Realtime)
        m_favoriteOnlyEnabled = false;
    persistEditedNotificationSelection();
    emit changed();
}

void AlertsStepViewModel::toggleFavoriteOnly()
{
    // The rule is tested here too, so a call that arrives while the page's switch is disabled
    // changes nothing.
    if (!m_shown || !favoriteOnlyToggleEnabled())
        return;
    m_hasEditedNotificationSelection = true;
    m_hasEditedFavoriteOnlySelection = true;
    m_favoriteOnlyEnabled = !m_favoriteOnlyEnabled;
    persistEditedNotificationSelection();
    emit changed();
}

void AlertsStepViewModel::toggleFavoriteDigest()
{
    if (!m_shown || !favoriteDigestToggleEnabled())
        return;
    m_hasEditedNotificationSelection = true;
    // Each switch has its own flag beside the general one, because committedNotificationSettings()
    // takes all three to combine the choice with the host's values.
    m_hasEditedFavoriteDigestSelection = true;
    m_favoriteDigestEnabled = !m_favoriteDigestEnabled;
    persistEditedNotificationSelection();
    emit changed();
}

// --- the permission request ---

void AlertsStepViewModel::enableAlerts()
{
    // Checked before any task starts: a second press would otherwise cancel the running
    // request and leave it unable to clear the busy state, disabling both buttons.
    if (!m_shown || m_isRequesting || !canRequestNotifications())
        return;
    // The coroutine gets a QPointer, as it can resume after this object is gone.
    m_requestTask.start([self = QPointer(this)](CancellationToken token) { return runRequest(self, std::move(token)); });
}

void AlertsStepViewModel::skip()
{
    // Refused while a request runs, since that request will itself move the wizard on. Edits made
    // before a skip stay saved, because each was written to the host when it was made.
    if (!m_shown || m_isRequesting)
        return;
    if (m_deps.host.onSkip)
        m_deps.host.onSkip();
}

// Saves the choice, reads the permission status, acts on the route chosen for it, prepares
// delivery if permission is granted, and then continues the wizard. After each await it checks
// that the object still exists and the token is live. A cancelled run returns without clearing the
// busy state, because disappear() or clearRequestAndEdits() has already done so.
QCoro::Task<> AlertsStepViewModel::runRequest(QPointer<AlertsStepViewModel> self, CancellationToken token)
{
    if (self->m_isRequesting)
        co_return;
    self->m_isRequesting = true;
    emit self->changed();

    const auto settings = self->resolvedNotificationSettings();
    if (!settings) {
        self->finishRequest(token);
        co_return;
    }
    // The choice is stored before permission is read, so it stays saved if the user refuses or
    // leaves the page during the prompt.
    self->applyNotificationSettings(*settings);
    self->m_store.trackOnboardingEvent(QStringLiteral("onboarding_notification_mode_selected"),
                                       OnboardingStep::PushPermission,
                                       {{QStringLiteral("cadence"), self->cadenceName()},
                                        {QStringLiteral("favoriteOnly"), settings->notificationsFavoritesOnly},
                                        {QStringLiteral("favoriteDigest"), settings->favoritesDailyDigest}});

    // Copied into the coroutine, so the functions outlive this object while an await is pending.
    const AlertPermissionAccess permission = self->m_deps.permission;
    auto read = permission.status();
    const NotificationPermissionStatus status = co_await read;
    if (!self || token.isCancelled())
        co_return;

    const NotificationPermissionRoute route = NotificationPermissionRoute::forStatus(status);
    // Only the prompt replaces this value; the other actions keep what the route says.
    bool granted = route.granted;
    switch (route.action) {
    case NotificationPermissionRoute::Action::OpenSettings:
        // Recorded as not granted, because the wizard goes on without waiting for what the user
        // does in the settings.
        self->trackPermissionResult(false, route.source);
        permission.openSystemNotificationSettings();
        break;
    case NotificationPermissionRoute::Action::None:
        self->trackPermissionResult(false, route.source);
        break;
    case NotificationPermissionRoute::Action::Prompt: {
        auto prompt = permission.requestPermission();
        granted = co_await prompt;
        if (!self || token.isCancelled())
            co_return;
        self->trackPermissionResult(granted, route.source);
        break;
    }
    case NotificationPermissionRoute::Action::MakeDeliveryReady:
        self->trackPermissionResult(true, route.source);
        break;
    }
    if (granted) {
        auto ready = permission.ensureReadyAfterSignIn();
        co_await ready;
        if (!self || token.isCancelled())
            co_return;
    }
    // Reached whether or not permission was granted, so a refusal does not hold the user on this
    // step.
    if (self->m_deps.host.onContinue)
        self->m_deps.host.onContinue();
    // Continuing can destroy this object, so the pointer is tested again. If it only led to
    // disappear(), the token is cancelled and finishRequest() does nothing.
    if (self)
        self->finishRequest(token);
}

void AlertsStepViewModel::finishRequest(const CancellationToken &token)
{
    // Whoever cancelled the token has reset the busy state already, and a newer request may be
    // running by now; clearing the flag here would let the buttons start another one beside it.
    if (token.isCancelled())
        return;
    m_isRequesting = false;
    m_requestTask.cancel();
    emit changed();
}

void AlertsStepViewModel::trackPermissionResult(bool granted, const QString &source)
{
    m_store.trackOnboardingEvent(QStringLiteral("onboarding_push_permission_completed"), OnboardingStep::PushPermission,
                                 {{QStringLiteral("granted"), granted}, {QStringLiteral("source"), source}});
}

// --- derived reads ---

QList<CompanyListItem> AlertsStepViewModel::confirmedFavoriteCompanies() const
{
    const QSet<qint64> &favorited = m_store.onboardingFavoritedCompanyIds();
    QList<CompanyListItem> confirmed;
    for (const CompanyListItem &company : m_store.onboardingSelectedCompanies()) {
        // Either sign is enough: the mark on the company itself or its id in the store's set, so a
        // favourite counts even where its list item is not marked. The result keeps the order of
        // the selection.
        if (company.isFavorite || favorited.contains(company.id))
            confirmed.append(company);
    }
    return confirmed;
}

QStringList AlertsStepViewModel::favoriteCompanyNames() const
{
    QStringList names;
    for (const CompanyListItem &company : confirmedFavoriteCompanies())
        names.append(company.name);
    return AlertRules::uniqueCompanyNames(names);
}

bool AlertsStepViewModel::hasFavoriteContext() const
{
    // While the host still has to reconcile, locally known favourites do not count, and the scope
    // check asks the server instead.
    if (m_deps.host.requiresReconciliation && m_deps.host.requiresReconciliation())
        return false;
    // An id alone is enough. If a favourited company is not in the selection, this is true while
    // favoriteCompanyNames() is empty.
    return !confirmedFavoriteCompanies().isEmpty() || !m_store.onboardingFavoritedCompanyIds().isEmpty();
}

// The stored status matters only while no favourites are known. After a Failed check, a newly
// saved favourite gives Confirmed here at once, before the next check has run.
FavoriteAlertScopeStatus AlertsStepViewModel::effectiveFavoriteScopeStatus() const
{
    return hasFavoriteContext() ? FavoriteAlertScopeStatus::Confirmed : m_favoriteScopeStatus;
}

bool AlertsStepViewModel::shouldShowFavoriteControls() const
{
    return AlertRules::shouldShowFavoriteAlertControls(hasFavoriteContext(), m_favoriteOnlyEnabled, m_favoriteDigestEnabled,
                                                  effectiveFavoriteScopeStatus());
}

bool AlertsStepViewModel::showsFavoriteOnlyOption() const
{
    return AlertRules::visibleFavoriteAlertRows(m_selectedCadence).contains(FavoriteAlertRowKind::InstantFavoriteOnly);
}

QString AlertsStepViewModel::favoriteDisclosure() const
{
    return AlertRules::notificationFavoriteContextDisclosure(hasFavoriteContext(), effectiveFavoriteScopeStatus());
}

bool AlertsStepViewModel::favoriteOnlyToggleEnabled() const
{
    return AlertRules::shouldEnableFavoriteOnlyToggle(m_selectedCadence, m_favoriteOnlyEnabled,
                                                 effectiveFavoriteScopeStatus());
}

bool AlertsStepViewModel::favoriteDigestToggleEnabled() const
{
    return AlertRules::shouldEnableFavoriteDigestToggle(m_favoriteDigestEnabled, effectiveFavoriteScopeStatus());
}

QString AlertsStepViewModel::favoriteOnlySubtitle() const
{
    return QStringLiteral("Instant alerts only from ") + AlertRules::notificationFavoriteContextLabel(favoriteCompanyNames())
           + QStringLiteral(".");
}

QString AlertsStepViewModel::favoriteDigestSubtitle() const
{
    return QStringLiteral("Morning summary for ") + AlertRules::notificationFavoriteContextLabel(favoriteCompanyNames())
           + QStringLiteral(".");
}

QString AlertsStepViewModel::favoriteOnlyDisabledSubtitle() const
{
    return FavoriteAlertScopeStatuses::favoriteOnlyDisabledSubtitle(effectiveFavoriteScopeStatus());
}

QString AlertsStepViewModel::favoriteDigestDisabledSubtitle() const
{
    // The stored status: it tells why the digest is off even when the context is not known.
    return FavoriteAlertScopeStatuses::favoriteOnlyDisabledSubtitle(m_favoriteScopeStatus);
}

// Asks the same rule as resolvedNotificationSettings() but leaves the switches untouched, so
// bindings can read it at any time. enableAlerts() relies on it to refuse a choice that
// runRequest() could not commit.
bool AlertsStepViewModel::canRequestNotifications() const
{
    return AlertRules::resolvedNotificationSelection(m_selectedCadence, m_favoriteOnlyEnabled, m_favoriteDigestEnabled,
                                                effectiveFavoriteScopeStatus())
        .has_value();
}

QVariantList AlertsStepViewModel::cadenceOptions() const
{
    QVariantList options;
    for (NotificationCadence cadence : NotificationCadences::allCases()) {
        // The raw value is the form that selectCadence() parses, so a page can hand it back
        // unchanged.
        options.append(QVariantMap{
            {QStringLiteral("raw"), NotificationCadences::rawValue(cadence)},
            {QStringLiteral("title"), NotificationCadences::title(cadence)},
            {QStringLiteral("subtitle"), NotificationCadences::subtitle(cadence)},
            {QStringLiteral("icon"), NotificationCadences::icon(cadence)},
            {QStringLiteral("identifier"), NotificationCadences::accessibilityIdentifier(cadence)},
        });
    }
    return options;
}

OnboardingNotificationPreviewSelection AlertsStepViewModel::previewSelection() const
{
    return AlertRules::onboardingNotificationPreviewSelection(
        m_store.onboardingPreviewFavoriteJobs(), m_store.onboardingPreviewTopJobs(),
        effectiveFavoriteScopeStatus() == FavoriteAlertScopeStatus::Confirmed);
}

namespace {

QVariantMap previewItem(const JobPosting &job, bool showsFavoriteStar)
{
    QStringList details;
    const QString location = job.displayLocation();
    if (!location.isEmpty())
        details.append(location);
    // Skipped both when there is no salary and when its text is empty, so no stray separator
    // appears. Title "Engineer" with location "Berlin" and no salary gives "Engineer - Berlin".
    if (const auto salary = JobFormatters::formatSalaryRange(job.salaryRange()); salary && !salary->isEmpty())
        details.append(*salary);
    QString subtitle = job.title();
    if (!details.isEmpty())
        subtitle += QStringLiteral(" - ") + details.join(QStringLiteral(" - "));
    const auto logo = job.companyLogoURL();
    return {
        {QStringLiteral("id"), job.id()},
        {QStringLiteral("title"), QStringLiteral("New role at ") + job.companyName()},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("companyName"), job.companyName()},
        {QStringLiteral("logoUrl"), logo ? logo->toString() : QString()},
        {QStringLiteral("showsFavoriteStar"), showsFavoriteStar},
    };
}

} // namespace

QVariantList AlertsStepViewModel::previewItems() const
{
    const OnboardingNotificationPreviewSelection selection = previewSelection();
    QVariantList items;
    // Without any job to show, one made-up item stands in, worded from the cadence and the user's
    // preferences. Its id of -1 marks it as no real posting. The host's preferences come before
    // the store's.
    if (selection.jobs.isEmpty()) {
        const JobPreferences preferences = m_deps.host.preferences ? m_deps.host.preferences() : m_store.preferences();
        const QString location = LocationRegions::browseDisplaySummary(
            LocationRegions::browseDefaults(preferences.locationFilterStorage));
        items.append(QVariantMap{
            {QStringLiteral("id"), -1},
            {QStringLiteral("title"),
             NotificationCadences::previewTitle(m_selectedCadence, preferences.onboardingRoleSummary())},
            {QStringLiteral("subtitle"), NotificationCadences::previewSubtitle(m_selectedCadence, location)},
            {QStringLiteral("companyName"), QStringLiteral("Pellora")},
            {QStringLiteral("logoUrl"), QString()},
            {QStringLiteral("showsFavoriteStar"), false},
        });
        return items;
    }
    // At most three previews, taken in the order of the selection: of five jobs, those at 0, 1 and
    // 2 are shown.
    for (qsizetype i = 0; i < selection.jobs.size() && i < 3; ++i)
        items.append(previewItem(selection.jobs.at(i), selection.showsFavoriteStar));
    return items;
}
