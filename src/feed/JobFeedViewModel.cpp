/*
 * Serves the loaded jobs to QML as a flat list model and starts the operations that reload them.
 * New rows go through replaceJobs, which removes, moves and inserts until the ids match the new
 * list and only then swaps in the new records; m_jobs and m_jobIds change together at each step.
 * The setters store a value and signal it without loading anything. prepareForScopeChange empties
 * the state and moves the generation counters on, so that work begun for the former query finds
 * itself outdated; it starts no load itself.
 */
#include "feed/JobFeedViewModel.h"

#include "analytics/AnalyticsService.h"
#include "analytics/InternalDiagnosticsService.h"
#include "core/Clock.h"
#include "core/LinkGate.h"
#include "feed/JobRowPresentation.h"
#include "jobs/JobFeedQueryPolicy.h"
#include "jobs/JobFormatters.h"
#include "jobs/JobFunction.h"
#include "jobs/JobModality.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "state/AppState.h"
#include "state/ApplyConfirmationCoordinator.h"

#include <algorithm>

namespace {

// The shared coordination is looked up when the gate is called, not when the model is built.
JobFeedViewModel::ArriveAtReveal feedSharedRevealGate()
{
    return [](ResourceRevealRequestID id, ResourceRevealKind kind) {
        return ResourceRevealCoordination::shared().arrive(id, kind);
    };
}

// The task runs to its end on its own; its frame is owned by QCoro.
QCoro::Task<> runFeedModelTask(QCoro::Task<> task)
{
    // The task is a parameter by value, so it lives in this frame for as long as it is awaited,
    // even though startTask drops the handle it gets back.
    co_await task;
}

} // namespace

QString JobFeedViewModel::reconciliationMessage()
{
    return QStringLiteral("The folder count and job list couldn\u2019t be reconciled. Retry.");
}

JobFeedViewModel::JobFeedViewModel(QObject *parent) : JobFeedViewModel(Dependencies(), parent) {}

// Injected services are held by reference and not owned, so they have to outlive the model. Each
// one left null falls back to its shared instance.
JobFeedViewModel::JobFeedViewModel(Dependencies dependencies, QObject *parent)
    : QAbstractListModel(parent),
      m_api(dependencies.apiClient ? *dependencies.apiClient : APIClient::shared()),
      m_appState(dependencies.appState ? *dependencies.appState : AppState::shared()),
      m_applyConfirmation(dependencies.applyConfirmation ? *dependencies.applyConfirmation
                                                         : ApplyConfirmationCoordinator::shared()),
      m_diagnostics(dependencies.diagnostics ? *dependencies.diagnostics : InternalDiagnosticsService::shared()),
      m_analytics(dependencies.analytics ? *dependencies.analytics : AnalyticsService::shared()),
      m_browseFilters(dependencies.browseFilters ? *dependencies.browseFilters : BrowseFilterState::shared()),
      m_clock(dependencies.clock ? *dependencies.clock : Clock::shared()),
      m_arriveAtReveal(dependencies.arriveAtReveal ? std::move(dependencies.arriveAtReveal) : feedSharedRevealGate())
{
}

JobFeedViewModel::~JobFeedViewModel()
{
    // Wakes every sleeping task; each then finds the model gone and ends.
    m_lifetime.cancel();
    // This token is separate from m_lifetime because a scope change cancels it while the model
    // lives on, so the destructor has to cancel both.
    m_postMutationRefreshToken.cancel();
}

// --- list model ---------------------------------------------------------------------------

int JobFeedViewModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has a count of 0.
    return parent.isValid() ? 0 : int(m_jobs.size());
}

QVariant JobFeedViewModel::data(const QModelIndex &index, int role) const
{
    // Also rejects an index of another model or a row past the end, which is what makes the at()
    // below valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const JobPosting &job = m_jobs.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole:
        return job.title();
    case IdRole:
        return job.id();
    case CompanyNameRole:
        return job.companyName();
    case LogoUrlRole:
        return job.companyLogoURL().value_or(QUrl());
    case JobFunctionRole:
        return JobFunctions::displayName(job.jobFunction());
    case JobFunctionColorRole:
        return JobFunctions::color(job.jobFunction());
    case LocationLabelRole:
        return JobRowPresentation::locationLabel(job);
    case DateTextRole:
        // Worked out against the clock at each read, so the same row can give another text later
        // without any change to its record.
        return JobRowPresentation::dateText(job, m_clock.now());
    case MatchScoreRole:
        // A missing score becomes an invalid QVariant, undefined in QML, and so stays distinct
        // from a score of 0.
        return job.matchScore() ? QVariant(*job.matchScore()) : QVariant();
    case MatchScoreColorRole:
        return job.matchScore() ? JobFormatters::matchScoreColor(*job.matchScore()) : QString();
    case UserStatusRole:
        return job.userStatus() ? JobUserStatuses::rawValue(*job.userStatus()) : QString();
    case FundingBadgeRole:
        return JobRowPresentation::fundingBadgeText(job).value_or(QString());
    case AcceleratorBadgeRole:
        return JobRowPresentation::acceleratorBadgeText(job).value_or(QString());
    case IsNewRole:
        return job.isNew(m_clock.now());
    case JobUrlRole:
        return job.jobUrl();
    case OpensListingRole:
        return LinkGate::allowsAddress(job.jobUrl());
    case AccessibilityLabelRole:
        return JobRowPresentation::accessibilityLabel(job, m_clock.now());
    case PendingRemovalRole:
        // Departing rows are tracked by job id beside the records, so the mark follows a row when
        // it moves.
        return m_pendingRemovals.contains(job.id());
    default:
        return {};
    }
}

QHash<int, QByteArray> JobFeedViewModel::roleNames() const
{
    // These names are what QML delegates read and also the keys of the map from jobAt.
    // Qt::DisplayRole is answered by data but has no entry here, so jobAt leaves it out.
    return {{IdRole, "jobId"},
            {TitleRole, "title"},
            {CompanyNameRole, "companyName"},
            {LogoUrlRole, "logoUrl"},
            {JobFunctionRole, "jobFunction"},
            {JobFunctionColorRole, "jobFunctionColor"},
            {LocationLabelRole, "locationLabel"},
            {DateTextRole, "dateText"},
            {MatchScoreRole, "matchScore"},
            {MatchScoreColorRole, "matchScoreColor"},
            {UserStatusRole, "userStatus"},
            {FundingBadgeRole, "fundingBadge"},
            {AcceleratorBadgeRole, "acceleratorBadge"},
            {IsNewRole, "isNew"},
            {JobUrlRole, "jobUrl"},
            {OpensListingRole, "opensListing"},
            {AccessibilityLabelRole, "accessibilityLabel"},
            {PendingRemovalRole, "pendingRemoval"}};
}

QVariantMap JobFeedViewModel::jobAt(int row) const
{
    // A row out of range gives an empty map, not a map of empty values.
    if (row < 0 || row >= m_jobs.size())
        return {};
    QVariantMap out;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        out.insert(QString::fromUtf8(it.value()), data(index(row), it.key()));
    return out;
}

int JobFeedViewModel::rowOfJob(const QVariant &jobId) const
{
    bool ok = false;
    // An undefined or non-numeric value fails the conversion and gives -1, the same answer as for
    // an id without a row.
    const qint64 id = jobId.toLongLong(&ok);
    return ok ? indexOfJob(id).value_or(-1) : -1;
}

std::optional<int> JobFeedViewModel::indexOfJob(qint64 jobId) const
{
    // Searches the ids from the top; if an id occurs twice, the first row is the answer.
    const qsizetype row = m_jobIds.indexOf(jobId);
    return row >= 0 ? std::optional(int(row)) : std::nullopt;
}

QList<qint64> JobFeedViewModel::revertBufferIds() const
{
    QList<qint64> ids;
    for (const BufferedRow &row : m_revertBuffer)
        ids.append(row.job.id());
    return ids;
}

// A reload tells its rows as the changes they are: rows that left go, rows that stayed move
// to their new places, new rows come in, and the rows that stayed take their new values. A
// view keeps its place and its current row over a reload as it does over one row's removal
// (the reload after a triage lands while the user reads further down), and hands the rows it
// lets go to the rows it makes next (a section switch empties the rows and fills them again).
void JobFeedViewModel::replaceJobs(QList<JobPosting> jobs, bool keepPendingRemovals)
{
    // Ids whose rows do not come back are dropped, so the set cannot hold on to departed jobs.
    if (keepPendingRemovals) {
        QSet<qint64> present;
        for (const JobPosting &job : jobs)
            present.insert(job.id());
        m_pendingRemovals.intersect(present);
    } else {
        // A job that comes back with a reload must not be drawn as still departing.
        m_pendingRemovals.clear();
    }
    emit jobsAboutToBeReplaced();
    // Removal has to come first, since arrangeRowsAs counts on every remaining row having a place
    // in jobs. Rows 1, 2, 3 replaced by 3, 4, 1: removal leaves 1, 3; moving 3 up gives 3, 1;
    // inserting 4 gives 3, 4, 1.
    removeRowsMissingFrom(jobs);
    // Read between the two steps, when only surviving rows are left. Without survivors every row
    // is freshly inserted with its new values and needs no dataChanged.
    const bool keptRows = !m_jobs.isEmpty();
    arrangeRowsAs(jobs);
    // The ids already stand in this order, so m_jobIds stays as it is. Until here the surviving
    // rows still show their old records.
    m_jobs = std::move(jobs);
    if (keptRows)
        emit dataChanged(index(0), index(int(m_jobs.size()) - 1));
    emit jobsReplaced();
}

// Keeps, per job id, as many rows as `jobs` holds (the first ones); the others go in runs.
void JobFeedViewModel::removeRowsMissingFrom(const QList<JobPosting> &jobs)
{
    QHash<qint64, int> wanted;
    for (const JobPosting &job : jobs)
        ++wanted[job.id()];
    QList<bool> keep(m_jobIds.size(), false);
    for (qsizetype row = 0; row < m_jobIds.size(); ++row) {
        const auto it = wanted.find(m_jobIds.at(row));
        // Each row kept uses up one of the wanted count: with id 5 wanted twice and present three
        // times, the third row goes.
        keep[row] = it != wanted.end() && it.value()-- > 0;
    }
    // Walks from the end so that a removal leaves the indexes still to be visited valid. With
    // keep, drop, drop, keep, row 3 is passed over, rows 1 to 2 go in one signal and the walk
    // resumes at row 0.
    for (qsizetype last = m_jobIds.size() - 1; last >= 0;) {
        if (keep.at(last)) {
            --last;
            continue;
        }
        qsizetype first = last;
        while (first > 0 && !keep.at(first - 1))
            --first;
        beginRemoveRows(QModelIndex(), int(first), int(last));
        m_jobs.remove(first, last - first + 1);
        m_jobIds.remove(first, last - first + 1);
        endRemoveRows();
        last = first - 1;
    }
}

// Every row left is one of `jobs`: moves each to its place and inserts the new ones between,
// so that the ids read as those of `jobs`.
void JobFeedViewModel::arrangeRowsAs(const QList<JobPosting> &jobs)
{
    // How many rows of each id still wait for their place. Counts, not a set, so that repeated ids
    // are matched one by one.
    QHash<qint64, int> unplaced;
    for (qint64 id : std::as_const(m_jobIds))
        ++unplaced[id];
    // On each pass the rows before target already read like the start of jobs.
    for (qsizetype target = 0; target < jobs.size();) {
        const qint64 id = jobs.at(target).id();
        if (unplaced.value(id) > 0) {
            --unplaced[id];
            // A count above 0 means that such a row exists at or after target, so the search
            // succeeds and the move goes upwards, as beginMoveRows needs for target to be the
            // final row.
            const qsizetype from = m_jobIds.indexOf(id, target);
            if (from != target) {
                beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(target));
                m_jobs.move(from, target);
                m_jobIds.move(from, target);
                endMoveRows();
            }
            ++target;
            continue;
        }
        // Neighbouring new jobs are gathered into one insertion: for 7, 8, 1 with only 1 present,
        // rows 0 to 1 come in together. The run stops at the first id that has a row waiting.
        qsizetype end = target + 1;
        while (end < jobs.size() && unplaced.value(jobs.at(end).id()) == 0)
            ++end;
        beginInsertRows(QModelIndex(), int(target), int(end) - 1);
        for (qsizetype row = target; row < end; ++row) {
            m_jobs.insert(row, jobs.at(row));
            m_jobIds.insert(row, jobs.at(row).id());
        }
        endInsertRows();
        target = end;
    }
}

void JobFeedViewModel::setPendingRemoval(qint64 jobId, bool pending)
{
    // The insert case is checked before the set changes, while remove both changes it and tells
    // whether the id was there.
    const bool changed = pending ? !m_pendingRemovals.contains(jobId) : m_pendingRemovals.remove(jobId);
    if (pending)
        m_pendingRemovals.insert(jobId);
    if (!changed)
        return;
    // An id without a row is still remembered; there is just no row to repaint.
    if (const auto row = indexOfJob(jobId))
        emit dataChanged(index(*row), index(*row), {PendingRemovalRole});
}

// --- observed setters -------------------------------------------------------------------

void JobFeedViewModel::setSearchText(const QString &text)
{
    // Like the folder, sort and favourites setters below, this leaves the rows as they are: they
    // belong to the old query until a load replaces them.
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
}

void JobFeedViewModel::setStatusFilter(JobStatusFilter filter)
{
    if (m_statusFilter == filter)
        return;
    m_statusFilter = filter;
    emit statusFilterChanged();
}

void JobFeedViewModel::setSortOrder(JobSort sort)
{
    if (m_sortOrder == sort)
        return;
    m_sortOrder = sort;
    emit sortOrderChanged();
}

void JobFeedViewModel::setFavoriteCompaniesOnly(bool on)
{
    if (m_favoriteCompaniesOnly == on)
        return;
    m_favoriteCompaniesOnly = on;
    emit favoriteCompaniesOnlyChanged();
}

void JobFeedViewModel::setErrorMessage(const std::optional<QString> &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void JobFeedViewModel::setIndicators(bool loading, bool refreshing, bool silent, bool loadingMore)
{
    if (m_isLoading == loading && m_isRefreshing == refreshing && m_isSilentRevalidation == silent
        && m_isLoadingMore == loadingMore)
        return;
    // All four flags are stored before the one signal, so a binding never sees half of a change.
    m_isLoading = loading;
    m_isRefreshing = refreshing;
    m_isSilentRevalidation = silent;
    m_isLoadingMore = loadingMore;
    emit indicatorsChanged();
}

// Notifies without comparing, because pagingChanged also stands for bestMatchCountResolution,
// which is set outside this method and is not among the arguments.
void JobFeedViewModel::setPaging(bool hasMore, std::optional<qint64> total, bool loaded, int page)
{
    m_hasMore = hasMore;
    m_total = total;
    m_hasLoadedSuccessfully = loaded;
    m_currentPage = page;
    emit pagingChanged();
}

// To be called after the rows have changed: the QML property count has no other signal and would
// keep its old value.
void JobFeedViewModel::bumpJobsVersion()
{
    ++m_jobsVersion;
    emit jobsVersionChanged();
    emit pagingChanged();
}

void JobFeedViewModel::startTask(QCoro::Task<> task)
{
    runFeedModelTask(std::move(task));
}

QVariant JobFeedViewModel::totalValue() const
{
    // An unknown total is undefined in QML, distinct from a total of 0.
    return m_total ? QVariant(*m_total) : QVariant();
}

QString JobFeedViewModel::statusFilterValue() const
{
    return JobStatusFilters::rawValue(m_statusFilter);
}

void JobFeedViewModel::setStatusFilterValue(const QString &value)
{
    // A raw value that is not recognised is ignored: the filter stays and nothing is signalled.
    if (const auto filter = JobStatusFilters::fromRawValue(value))
        setStatusFilter(*filter);
}

QString JobFeedViewModel::sortOrderValue() const
{
    return JobSorts::rawValue(m_sortOrder);
}

void JobFeedViewModel::setSortOrderValue(const QString &value)
{
    if (const auto sort = JobSorts::fromRawValue(value))
        setSortOrder(*sort);
}

QString JobFeedViewModel::bestMatchCountResolutionValue() const
{
    return m_bestMatchCountResolution == BestMatchCountResolution::Exact ? QStringLiteral("exact")
                                                                         : QStringLiteral("degradedCountUnavailable");
}

// --- derived ---------------------------------------------------------------------------------

bool JobFeedViewModel::isWorkflowFolder() const
{
    return JobFeedQueryPolicy::isWorkflowFolder(JobStatusFilters::apiValue(m_statusFilter));
}

bool JobFeedViewModel::isBestMatchSubset(JobStatusFilter status, JobSort sort)
{
    // Both conditions are needed: New sorted by newest is an ordinary feed, and so is another
    // folder sorted by match.
    return status == JobStatusFilter::New && sort == JobSort::Match;
}

bool JobFeedViewModel::isBestMatchSubsetMode() const
{
    return isBestMatchSubset(m_statusFilter, m_sortOrder);
}

bool JobFeedViewModel::usesScopedBestMatchCount() const
{
    // A search of blanks alone does not count as a search.
    return isBestMatchSubsetMode() && (!m_searchText.trimmed().isEmpty() || m_favoriteCompaniesOnly);
}

// --- scope and reloads ------------------------------------------------------------------

void JobFeedViewModel::prepareForScopeChange()
{
    // Buffered rows carry indexes into the old list, which mean nothing in the new one.
    m_revertBuffer.clear();
    // Unsettled optimistic changes outlive the scope, and their counts are kept, so a reload stays
    // owed for as long as there are any.
    m_needsPostMutationRefresh = !m_pendingOptimisticMutationCounts.isEmpty();
    m_owedReloadBringsJobIn = false;
    ++m_postMutationRefreshGeneration;
    m_postMutationRefreshToken.cancel();
    m_postMutationRefreshTask.reset();
    // A debounced refresh still in its pause compares this number on waking and ends, so it cannot
    // load on behalf of the former scope.
    ++m_refreshGeneration;
    ++m_loadGeneration;
    m_wireRowsLoaded = 0;
    replaceJobs({});
    setErrorMessage(std::nullopt);
    // The flags belong to loads that the new generation has just made stale.
    setIndicators(false, false, false, false);
    m_exactSelectedFolderCount.reset();
    m_selectedFolderCountState.reset();
    m_scopedBestMatchExactCount.reset();
    m_scopedBestMatchCountTask.cancel();
    m_bestMatchCandidates.clear();
    m_bestMatchCountResolution = BestMatchCountResolution::DegradedCountUnavailable;
    m_hasAttemptedEmptyReconciliation = false;
    m_isReconcilingEmptyPage = false;
    // Loaded is set to false so that the empty list reads as not loaded yet, not as an empty
    // folder, and without more pages nothing is left to fetch.
    setPaging(false, std::nullopt, false, 0);
    bumpJobsVersion();
}

void JobFeedViewModel::reloadIfStale()
{
    const quint64 generation = m_browseFilters.filterGeneration();
    if (generation == m_lastLoadedGeneration)
        return;
    // Recorded before the load runs, so further calls during the pause return early: with 3
    // recorded and 4 current, the first call schedules a refresh and the second does nothing.
    m_lastLoadedGeneration = generation;
    debouncedRefresh();
}

void JobFeedViewModel::debouncedRefresh()
{
    // The latest call wins. For calls at 0 and 200 ms, the first wakes at 300 ms with number 1,
    // finds 2 and ends; the second loads at 500 ms.
    const quint64 generation = ++m_refreshGeneration;
    m_refreshTask.start([self = Self(this), generation](CancellationToken token) {
        return debouncedRefreshIn(self, generation, token);
    });
}

// Static, with the model passed as a QPointer: the model can go during any co_await, so self has
// to be tested after each one before it is used again.
QCoro::Task<> JobFeedViewModel::debouncedRefreshIn(Self self, quint64 generation, CancellationToken token)
{
    auto pause = self->m_clock.sleep(std::chrono::milliseconds(300), token);
    const bool slept = co_await pause;
    // The test of self must stay ahead of m_refreshGeneration, which is read through it.
    if (!slept || !self || token.isCancelled() || self->m_refreshGeneration != generation)
        co_return;
    auto load = self->loadJobs({.reset = true});
    co_await load;
}

QCoro::Task<> JobFeedViewModel::refresh()
{
    // The model is touched only before the wait, so it may go while the load runs.
    auto load = loadJobs({.reset = true, .preserveCurrentSnapshot = true});
    co_await load;
}

QCoro::Task<> JobFeedViewModel::retryAfterFailure()
{
    return retryAfterFailureIn(Self(this));
}

QCoro::Task<> JobFeedViewModel::retryAfterFailureIn(Self self)
{
    // Both counters are captured before the load starts, since loadJobs moves the load generation
    // itself.
    const quint64 generation = self->m_loadGeneration;
    const quint64 mutation = self->m_mutationGeneration;
    auto load = self->loadJobs({.reset = true, .preserveCurrentSnapshot = true});
    const LoadDisposition disposition = co_await load;
    // The retry's own load accounts for one step, for example 7 to 8. At 9 another load or a scope
    // change has come in between, and the outcome is no longer reported; the same holds after a
    // triage change.
    if (!self || self->m_loadGeneration != generation + 1 || self->m_mutationGeneration != mutation)
        co_return;
    const InboxReliabilityOutcome outcome = disposition == LoadDisposition::Succeeded ? InboxReliabilityOutcome::Succeeded
        : disposition == LoadDisposition::Failed                                       ? InboxReliabilityOutcome::Failed
                                                                                       : InboxReliabilityOutcome::StaleDropped;
    self->trackReliabilityOutcome(outcome, InboxReliabilitySurface::JobsRetry);
}

void JobFeedViewModel::startLoad()
{
    auto load = loadJobs({.reset = true});
    // startTask takes a task without a result, so this coroutine awaits the load and discards its
    // disposition. The lambda must capture nothing: it is gone at the end of the statement, while
    // the parameter lives on in the coroutine's frame.
    startTask([](QCoro::Task<LoadDisposition> task) -> QCoro::Task<> { co_await task; }(std::move(load)));
}

void JobFeedViewModel::startRefresh()
{
    startTask(refresh());
}

// Loads with the same options as startRefresh, but also tracks how the retry ended.
void JobFeedViewModel::startRetryAfterFailure()
{
    startTask(retryAfterFailure());
}

void JobFeedViewModel::startLoadMore()
{
    startTask(loadMore());
}
