/*
 * Holds what the window has selected and answers what a sidebar row shows. Navigation calls go
 * through a few setters that store a value, signal when it changed and count the changes of the
 * jobs and the company; setSelectedSection compares those counts to tell old choices from fresh
 * ones. The count reads turn stored folder states and company totals into badges and start no
 * loads. The QML faces at the end translate raw names and variants into typed values and call the
 * same setters and operations, so both routes follow one set of rules.
 */
#include "sidebar/SidebarViewModel.h"

#include "analytics/AnalyticsService.h"
#include "core/Clock.h"
#include "core/NoticeHold.h"
#include "core/PropertySetter.h"
#include "core/UITestMode.h"
#include "jobs/BestMatchPolicy.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobModality.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "state/AppState.h"
#include "state/BrowsingPrefetch.h"

namespace {

ResourceRevealCoordination &sharedReveal()
{
    return ResourceRevealCoordination::shared();
}

// The default for Dependencies::arriveAtCountReveal. The arrival is kept in a local, so it lives
// in the coroutine's frame for as long as the wait lasts.
QCoro::Task<> arriveWithCount(ResourceRevealRequestID requestID)
{
    auto arrival = sharedReveal().arrive(requestID, ResourceRevealKind::Count);
    co_await arrival;
}

std::optional<qint64> jobIdFrom(const QVariant &value)
{
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    // Absence is tested beside the conversion flag, so that a null or undefined from QML means no
    // job and not job 0. Text such as "42" converts to 42, while "abc" gives none.
    if (!value.isValid() || value.isNull() || !ok)
        return std::nullopt;
    return id;
}

QVariant jobIdValue(std::optional<qint64> id)
{
    return id ? QVariant(*id) : QVariant();
}

} // namespace

SidebarViewModel::SidebarViewModel() : SidebarViewModel(Dependencies{})
{
}

// A null pointer, empty function or unset option picks the shared default. The client, filters,
// clock and analytics are held by reference, so whatever is passed in must outlive the model.
SidebarViewModel::SidebarViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_api(dependencies.apiClient ? *dependencies.apiClient : APIClient::shared())
    , m_preferences(dependencies.preferences ? std::move(dependencies.preferences)
                                             : std::function<JobPreferences()>([] { return AppState::shared().preferences(); }))
    , m_browseFilters(dependencies.browseFilters ? *dependencies.browseFilters : BrowseFilterState::shared())
    , m_arriveAtCountReveal(dependencies.arriveAtCountReveal ? std::move(dependencies.arriveAtCountReveal)
                                                             : ArriveAtCountReveal(arriveWithCount))
    , m_schedulesBackgroundCountRetries(dependencies.schedulesBackgroundCountRetries.value_or(!UITestMode::isUnitTestHost()))
    , m_clock(dependencies.clock ? *dependencies.clock : Clock::shared())
    , m_analytics(dependencies.analytics ? *dependencies.analytics : AnalyticsService::shared())
{
    // Gives countGenerations() an entry for every counted folder from the start.
    for (SidebarSection folder : SidebarSections::countedJobFolders())
        m_countGenerations.insert(folder, 0);
    // Badge states are computed on reading and have no stored value to compare, so each of their
    // three sources has to pass its change on. A new source of badges needs a connection here too,
    // or QML keeps showing the old badge.
    connect(this, &SidebarViewModel::folderCountsChanged, this, &SidebarViewModel::badgeStatesChanged);
    connect(this, &SidebarViewModel::companiesCountChanged, this, &SidebarViewModel::badgeStatesChanged);
    connect(this, &SidebarViewModel::favoriteCompaniesCountChanged, this, &SidebarViewModel::badgeStatesChanged);
    // The effective job is derived as well: the detail job, else the listed one. With a detail job
    // set, a change of the listed job still sends this signal although the value stays the same.
    connect(this, &SidebarViewModel::selectedJobIdChanged, this, &SidebarViewModel::effectiveActionJobIdChanged);
    connect(this, &SidebarViewModel::detailJobIdChanged, this, &SidebarViewModel::effectiveActionJobIdChanged);
}

SidebarViewModel::~SidebarViewModel()
{
    // Sleeps woken here resume at once, while the model still answers: they must find
    // refreshing paused and end without starting anything.
    m_jobCountRefreshPaused = true;
    m_jobCountRefreshInactive = true;
    m_lifetime.cancel();
    for (const CancellationToken &retry : std::as_const(m_deferredCountRetryTasks))
        retry.cancel();
}

JobPreferences SidebarViewModel::preferences() const
{
    return m_preferences();
}

// --- selection and navigation ---

void SidebarViewModel::setMode(AppMode mode)
{
    assignProperty(m_mode, mode, this, &SidebarViewModel::modeChanged);
}

void SidebarViewModel::setSelectedSection(SidebarSection section)
{
    const SidebarSection previous = m_selectedSection;
    // Taken before the change is announced, since listeners may choose a job or company while
    // selectedSectionChanged is sent. If the count is 4 here and a listener selects job 9, it
    // becomes 5 and job 9 is kept; if it is still 4 afterwards, the selection belongs to the
    // previous section and is cleared.
    const quint64 selectedWrites = m_selectedJobWrites;
    const quint64 detailWrites = m_detailJobWrites;
    const quint64 companyWrites = m_selectedCompanyWrites;
    // The pane hears of the job the change ends with, once: the list clears the previous
    // section's job and opens the next one's first while the change is told, and told as
    // they happen the pane would empty itself only to fill again within this call.
    const NoticeHold hold(this, m_detailNoticeHolds, [this, shown = m_detailJobId] {
        // Compares with the job shown at the start, so going from 5 to none and back to 5 tells
        // nothing, while 5 to none to 8 tells once.
        if (m_detailJobId != shown)
            emit detailJobIdChanged();
    });
    if (!assignProperty(m_selectedSection, section, this, &SidebarViewModel::selectedSectionChanged))
        return;
    // During setSection the caller's flags have already decided what to clear, so the automatic
    // clearing must not run on top of them.
    if (m_suppressSectionSideEffects || previous == section)
        return;
    // The previous section's job and company go; a job or company the new section's list
    // chose while the change was told (its cached first page, opened at once) stays, or the
    // pane would drop it and wait for the network to open it again, and the list would keep
    // highlighting a company the detail no longer shows.
    if (m_selectedJobWrites == selectedWrites)
        setSelectedJobId(std::nullopt);
    if (m_selectedCompanyWrites == companyWrites)
        setSelectedCompany(std::nullopt);
    if (m_detailJobWrites == detailWrites)
        setDetailJobId(std::nullopt);
    // The pushed URL has no change counter, so it goes with every section change that gets this
    // far.
    setPendingPushJobUrl(std::nullopt);
}

void SidebarViewModel::setSelectedJobId(std::optional<qint64> id)
{
    // Writing the id already held is no change and is not counted.
    if (assignProperty(m_selectedJobId, id, this, &SidebarViewModel::selectedJobIdChanged))
        ++m_selectedJobWrites;
}

void SidebarViewModel::setDetailJobId(std::optional<qint64> id)
{
    if (m_detailJobId == id)
        return;
    // The value and its counter change at once even while notices are held; only the signal waits.
    // Code that reads detailJobId() during a section change therefore sees the current job.
    m_detailJobId = id;
    ++m_detailJobWrites;
    if (m_detailNoticeHolds == 0)
        emit detailJobIdChanged();
}

void SidebarViewModel::setSelectedCompany(const std::optional<APICompany> &company)
{
    // Companies have no equality of their own; the id and the favourite flag are what views read.
    const auto key = [](const std::optional<APICompany> &c) {
        return c ? std::optional<std::pair<qint64, std::optional<bool>>>({c->id, c->isFavorite}) : std::nullopt;
    };
    // The name is compared only when both companies exist, as the key already differs when just
    // one does. A favourite flag that is unset differs from one that is false, so moving between
    // the two counts as a change.
    const bool changed = key(m_selectedCompany) != key(company) || (company && m_selectedCompany && company->name != m_selectedCompany->name);
    // Stored before the early return, so the company's other fields are refreshed even when no
    // signal follows.
    m_selectedCompany = company;
    if (!changed)
        return;
    ++m_selectedCompanyWrites;
    emit selectedCompanyChanged();
}

void SidebarViewModel::setPendingPushJobUrl(const std::optional<QString> &url)
{
    assignProperty(m_pendingPushJobUrl, url, this, &SidebarViewModel::pendingPushJobUrlChanged);
}

void SidebarViewModel::setPendingCompanyId(std::optional<qint64> id)
{
    assignProperty(m_pendingCompanyId, id, this, &SidebarViewModel::pendingCompanyIdChanged);
}

void SidebarViewModel::setSection(SidebarSection section, bool clearDetail, bool clearListSelection)
{
    // Stays set until the section has changed, which turns off the clearing inside
    // setSelectedSection. With both flags false the job, company and pushed URL all survive the
    // move.
    m_suppressSectionSideEffects = true;
    // The clearing comes before the section change, so listeners of selectedSectionChanged find
    // the old choices gone, and what they choose in response is not wiped afterwards.
    if (clearDetail) {
        setDetailJobId(std::nullopt);
        setPendingPushJobUrl(std::nullopt);
    }
    if (clearListSelection) {
        setSelectedJobId(std::nullopt);
        setSelectedCompany(std::nullopt);
    }
    setSelectedSection(SidebarSections::canonicalDestination(section));
    m_suppressSectionSideEffects = false;
}

void SidebarViewModel::setSection(const QString &section, bool clearDetail, bool clearListSelection)
{
    // An unknown name leaves the section and the selection as they were.
    if (const auto parsed = SidebarSections::fromRawValue(section))
        setSection(*parsed, clearDetail, clearListSelection);
}

void SidebarViewModel::selectJob(std::optional<qint64> id)
{
    // Passing none removes only the list selection. effectiveActionJobId() then still answers with
    // the detail job, if there is one.
    setSelectedJobId(id);
    if (!id)
        return; // the detail column keeps its job
    setDetailJobId(id);
    setPendingPushJobUrl(std::nullopt);
}

void SidebarViewModel::selectJob(const QVariant &id)
{
    selectJob(jobIdFrom(id));
}

void SidebarViewModel::openJobFromPush(qint64 jobId, const std::optional<QString> &jobUrl)
{
    setPendingPushJobUrl(jobUrl);
    // Must be read before the section may change, because setSection clears the listed job. If job
    // 7 is both listed and in detail, a push for 7 within a job section keeps its row selected; a
    // push for 9 puts 9 in detail and leaves no row selected.
    const bool alreadySelected = m_detailJobId == jobId && m_selectedJobId == jobId;
    // A job section already on screen is kept. From elsewhere the window moves to New Jobs with
    // clearDetail false, since true would also drop the pushed URL stored above.
    if (SidebarSections::isJobSection(m_selectedSection))
        setSelectedCompany(std::nullopt);
    else
        setSection(SidebarSection::NewJobs, false, true);
    setDetailJobId(jobId);
    if (!alreadySelected)
        setSelectedJobId(std::nullopt);
}

void SidebarViewModel::selectCompany(const std::optional<APICompany> &company)
{
    setSelectedCompany(company);
    setSelectedJobId(std::nullopt);
    setDetailJobId(std::nullopt);
    setPendingPushJobUrl(std::nullopt);
}

void SidebarViewModel::selectCompanyById(qint64 id)
{
    // Only the id is known here, so it is left pending and the selected company is not touched.
    setPendingCompanyId(id);
    setSelectedJobId(std::nullopt);
    setDetailJobId(std::nullopt);
    setPendingPushJobUrl(std::nullopt);
}

void SidebarViewModel::prefetchPrimaryFeedsIfNeeded()
{
    if (m_hasPrefetchedPrimaryFeeds)
        return;
    m_hasPrefetchedPrimaryFeeds = true; // once per model, whatever the outcome
    // The task holds the client and a copy of the preferences, never the model.
    BrowsingPrefetch::prefetchBrowsingData(m_api, preferences(), m_browseFilters.sponsorshipFilter());
}

void SidebarViewModel::prefetchSecondaryFeedsIfNeeded()
{
    if (m_hasPrefetchedSecondary)
        return;
    // count() gives none for a zero, loading or unavailable folder, and all of these stop here.
    // The flag is set only after this test, so an early call does not use up the single prefetch.
    if (count(SidebarSection::CheckLater).value_or(0) < 1)
        return; // tried again after the next count load
    m_hasPrefetchedSecondary = true;
    const JobPreferences saved = preferences();
    JobFeedFilters filters;
    // The browsing sponsorship filter is not consulted here, unlike in the primary prefetch; the
    // saved location, modality and job functions still apply.
    filters.sponsorship = SponsorshipFilterMode::All;
    filters.locationFilter = saved.locationFilterStorage;
    filters.region.reset();
    filters.jobModality = JobModalities::rawValue(saved.jobModality);
    filters.jobFunctions = saved.wantedJobFunctions;
    filters.status = QStringLiteral("check_later");
    filters.sort = QStringLiteral("newest");
    filters.limit = 40;
    filters.offset = 0;
    // Only fills the client's response cache for the Check Later list.
    JobEndpoints::getJobs(m_api, filters, false, true);
}

// --- count reads ---

std::optional<qint64> SidebarViewModel::count(SidebarSection section) const
{
    if (SidebarSections::isJobSection(section)) {
        // Goes through countState so that Best Match gives its reduced number. An exact 12 in
        // Check Later returns 12; an exact 0, or a 12 that is still loading, returns none.
        const auto state = countState(section);
        if (state && state->isExact() && state->value >= 1)
            return state->value;
        return std::nullopt;
    }
    if (section == SidebarSection::CompanyAll)
        return m_companiesCount >= 1 ? std::optional<qint64>(m_companiesCount) : std::nullopt;
    if (section == SidebarSection::CompanyFavs)
        return m_favoriteCompaniesCount >= 1 ? std::optional<qint64>(m_favoriteCompaniesCount) : std::nullopt;
    return std::nullopt;
}

std::optional<SidebarCountState> SidebarViewModel::countState(SidebarSection section) const
{
    const auto state = m_folderCounts.state(section);
    // Only an exact value is reduced to the Best Match subset. A loading or unavailable state
    // passes through with the value it carries.
    if (state && section == SidebarSection::BestMatch && state->isExact())
        return SidebarCountState::exact(BestMatchPolicy::subsetCount(state->value));
    return state;
}

std::optional<SidebarCountState> SidebarViewModel::badgeState(SidebarSection section) const
{
    // The folder state comes first so that loading and unavailable can reach the badge, which
    // count() would hide. An exact 0 in Check Later is thus still a state, with count 0, while a
    // company total of 0 gives no badge.
    if (const auto state = countState(section))
        return state;
    if (const auto number = count(section))
        return SidebarCountState::exact(*number);
    return std::nullopt;
}

std::optional<bool> SidebarViewModel::lastJobCountLoadSucceeded(SidebarSection section) const
{
    // Results are kept under the counted folder, so Best Match answers with the result of New
    // Jobs. None means that no result is recorded, which differs from a recorded failure.
    const auto found = m_lastJobCountLoadSucceeded.constFind(SidebarSections::canonicalCountSection(section));
    if (found == m_lastJobCountLoadSucceeded.constEnd())
        return std::nullopt;
    return *found;
}

void SidebarViewModel::setCountState(SidebarCountState state, SidebarSection section)
{
    changeFolderCounts([&](InboxFolderCounts &counts) { counts.set(state, section); });
}

void SidebarViewModel::advanceGeneration(SidebarSection folder)
{
    // Moving the number on makes answers that were asked for under the earlier one stale. The
    // signal is sent each time, as the value always differs.
    m_countGenerations[folder] += 1; // wraps
    emit countGenerationsChanged();
}

void SidebarViewModel::setRefreshing(SidebarSection folder, bool refreshing)
{
    // Signals only when the folder really enters or leaves the set, so repeated calls with the
    // same state stay silent.
    const bool changed = refreshing ? !m_refreshingJobCounts.contains(folder) : m_refreshingJobCounts.contains(folder);
    if (!changed)
        return;
    if (refreshing)
        m_refreshingJobCounts.insert(folder);
    else
        m_refreshingJobCounts.remove(folder);
    emit refreshingJobCountsChanged();
}

// --- QML faces ---

void SidebarViewModel::setModeValue(const QString &mode)
{
    if (const auto parsed = AppModes::fromRawValue(mode))
        setMode(*parsed);
}

void SidebarViewModel::setSelectedSectionValue(const QString &section)
{
    if (const auto parsed = SidebarSections::fromRawValue(section))
        setSelectedSection(*parsed);
}

QVariant SidebarViewModel::selectedJobIdValue() const
{
    return jobIdValue(m_selectedJobId);
}

void SidebarViewModel::setSelectedJobIdValue(const QVariant &id)
{
    // Null or a value that is not a number clears the listed job, as jobIdFrom turns both into
    // none.
    setSelectedJobId(jobIdFrom(id));
}

QVariant SidebarViewModel::detailJobIdValue() const
{
    return jobIdValue(m_detailJobId);
}

void SidebarViewModel::setDetailJobIdValue(const QVariant &id)
{
    setDetailJobId(jobIdFrom(id));
}

QVariant SidebarViewModel::effectiveActionJobIdValue() const
{
    return jobIdValue(effectiveActionJobId());
}

QVariant SidebarViewModel::selectedCompanyValue() const
{
    if (!m_selectedCompany)
        return QVariant();
    // A favourite flag that is not known reads as false in QML, so the two cases cannot be told
    // apart there.
    return QVariantMap{{QStringLiteral("id"), m_selectedCompany->id},
                       {QStringLiteral("name"), m_selectedCompany->name},
                       {QStringLiteral("isFavorite"), m_selectedCompany->isFavorite.value_or(false)}};
}

QVariant SidebarViewModel::pendingPushJobUrlValue() const
{
    return m_pendingPushJobUrl ? QVariant(*m_pendingPushJobUrl) : QVariant();
}

QVariant SidebarViewModel::pendingCompanyIdValue() const
{
    return jobIdValue(m_pendingCompanyId);
}

void SidebarViewModel::setPendingCompanyIdValue(const QVariant &id)
{
    setPendingCompanyId(jobIdFrom(id));
}

QStringList SidebarViewModel::refreshingJobCountValues() const
{
    QStringList out;
    // Walks the fixed folder list instead of the set, whose order is arbitrary, so QML gets a
    // stable order.
    for (SidebarSection folder : SidebarSections::countedJobFolders()) {
        if (m_refreshingJobCounts.contains(folder))
            out.append(SidebarSections::rawValue(folder));
    }
    return out;
}

QVariantMap SidebarViewModel::pulseNonceValues() const
{
    QVariantMap out;
    // A folder with no pulse counter yet has no key in the map, rather than a 0.
    for (auto it = m_pulseNonce.cbegin(); it != m_pulseNonce.cend(); ++it)
        out.insert(SidebarSections::rawValue(it.key()), it.value());
    return out;
}

QVariantMap SidebarViewModel::badgeStateValues() const
{
    QVariantMap out;
    for (SidebarSection section : SidebarSections::allCases()) {
        // Sections without a badge are left out, so QML must expect a missing key. The count goes
        // along with loading and unavailable states too, so the state has to be read with it.
        if (const auto state = badgeState(section)) {
            out.insert(SidebarSections::rawValue(section),
                       QVariantMap{{QStringLiteral("state"), state->kindName()}, {QStringLiteral("count"), state->value}});
        }
    }
    return out;
}

void SidebarViewModel::invalidateJobCounts(const QStringList &sections)
{
    // The set merges repeated names, and unknown ones are skipped: "newJobs", "newJobs" and
    // "other" invalidate one folder.
    QSet<SidebarSection> parsed;
    for (const QString &section : sections) {
        if (const auto known = SidebarSections::fromRawValue(section))
            parsed.insert(*known);
    }
    invalidateJobCounts(parsed);
}

// QCoro tasks run to their end on their own, so the returned tasks may be dropped.
void SidebarViewModel::startReloadInvalidatedJobCounts()
{
    reloadInvalidatedJobCounts();
}

void SidebarViewModel::startReloadJobCountsWithoutExactValue()
{
    reloadJobCountsWithoutExactValue();
}

void SidebarViewModel::startRecountNewJobsAfterPreferenceSave()
{
    recountNewJobsAfterPreferenceSave();
}

void SidebarViewModel::startRetryJobCount(const QString &section)
{
    // An unknown name starts nothing.
    if (const auto known = SidebarSections::fromRawValue(section))
        retryJobCount(*known);
}

void SidebarViewModel::startLoadCompanyCounts()
{
    loadCompanyCounts();
}
