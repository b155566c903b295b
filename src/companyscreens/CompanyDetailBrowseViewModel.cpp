/*
 * Loads one company's jobs page by page and turns them into rows, counts and menu entries. Loads
 * run through the static coroutine fetch: a reset shows a cached answer if there is one, then the
 * server's, then updates the total that ignores search and functions; a further page appends.
 * Typed text and filter changes reach fetch after a short pause, while start, retry and
 * requestMore call it without one. Two loading flags keep loads apart, and a reset asked for
 * during a load is remembered and started when that load ends. jobsChanged announces new results
 * and rebuilds the rows.
 */
#include "companyscreens/CompanyDetailBrowseViewModel.h"

#include "analytics/AnalyticsService.h"
#include "companies/CompanyFavoriteEvents.h"
#include "companies/CompanyFavoriteWriter.h"
#include "companies/CompanyFunctionDistribution.h"
#include "companyscreens/CompanyBrowseDefaults.h"
#include "core/AppEvents.h"
#include "core/Clock.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobFormatters.h"
#include "jobs/JobModality.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "sidebar/SidebarViewModel.h"
#include "state/AppState.h"

#include <QJsonObject>

#include <algorithm>

using namespace std::chrono_literals;

// Delegates with an empty company so that the row model, the star and all connections are set up
// by one constructor, then drops that company. Until setCompany runs, m_company is empty and fetch
// returns at once.
CompanyDetailBrowseViewModel::CompanyDetailBrowseViewModel(QObject *parent)
    : CompanyDetailBrowseViewModel(CompanyListItem(APICompany{}), Dependencies{}, parent)
{
    m_company.reset();
}

CompanyDetailBrowseViewModel::CompanyDetailBrowseViewModel(const CompanyListItem &company, Dependencies deps,
                                                           QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
{
    // Must come first: the code below dereferences apiClient and browseFilters, which callers may
    // leave null.
    fillCompanyBrowseDefaults(m_deps);
    m_jobRows = new KeyedListModel<QVariantMap, qint64>([](const QVariantMap &row) { return row.value(QStringLiteral("id")).toLongLong(); },
                                                        [](const QVariantMap &row) { return QVariant(row); }, this);
    // A page appends rows and a change replaces only the rows it touches, so the list
    // keeps its place. The search narrows or widens the loaded jobs as it is typed; the
    // server's answer to it follows after the pause. A search over many loaded pages can
    // scatter its changes: the rows are then rewritten where they stand, never reset.
    m_jobRows->setScatteredChange(KeyedListModel<QVariantMap, qint64>::ScatteredChange::RewriteInPlace);
    // Connected before setCompany at the end of the constructor, whose jobsChanged then does the
    // first row refresh.
    connect(this, &CompanyDetailBrowseViewModel::jobsChanged, this, &CompanyDetailBrowseViewModel::refreshJobRows);
    connect(this, &CompanyDetailBrowseViewModel::searchTextChanged, this, &CompanyDetailBrowseViewModel::refreshJobRows);
    // Copied out so that the star callback holds the function itself and needs no access to this
    // object.
    auto recordStarred = m_deps.recordCompanyStarred;
    m_favorite = new CompanyFavoriteController(company.id, company.isFavorite,
        CompanyFavoriteWriter::through(*m_deps.apiClient), [recordStarred](qint64 id, bool value) {
            CompanyFavoriteEvents::post(id, value);
            AnalyticsService::shared().track(value ? QStringLiteral("company_favorited") : QStringLiteral("company_unfavorited"),
                                             {{QStringLiteral("company_id"), id}, {QStringLiteral("source"), QStringLiteral("company_detail")}});
            // Only starring calls recordStarred; unstarring is posted and tracked but not recorded
            // there.
            if (value)
                recordStarred();
        }, this);
    // Brings in star changes made elsewhere. The controller is the connection's context, so the
    // connection ends with it. An event that lacks the id or the value is ignored.
    connect(&AppEvents::shared(), &AppEvents::pelloraCompanyFavoriteDidChange, m_favorite, [this](const QVariantMap &info) {
        const auto id = CompanyFavoriteEvents::companyId(info);
        const auto value = CompanyFavoriteEvents::isFavorite(info);
        if (id && value)
            m_favorite->applyExternal(*id, *value);
    });
    followBrowseFilters();
    setCompany(company);
}

CompanyDetailBrowseViewModel::~CompanyDetailBrowseViewModel() = default;

// Switches the pane to a company without starting a load. Both totals begin as the company's own
// job count and are replaced as answers arrive. The function menu is recomputed before the
// signals, because availableFunctions is announced by jobsChanged.
void CompanyDetailBrowseViewModel::setCompany(const CompanyListItem &company)
{
    m_company = company;
    m_activeChildLocations = DiscoveryChildLocations::from(m_deps.preferences(), m_deps.browseFilters->locationFilters());
    m_matchingCount = company.totalJobCount;
    m_totalCount = company.totalJobCount;
    m_favorite->reset(company.id, company.isFavorite);
    recomputeAvailableFunctions();
    emit companyChanged();
    emit jobsChanged();
}

QVariantMap CompanyDetailBrowseViewModel::companyMap() const
{
    return m_company ? m_company->toVariantMap() : QVariantMap();
}

// A map that does not parse is ignored, and so is one equal to the current company: writing the
// same value again would otherwise put both totals back to the company's count.
void CompanyDetailBrowseViewModel::setCompanyMap(const QVariantMap &company)
{
    const auto wire = APICompany::fromJson(QJsonObject::fromVariantMap(company));
    if (wire && (!m_company || *m_company != CompanyListItem(*wire)))
        setCompany(CompanyListItem(*wire));
}

// Gives the search as the server and the local filter use it: "  intern " becomes "intern", and
// text of spaces alone counts as no search.
std::optional<QString> CompanyDetailBrowseViewModel::normalizedSearchQuery() const
{
    const QString query = m_searchText.trimmed();
    return query.isEmpty() ? std::nullopt : std::optional<QString>(query);
}

QStringList CompanyDetailBrowseViewModel::requestedJobFunctions() const
{
    QStringList raw;
    for (JobFunction function : m_selectedFunctions)
        raw << JobFunctions::rawValue(function);
    // A QSet has no fixed order, so sorting makes the same selection always give the same list.
    raw.sort();
    return raw;
}

// A reset reads the saved locations afresh; a further page reuses those of the last reset, so a
// preference changed in between cannot mix two location filters in one list.
DiscoveryChildLocations CompanyDetailBrowseViewModel::childLocationsForRequest(bool reset)
{
    if (reset)
        m_activeChildLocations = DiscoveryChildLocations::from(m_deps.preferences(), m_deps.browseFilters->locationFilters());
    return m_activeChildLocations;
}

// Identifies the filters behind the structural total. Functions and search are left out because
// that total ignores them, so typing does not change the key. Missing values stay as empty fields
// to keep positions distinct: a lone state X ends the key in "|X|", a lone province X in "||X".
QString CompanyDetailBrowseViewModel::structuralKey(const DiscoveryChildLocations &child) const
{
    const BrowseFilterState &filters = *m_deps.browseFilters;
    return QStringList{JobModalities::rawValue(filters.modality()), filters.locationString(),
                       filters.internshipLevelsAPIValue().value_or(QStringList()).join(u','),
                       filters.workArrangementsAPIValue().value_or(QString()), child.usState.value_or(QString()),
                       child.caProvinces.value_or(QString())}
        .join(u'|');
}

// Builds the request for one page from the current browse filters, selection and search. The
// locations come from the caller, so that the page and the count asked for after it use the same
// ones.
JobFeedFilters CompanyDetailBrowseViewModel::pageFilters(const DiscoveryChildLocations &child, qint64 offset) const
{
    const BrowseFilterState &filters = *m_deps.browseFilters;
    JobFeedFilters page;
    page.sponsorship = SponsorshipFilterMode::All;
    page.locationFilter = filters.locationString();
    page.jobModality = JobModalities::rawValue(filters.modality());
    page.jobFunctions = requestedJobFunctions();
    page.internshipLevels = filters.internshipLevelsAPIValue();
    page.workArrangements = filters.workArrangementsAPIValue();
    page.sort = QStringLiteral("newest");
    page.companyId = m_company ? m_company->id : 0;
    page.search = normalizedSearchQuery();
    page.usState = child.usState;
    page.caProvinces = child.caProvinces;
    page.limit = pageSize;
    page.offset = offset;
    return page;
}

// Claims the pane for a reset, or queues the reset when any load is running. Returns true only
// when the caller may go on, and the caller must then end with finishResetLoad.
bool CompanyDetailBrowseViewModel::beginResetLoad(bool force)
{
    if (!m_isLoading && !m_isLoadingMore) {
        m_isLoading = true;
        emit loadingChanged();
        return true;
    }
    // Several queued resets merge into one, and a forced one wins: false, then true, then false
    // leaves true, so a single reload follows and it refreshes the total.
    m_queuedResetForceTotalRefresh = force || m_queuedResetForceTotalRefresh.value_or(false);
    return false;
}

std::optional<bool> CompanyDetailBrowseViewModel::finishResetLoad()
{
    m_isLoading = false;
    emit loadingChanged();
    // Takes the queued reset and clears it in one step, so that it runs once.
    return std::exchange(m_queuedResetForceTotalRefresh, std::nullopt);
}

std::optional<bool> CompanyDetailBrowseViewModel::finishPaginationLoad()
{
    m_isLoadingMore = false;
    emit loadingChanged();
    return std::exchange(m_queuedResetForceTotalRefresh, std::nullopt);
}

// Puts a server answer or a cached snapshot into the list. A reset replaces the jobs and a page
// appends; duplicates are skipped by id in both cases.
void CompanyDetailBrowseViewModel::applyJobsResponse(const JobsResponse &response, bool reset)
{
    const QDateTime now = m_deps.clock->now();
    if (reset)
        m_jobs.clear();
    // Pages are offsets into a list that can shift between requests; a job already shown
    // is not shown again.
    QSet<qint64> shown;
    for (const JobPosting &job : m_jobs)
        shown.insert(job.id());
    for (const APIJobPosting &wire : response.jobs.value_or(QList<APIJobPosting>())) {
        JobPosting job(wire, now);
        if (shown.contains(job.id()))
            continue;
        shown.insert(job.id());
        m_jobs.append(job);
    }
    m_matchingCount = response.total;
    // Counts the jobs received, not those appended, because the offset is a position in the
    // server's list. If 50 arrive and 3 are already shown, 47 are added but the offset still moves
    // by 50.
    m_currentOffset = reset ? response.receivedJobCount : m_currentOffset + response.receivedJobCount;
    m_hasMore = response.hasMore.value_or(false);
    m_errorMessage.reset();
    ++m_jobsVersion;
    recomputeAvailableFunctions();
    emit jobsChanged();
}

// Keeps what is still useful after a failed load. A failed page leaves the loaded jobs and
// m_hasMore alone, so the page can be asked for again; a failed reset empties the list unless a
// snapshot is on show.
void CompanyDetailBrowseViewModel::applyFailure(const std::optional<JobsResponse> &response, bool reset, bool snapshotShown)
{
    if (reset && !snapshotShown) {
        m_jobs.clear();
        m_matchingCount.reset();
        m_hasMore = false;
    }
    const QString fallback = QStringLiteral("Failed to load jobs");
    // Prefers the answer's error, then its message, then the fixed text. Without an answer, as
    // when the request itself failed, only the fixed text remains.
    m_errorMessage = response ? response->error.value_or(response->message.value_or(fallback)) : fallback;
    emit jobsChanged();
}

// Loads once per object. The flag is set before the load, so a second call does nothing even if
// the first load fails; reload is the way to try again. Passing nullptr to fetch yields a task
// that finishes without work.
QCoro::Task<> CompanyDetailBrowseViewModel::loadIfNeeded()
{
    if (m_hasLoaded || !m_company)
        return fetch(nullptr, true, true);
    m_hasLoaded = true;
    return fetch(QPointer<CompanyDetailBrowseViewModel>(this), true, true);
}

QCoro::Task<> CompanyDetailBrowseViewModel::reload(bool forceTotalRefresh)
{
    return fetch(QPointer<CompanyDetailBrowseViewModel>(this), true, forceTotalRefresh);
}

// The check on m_isLoading matters here, since fetch itself only refuses a page while another page
// is loading. Without it a page could overlap a reset and append to a list being replaced.
QCoro::Task<> CompanyDetailBrowseViewModel::loadMore()
{
    if (!m_hasMore || m_isLoading || m_isLoadingMore)
        return fetch(nullptr, false, false);
    return fetch(QPointer<CompanyDetailBrowseViewModel>(this), false, false);
}

// Runs one load from start to finish. It is static and holds a QPointer because the view model may
// be destroyed while a request is out; self must be tested after every co_await before it is used.
// Each path that sets a loading flag and still has a live object must reach the last line, which
// clears the flag.
QCoro::Task<> CompanyDetailBrowseViewModel::fetch(QPointer<CompanyDetailBrowseViewModel> self, bool reset, bool force)
{
    if (!self || !self->m_company)
        co_return;
    if (!reset) {
        if (self->m_isLoadingMore)
            co_return;
        self->m_isLoadingMore = true;
        emit self->loadingChanged();
    } else if (!self->beginResetLoad(force)) {
        co_return;
    }
    const DiscoveryChildLocations child = self->childLocationsForRequest(reset);
    // Taken before the request goes out, so it describes the filters as they were when this load
    // began.
    const QString key = self->structuralKey(child);
    bool snapshotShown = false;
    if (reset) {
        self->m_errorMessage.reset();
        self->m_currentOffset = 0;
        // Shows a stored first page while the server is asked. An answer without a success field
        // counts as successful, here and for the replies below.
        const auto snapshot = JobEndpoints::getCachedJobsSnapshot(*self->m_deps.apiClient, self->pageFilters(child, 0));
        if (snapshot && snapshot->success.value_or(true)) {
            self->applyJobsResponse(*snapshot, true);
            snapshotShown = true;
        }
    }
    auto request = JobEndpoints::getJobs(*self->m_deps.apiClient, self->pageFilters(child, reset ? 0 : self->m_currentOffset), true, false);
    const auto reply = co_await request;
    if (!self)
        co_return;
    if (reply.ok() && reply.value().success.value_or(true)) {
        self->applyJobsResponse(reply.value(), reset);
        if (reset) {
            // An empty key tells refreshStructuralTotal to skip its request. A new search under
            // unchanged browse filters takes that path; a changed modality alters the key and
            // brings a new count, as does force.
            auto total = refreshStructuralTotal(self, child, self->m_structuralTotalCacheKey == key && !force ? QString() : key);
            co_await total;
            if (!self)
                co_return;
            QList<qint64> ids;
            for (const JobPosting &job : self->m_jobs)
                ids << job.id();
            if (!ids.isEmpty()) {
                // The count is capped at 6: 3 jobs pass 3 and 50 pass 6. The result is not
                // awaited, so the loading state does not wait for it.
                auto prefetch = JobEndpoints::prefetchJobDetails(*self->m_deps.apiClient, ids, int(std::min<qsizetype>(ids.size(), 6)));
                Q_UNUSED(prefetch);
            }
        }
    } else {
        self->applyFailure(reply.ok() ? std::optional<JobsResponse>(reply.value()) : std::nullopt, reset, snapshotShown);
    }
    // The finish call is evaluated first and clears the loading flag; only then can the queued
    // reset pass beginResetLoad instead of queuing itself again.
    self->runQueuedReset(reset ? self->finishResetLoad() : self->finishPaginationLoad());
}

// `key` empty: the structural total need not be asked for again.
QCoro::Task<> CompanyDetailBrowseViewModel::refreshStructuralTotal(QPointer<CompanyDetailBrowseViewModel> self,
                                                                   DiscoveryChildLocations child, QString key)
{
    const QString thisKey = self->structuralKey(child);
    // With no function and no search the list's own count already is the structural total, so no
    // second request is needed.
    if (self->m_selectedFunctions.isEmpty() && !self->normalizedSearchQuery()) {
        self->m_totalCount = self->m_matchingCount;
        self->m_structuralTotalCacheKey = thisKey;
        emit self->jobsChanged();
        co_return;
    }
    if (key.isEmpty())
        co_return;
    // Repeats the page's filters without functions and search. One job per page is enough because
    // only the total is read. If a search matches 12 of 340 jobs, m_matchingCount is 12 and this
    // gives 340.
    JobFeedFilters count = self->pageFilters(child, 0);
    count.jobFunctions = QStringList();
    count.search.reset();
    count.limit = 1;
    auto request = JobEndpoints::getJobs(*self->m_deps.apiClient, count, true, false);
    const auto reply = co_await request;
    if (!self)
        co_return;
    if (reply.ok() && reply.value().success.value_or(true)) {
        self->m_totalCount = reply.value().total;
        // The key is stored only along with a total that arrived, so a failed count is never taken
        // for a cached one.
        self->m_structuralTotalCacheKey = key;
    } else if (!reply.ok() && !self->m_totalCount) {
        // The company's own count stands in only when the request failed and there is no earlier
        // total to keep.
        self->m_totalCount = self->m_company->totalJobCount;
    }
    emit self->jobsChanged();
}

// An empty optional means nothing was queued, whereas false is a queued reset that does not force
// the total. The new task is not awaited.
void CompanyDetailBrowseViewModel::runQueuedReset(std::optional<bool> force)
{
    if (!force)
        return;
    auto task = fetch(QPointer<CompanyDetailBrowseViewModel>(this), true, *force);
    Q_UNUSED(task);
}

// Search and filter changes share m_reloadTask. The lambda holds a QPointer instead of this, since
// the object may be gone when the pause ends.
void CompanyDetailBrowseViewModel::scheduleReload(std::chrono::milliseconds delay)
{
    QPointer<CompanyDetailBrowseViewModel> self(this);
    Clock *clock = m_deps.clock;
    m_reloadTask.start([self, clock, delay](CancellationToken token) { return runDebouncedReload(self, clock, delay, token); });
}

QCoro::Task<> CompanyDetailBrowseViewModel::runDebouncedReload(QPointer<CompanyDetailBrowseViewModel> self, Clock *clock,
                                                               std::chrono::milliseconds delay, CancellationToken token)
{
    auto pause = clock->sleep(delay, token);
    co_await pause;
    // Checked after the pause, so a cancelled or orphaned reload sends no request.
    if (!self || token.isCancelled())
        co_return;
    auto load = fetch(self, true, false);
    co_await load;
}

void CompanyDetailBrowseViewModel::scheduleSearchRefresh() { scheduleReload(220ms); }

void CompanyDetailBrowseViewModel::scheduleFilterRefresh() { scheduleReload(150ms); }

// Narrows the loaded jobs locally, so the list reacts before the server's answer. The query is
// matched without case as one piece of text: "data eng" finds "Senior Data Engineer", but "eng
// data" does not.
QList<JobPosting> CompanyDetailBrowseViewModel::visibleJobs() const
{
    const auto query = normalizedSearchQuery();
    if (!query)
        return m_jobs;
    const QString needle = query->toLower();
    QList<JobPosting> out;
    for (const JobPosting &job : m_jobs)
        if (job.title().toLower().contains(needle) || job.companyName().toLower().contains(needle)
            || job.displayLocation().toLower().contains(needle))
            out.append(job);
    return out;
}

// Offers the functions of the loaded jobs together with those the company has a positive count
// for, so a function stays in the menu even when the current filter hides its jobs. If neither
// source names one, the whole list is offered. The order is that of allCases.
void CompanyDetailBrowseViewModel::recomputeAvailableFunctions()
{
    QSet<JobFunction> found;
    for (const JobPosting &job : m_jobs)
        found.insert(job.jobFunction());
    if (m_company)
        for (auto it = m_company->functionCounts.cbegin(); it != m_company->functionCounts.cend(); ++it)
            if (it.value() > 0)
                if (const auto function = JobFunctions::fromRawValue(it.key()))
                    found.insert(*function);
    m_availableFunctions.clear();
    for (JobFunction function : JobFunctions::allCases())
        if (found.isEmpty() || found.contains(function))
            m_availableFunctions.append(function);
}

void CompanyDetailBrowseViewModel::refreshJobRows()
{
    // Read once, so the date texts in one refresh are measured from the same moment.
    const QDateTime now = m_deps.clock->now();
    QList<QVariantMap> rows;
    for (const JobPosting &job : visibleJobs())
        rows.append(QVariantMap{{QStringLiteral("id"), job.id()},
                                {QStringLiteral("title"), job.title()},
                                {QStringLiteral("location"), job.displayLocation()},
                                {QStringLiteral("date"), job.dateActivityText(now)},
                                {QStringLiteral("functionName"), JobFunctions::displayName(job.jobFunction())},
                                {QStringLiteral("functionColor"), JobFunctions::color(job.jobFunction())},
                                {QStringLiteral("userStatus"), job.userStatus() ? JobUserStatuses::rawValue(*job.userStatus()) : QString()},
                                {QStringLiteral("matchScore"), job.matchScore() ? QVariant(*job.matchScore()) : QVariant()},
                                {QStringLiteral("matchColor"), job.matchScore() ? QStringLiteral("#") + JobFormatters::matchScoreColor(*job.matchScore()) : QString()}});
    m_jobRows->setRows(std::move(rows));
}

// Shares are taken of functionTotal, the sum over the same function counts, and not of the
// company's totalJobCount.
QVariantList CompanyDetailBrowseViewModel::functionDistribution() const
{
    if (!m_company)
        return {};
    const qint64 total = functionTotal();
    QVariantList out;
    for (const auto &slice : CompanyFunctionDistribution::slices(m_company->functionCounts))
        out.append(QVariantMap{{QStringLiteral("id"), slice.id},
                               {QStringLiteral("label"), slice.label},
                               {QStringLiteral("value"), slice.value},
                               {QStringLiteral("color"), slice.color},
                               {QStringLiteral("share"), CompanyFunctionDistribution::sharePercent(slice.value, total)}});
    return out;
}

qint64 CompanyDetailBrowseViewModel::functionTotal() const
{
    return m_company ? CompanyFunctionDistribution::totalJobs(m_company->functionCounts) : 0;
}

QStringList CompanyDetailBrowseViewModel::selectedFunctionNames() const { return requestedJobFunctions(); }

// Unchanged text returns early, so a view that writes its own value back causes no reload.
// Otherwise the signal narrows the rows at once and the server is asked after the pause.
void CompanyDetailBrowseViewModel::setSearchTextFromView(const QString &text)
{
    if (text == m_searchText)
        return;
    setSearchText(text);
    scheduleSearchRefresh();
}

// A null object or one of another type fails the cast and gives false, leaving the current company
// in place. No load begins here.
bool CompanyDetailBrowseViewModel::showSelectedCompanyOf(QObject *sidebar)
{
    const auto *model = qobject_cast<SidebarViewModel *>(sidebar);
    if (!model || !model->selectedCompany())
        return false;
    setCompany(CompanyListItem(*model->selectedCompany()));
    return true;
}

// The opening is tracked on each call, while the load behind it runs only once.
void CompanyDetailBrowseViewModel::start()
{
    if (m_company)
        track(QStringLiteral("company_opened"), {{QStringLiteral("company_name"), m_company->name}});
    auto task = loadIfNeeded();
    Q_UNUSED(task);
}

// Forces the total, so the count request is not skipped because of a matching cached key.
void CompanyDetailBrowseViewModel::retry()
{
    auto task = reload(true);
    Q_UNUSED(task);
}

void CompanyDetailBrowseViewModel::requestMore()
{
    auto task = loadMore();
    Q_UNUSED(task);
}

