/*
 * Drives the job list for one sidebar section: it owns the feed, turns section, search, filter and
 * preference changes into feed queries, and keeps the selection in line with the rows. Until
 * appear runs, section and reveal changes are just remembered; appearTask then applies them and
 * makes the first load. A change of query goes through prepareForScopeChange, then the reveal
 * request and folder count, then the load. Feed signals return here, where they may start a count
 * reconciliation and end in one content notice. Coroutines hold a Self and check it after each
 * wait before touching the controller again.
 */
#include "feed/JobListController.h"

#include "analytics/AnalyticsService.h"
#include "core/AppEvents.h"
#include "core/Clock.h"
#include "core/LinkGate.h"
#include "core/NoticeHold.h"
#include "feed/JobListSelectionReconciliation.h"
#include "feed/ResumeSummaryPresence.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobFeedQueryPolicy.h"
#include "jobs/JobStatusEvents.h"
#include "jobs/JobStatusPolicy.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "sidebar/SidebarViewModel.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "ui/ShortcutCatalog.h"

namespace {

// The wrapper's frame owns the task until it ends, which lets startTask discard the result without
// waiting.
QCoro::Task<> runJobListTask(QCoro::Task<> task)
{
    co_await task;
}

// A service given in the dependencies wins; otherwise the shared instance is used, so callers need
// not test for null.
template<typename T>
T &listServiceOrShared(T *given)
{
    return given ? *given : T::shared();
}

QString feedFilterValueList(QStringList values)
{
    // Sorted so that the same choice reports the same text whatever the order of picking: b, a
    // becomes a,b. The list is a copy, so the caller's order is kept.
    values.sort();
    return values.join(u',');
}

} // namespace

JobListController::JobListController(QObject *parent) : JobListController(JobFeedViewModel::Dependencies(), parent) {}

JobListController::JobListController(JobFeedViewModel::Dependencies dependencies, QObject *parent)
    : QObject(parent), m_dependencies(dependencies), m_feed(std::make_unique<JobFeedViewModel>(dependencies))
{
    connectFeed();
    AppEvents &events = AppEvents::shared();
    connect(&events, &AppEvents::pelloraJobStatusDidChange, this, &JobListController::handleStatusChange);
    connect(&events, &AppEvents::pelloraActionConfirmed, this, &JobListController::handleConfirmed);
    connect(&events, &AppEvents::pelloraActionReverted, this, &JobListController::handleReverted);
    connect(&events, &AppEvents::pelloraJobFeedPreferencesDidChange, this, [this] {
        // Preferences shape the query just in folders that take discovery filters; elsewhere a
        // reload would bring the same jobs.
        if (JobFeedQueryPolicy::includesDiscoveryFilters(JobStatusFilters::apiValue(m_feed->statusFilter())))
            prepareForQueryIdentityChange();
    });
    BrowseFilterState &filters = listServiceOrShared(m_dependencies.browseFilters);
    // The captured reference is to the signal's own sender, so the object exists whenever the
    // lambda runs.
    connect(&filters, &BrowseFilterState::modalityChanged, this,
            [this, &filters] { onBrowseFilterChanged("modality", filters.modalityValue()); });
    connect(&filters, &BrowseFilterState::locationFiltersChanged, this,
            [this, &filters] { onBrowseFilterChanged("location", feedFilterValueList(filters.locationFilterValues())); });
    connect(&filters, &BrowseFilterState::internshipLevelsChanged, this, [this, &filters] {
        onBrowseFilterChanged("internship_level", feedFilterValueList(filters.internshipLevelValues()));
    });
    connect(&filters, &BrowseFilterState::workArrangementsChanged, this, [this, &filters] {
        onBrowseFilterChanged("work_arrangement", feedFilterValueList(filters.workArrangementValues()));
    });
    connect(&filters, &BrowseFilterState::sponsorshipFilterChanged, this,
            [this, &filters] { onBrowseFilterChanged("sponsorship_mode", filters.sponsorshipFilterValue()); });
}

JobListController::~JobListController()
{
    m_lifetime.cancel();
    disappear();
}

void JobListController::connectFeed()
{
    JobFeedViewModel *feed = m_feed.get();
    connect(feed, &JobFeedViewModel::jobsVersionChanged, this, [this] {
        // The selected job's row moves when rows before it leave or arrive, so the list is
        // told its row again.
        emit selectionChanged();
        // Before the first appearance there is no visit to record and no selection to reconcile;
        // appearTask does both after its load.
        if (!m_appeared)
            return;
        if (m_section == SidebarSection::NewJobs && !m_feed->jobs().isEmpty())
            listServiceOrShared(m_dependencies.appState).recordInboxJobsSeen();
        reconcileSelectionAfterJobsUpdate();
        // Cheap to call on each version change: it returns at once unless a loaded workflow folder
        // is empty against a positive count.
        startTask(m_feed->reconcileExactFolderCountIfNeeded());
        notifyContent();
    });
    connect(feed, &JobFeedViewModel::errorMessageChanged, this, [this] {
        // Clearing an error also raises this signal, but just a present error calls for another
        // look at the selection.
        if (m_appeared && m_feed->errorMessage())
            reconcileSelectionAfterJobsUpdate();
        notifyContent();
    });
    connect(feed, &JobFeedViewModel::indicatorsChanged, this, &JobListController::notifyContent);
    connect(feed, &JobFeedViewModel::pagingChanged, this, &JobListController::notifyContent);
    connect(feed, &JobFeedViewModel::sortOrderChanged, this, &JobListController::notifyContent);
    connect(feed, &JobFeedViewModel::searchTextChanged, this, [this] {
        // Typing raises this repeatedly, so the reload behind it is the debounced one.
        if (m_appeared)
            prepareForQueryIdentityChange();
        notifyContent();
    });
    // New rows: a commit is still owed only for a row the feed still draws as departing.
    connect(feed, &JobFeedViewModel::jobsReplaced, this, [this] {
        std::erase_if(m_pendingRemovalTasks, [this](const auto &entry) { return !m_feed->isPendingRemoval(entry.first); });
    });
}

void JobListController::notifyContent()
{
    // Under a hold the notice becomes a debt, however many calls arrive, and setSection pays it
    // once when its hold ends.
    if (m_contentHolds > 0)
        m_contentOwed = true;
    else
        emit contentChanged();
}

void JobListController::setSidebar(SidebarViewModel *sidebar)
{
    if (m_sidebar == sidebar)
        return;
    // The old sidebar's connections are cut by handle; otherwise it would go on changing the
    // selection of a list that now follows another.
    for (const auto &connection : std::as_const(m_sidebarConnections))
        disconnect(connection);
    m_sidebarConnections.clear();
    m_sidebar = sidebar;
    connectSidebar();
    emit sidebarChanged();
}

void JobListController::connectSidebar()
{
    if (!m_sidebar)
        return;
    m_sidebarConnections << connect(m_sidebar, &SidebarViewModel::selectedJobIdChanged, this,
                                    &JobListController::onSelectionChanged);
    m_sidebarConnections << connect(m_sidebar, &SidebarViewModel::detailJobIdChanged, this, [this] {
        // The detail pane can move to another job by itself. An empty result means the selection
        // stays as it is.
        const auto select = JobListSelectionReconciliation::selectionForDetailChange(detailJobId(), selectedJobId(),
                                                                                     m_feed->jobIds());
        if (select)
            setSelectedJobId(select);
    });
    m_sidebarConnections << connect(m_sidebar, &SidebarViewModel::folderCountsChanged, this, [this] {
        if (!m_appeared)
            return;
        // The count has to be in the feed before the reconciliation starts, since that reads it at
        // once.
        m_feed->setSelectedFolderCountState(folderCountState());
        startTask(reconcileCount(Self(this)));
    });
}

// --- section and query ----------------------------------------------------------------------

void JobListController::setSectionValue(const QString &value)
{
    // The list follows the sidebar's job folders only: on the way to a section with no job
    // feed (Profile, Settings) it is about to go, and a feed of no folder is nobody's to read.
    const auto section = SidebarSections::fromRawValue(value);
    if (section && SidebarSections::statusFilter(*section))
        setSection(*section);
}

void JobListController::setSection(SidebarSection section)
{
    if (m_section == section)
        return;
    // The rows are emptied and, from the next folder's cached first page, filled again
    // within this call: the view hears of its content once, as it ends, so it neither hides
    // the rows nor shows the loading placeholder in between.
    const NoticeHold hold(this, m_contentHolds, [this] {
        // Reading and clearing the debt in one step keeps it from being paid twice.
        if (std::exchange(m_contentOwed, false))
            emit contentChanged();
    });
    m_section = section;
    emit sectionChanged();
    notifyContent();
    // appearTask applies whichever section is current by then.
    if (!m_appeared)
        return;
    applySection();
    // The old folder's job is deselected before the new rows arrive, so it is not carried into a
    // folder it may not belong to.
    setSelectedJobId(std::nullopt);
    setDetailJobId(std::nullopt);
    m_feed->prepareForScopeChange();
    applyIndependentResourceContext();
    if (section == SidebarSection::NewJobs)
        listServiceOrShared(m_dependencies.appState).recordInboxVisited();
    // The coroutine runs up to its first wait inside this call, so rows from a cached page arrive
    // while the hold above is still open.
    startTask(sectionReload(Self(this)));
}

QCoro::Task<> JobListController::sectionReload(Self self)
{
    auto load = self->m_feed->loadJobs({.reset = true});
    co_await load;
    if (!self)
        co_return;
    // The retry may fill an empty folder, so the selection is settled after it and not straight
    // after the first load.
    auto reconcile = self->m_feed->reconcileExactFolderCountIfNeeded();
    co_await reconcile;
    if (self)
        self->reconcileSelectionAfterJobsUpdate();
}

QCoro::Task<> JobListController::reconcileCount(Self self)
{
    auto reconcile = self->m_feed->reconcileExactFolderCountIfNeeded();
    co_await reconcile;
}

QString JobListController::revealRequestIDValue() const
{
    return m_revealRequestID ? m_revealRequestID->rawValue.toString(QUuid::WithoutBraces) : QString();
}

void JobListController::setRevealRequestIDValue(const QString &value)
{
    // Empty or malformed text parses to a null id, which stands for no reveal request.
    const QUuid uuid(value);
    const std::optional<ResourceRevealRequestID> id =
        uuid.isNull() ? std::nullopt : std::optional(ResourceRevealRequestID{uuid});
    if (id == m_revealRequestID)
        return;
    m_revealRequestID = id;
    emit revealRequestIDChanged();
    // Before the appearance the id is just stored; applyIndependentResourceContext hands it over
    // later.
    if (m_appeared)
        m_feed->configureReveal(id);
}

JobFeedViewModel::Scope JobListController::scopeOf(SidebarSection section)
{
    JobFeedViewModel::Scope scope;
    // A section without a status filter falls back to All, and Best Match alone starts sorted by
    // match. Favorites are off in each new scope.
    scope.status = SidebarSections::statusFilter(section).value_or(JobStatusFilter::All);
    scope.sort = section == SidebarSection::BestMatch ? JobSort::Match : JobSort::Newest;
    scope.favoriteCompaniesOnly = false;
    return scope;
}

// A new list's search is empty, so its first query is its section's scope alone.
JobFeedFilters JobListController::firstPageQuery(const JobPreferences &preferences,
                                                 const BrowseFilterState &browseFilters)
{
    return JobFeedViewModel::feedQuery(scopeOf(firstSection), preferences, browseFilters);
}

void JobListController::applySection()
{
    const JobFeedViewModel::Scope scope = scopeOf(m_section);
    m_feed->setStatusFilter(scope.status);
    m_feed->setSortOrder(scope.sort);
    m_feed->setFavoriteCompaniesOnly(scope.favoriteCompaniesOnly);
}

// Best Match is handed the New folder's own count, so that the subset is cut once, here,
// and the list shows the size the sidebar shows.
std::optional<SidebarCountState> JobListController::folderCountState() const
{
    if (!m_sidebar)
        return std::nullopt;
    const SidebarSection counted =
        m_section == SidebarSection::BestMatch ? SidebarSection::NewJobs : m_section;
    return m_sidebar->countState(counted);
}

void JobListController::applyIndependentResourceContext()
{
    m_feed->configureReveal(m_revealRequestID);
    m_feed->setSelectedFolderCountState(folderCountState());
}

// The common route for a changed query: leave the old scope, hand over the reveal request and
// count again, then reload after a pause so that quick changes share one request.
void JobListController::prepareForQueryIdentityChange()
{
    m_feed->prepareForScopeChange();
    applyIndependentResourceContext();
    m_feed->debouncedRefresh();
}

void JobListController::appear()
{
    startTask(appearTask());
}

QCoro::Task<> JobListController::appearTask()
{
    Self self(this);
    // Set before the load, because the feed's signals arrive during it and their handlers do
    // nothing for a list that has not appeared.
    m_appeared = true;
    applySection();
    applyIndependentResourceContext();
    auto load = m_feed->loadJobs({.reset = true});
    co_await load;
    if (!self)
        co_return;
    auto reconcile = m_feed->reconcileExactFolderCountIfNeeded();
    co_await reconcile;
    if (!self)
        co_return;
    reconcileSelectionAfterJobsUpdate();
    AppState &store = listServiceOrShared(m_dependencies.appState);
    if (m_section == SidebarSection::NewJobs && !m_feed->jobs().isEmpty())
        store.recordInboxJobsSeen();
    store.recordJobsTabOpened();
    if (m_section == SidebarSection::NewJobs)
        store.recordInboxVisited();
    // Reported after the reconciliation, so the count includes rows that a retry brought in.
    // Leaving during either wait sends no event.
    listServiceOrShared(m_dependencies.analytics)
        .track(QStringLiteral("job_list_viewed"), {{QStringLiteral("section"), SidebarSections::title(m_section)},
                                                   {QStringLiteral("result_count"), int(m_feed->jobs().size())}});
    auto resume = loadResumeSummaryForBanners(self);
    co_await resume;
}

// Once per appearance; a failure or an answer without success leaves the banner up.
QCoro::Task<> JobListController::loadResumeSummaryForBanners(Self self)
{
    APIClient &api = listServiceOrShared(self->m_dependencies.apiClient);
    auto request = api.makeRequest<ResumeSummaryPresence>(QStringLiteral("/api/roleseek/resume"));
    const auto answer = co_await request;
    // Self is tested first, and the answer's value is read after ok has confirmed there is one.
    if (!self || !answer.ok() || !answer.value().success)
        co_return;
    self->m_hasResume = answer.value().hasResume;
    self->notifyContent();
}

void JobListController::disappear()
{
    // Cancelled before the map lets go of them, so pending removals are told to stop and not
    // merely forgotten.
    for (auto &entry : m_pendingRemovalTasks)
        entry.second->cancel();
    m_pendingRemovalTasks.clear();
    m_refreshTask.cancel();
    m_detailPrefetch.cancel();
}

void JobListController::startTask(QCoro::Task<> task)
{
    runJobListTask(std::move(task));
}

// --- feed options and searches ------------------------------------------------------------

void JobListController::applyFeedOptions(std::optional<bool> favoriteCompaniesOnly, std::optional<bool> bestMatch)
{
    const bool favorites = m_feed->favoriteCompaniesOnly();
    const bool match = m_feed->sortOrder() == JobSort::Match;
    const bool favChanged = favoriteCompaniesOnly && *favoriteCompaniesOnly != favorites;
    const bool bestChanged = bestMatch && *bestMatch != match;
    if (!favChanged && !bestChanged)
        return;
    if (favoriteCompaniesOnly)
        m_feed->setFavoriteCompaniesOnly(*favoriteCompaniesOnly);
    // The Best Match section keeps its match sort even when asked for false; in New Jobs the same
    // false gives Newest.
    if (bestMatch)
        m_feed->setSortOrder(*bestMatch || m_section == SidebarSection::BestMatch ? JobSort::Match : JobSort::Newest);
    prepareForQueryIdentityChange();
    AnalyticsService &analytics = listServiceOrShared(m_dependencies.analytics);
    if (favChanged)
        analytics.track(QStringLiteral("filter_favorites_toggled"),
                        {{QStringLiteral("enabled"), *favoriteCompaniesOnly}, {QStringLiteral("section"), sectionValue()}});
    if (bestChanged)
        analytics.track(QStringLiteral("filter_best_match_toggled"),
                        {{QStringLiteral("enabled"), *bestMatch}, {QStringLiteral("section"), sectionValue()}});
    notifyContent();
}

void JobListController::toggleFavorites()
{
    applyFeedOptions(!m_feed->favoriteCompaniesOnly(), std::nullopt);
}

void JobListController::toggleBestMatch()
{
    // The toggle belongs to New Jobs, whose rows can be sorted either way; in other sections the
    // call does nothing.
    if (m_section != SidebarSection::NewJobs)
        return;
    applyFeedOptions(std::nullopt, m_feed->sortOrder() != JobSort::Match);
}

void JobListController::submitSearch()
{
    listServiceOrShared(m_dependencies.analytics)
        .track(QStringLiteral("search_performed"), {{QStringLiteral("query"), m_feed->searchText().trimmed()},
                                                    {QStringLiteral("surface"), QStringLiteral("jobs")},
                                                    {QStringLiteral("section"), sectionValue()}});
    // A submitted search loads at once instead of waiting out the debounce that typing goes
    // through.
    m_feed->startLoad();
}

void JobListController::clearSearchAndRefresh()
{
    // The text is emptied before the refresh, so the refresh asks for the unfiltered folder.
    m_feed->setSearchText(QString());
    m_feed->startRefresh();
}

void JobListController::refreshFromEmptyState()
{
    m_feed->startRefresh();
}

void JobListController::onBrowseFilterChanged(const QString &filterType, const QString &value)
{
    if (!m_appeared)
        return;
    listServiceOrShared(m_dependencies.analytics)
        .track(QStringLiteral("filter_changed"), {{QStringLiteral("filter_type"), filterType},
                                                  {QStringLiteral("surface"), QStringLiteral("jobs")},
                                                  {QStringLiteral("section"), sectionValue()},
                                                  {QStringLiteral("value"), value}});
    // The event above is sent in any folder, but the reload is made just where the filter is part
    // of the query.
    if (JobFeedQueryPolicy::includesDiscoveryFilters(JobStatusFilters::apiValue(m_feed->statusFilter())))
        prepareForQueryIdentityChange();
}

bool JobListController::showsRoleReset() const
{
    // Canonical values are counted, so a stored entry that canonicalises to nothing does not offer
    // a reset.
    return !JobPreferences::canonicalJobFunctions(listServiceOrShared(m_dependencies.appState).preferences().wantedJobFunctions)
                .isEmpty();
}

void JobListController::showAllRoles()
{
    AppState &store = listServiceOrShared(m_dependencies.appState);
    // With no role filter set there is nothing to clear, so neither an event nor a reload follows.
    if (!showsRoleReset())
        return;
    listServiceOrShared(m_dependencies.analytics)
        .track(QStringLiteral("filter_changed"), {{QStringLiteral("filter_type"), QStringLiteral("job_function")},
                                                  {QStringLiteral("surface"), QStringLiteral("jobs")},
                                                  {QStringLiteral("section"), sectionValue()},
                                                  {QStringLiteral("value"), QString()}});
    // Edited as a copy and handed back whole, which leaves the other preferences as they were.
    JobPreferences preferences = store.preferences();
    preferences.wantedJobFunctions.clear();
    store.updatePreferences(preferences, false, true);
    store.syncPreferencesDebounced();
    if (JobFeedQueryPolicy::includesDiscoveryFilters(JobStatusFilters::apiValue(m_feed->statusFilter())))
        prepareForQueryIdentityChange();
}

void JobListController::triggerQuickStartRefresh()
{
    m_refreshTask.start([self = Self(this)](CancellationToken token) { return quickStartRefresh(self, token); });
}

QCoro::Task<> JobListController::quickStartRefresh(Self self, CancellationToken token)
{
    // The token is looked at before the refresh starts; it is not passed on to the refresh itself.
    if (!self || token.isCancelled())
        co_return;
    auto refresh = self->m_feed->refresh();
    co_await refresh;
}

void JobListController::openFirstJob()
{
    // With no rows there is nothing to select: a refresh is started instead, and the call ends
    // without opening a job or recording one as opened.
    if (m_feed->jobs().isEmpty()) {
        triggerQuickStartRefresh();
        return;
    }
    setSelectedJobId(m_feed->jobs().first().id());
    listServiceOrShared(m_dependencies.appState).recordJobDetailOpened();
}

bool JobListController::openInBrowser(const QVariant &jobId)
{
    const auto row = m_feed->rowOfJob(jobId);
    // A negative row means the job is not in the feed. Like a missing address, it gives false
    // without trying a link.
    if (row < 0)
        return false;
    const QString address = m_feed->jobs().at(row).jobUrl();
    if (address.isEmpty())
        return false;
    // Strict parsing turns a malformed address into an invalid QUrl instead of repairing it, and
    // the gate's answer becomes the result.
    return LinkGate::open(QUrl(address, QUrl::StrictMode));
}
