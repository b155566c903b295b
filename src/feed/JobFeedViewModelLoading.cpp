/*
 * Builds the feed's query, runs full loads and next pages, and warms the details of the first
 * rows. A full load raises m_loadGeneration, may show a cached page, then awaits the network and
 * applies the result through the same applyJobsResponse. Each coroutine notes the generations
 * before it waits and compares them afterwards, so late results are dropped or lead to a reload.
 * The paging offset, m_wireRowsLoaded, counts rows received from the server and not rows on
 * screen.
 */
#include "feed/JobFeedViewModel.h"

#include "analytics/InternalDiagnosticsService.h"
#include "core/Clock.h"
#include "jobs/ExperienceRange.h"
#include "jobs/JobEndpoints.h"
#include "jobs/JobFeedReadAhead.h"
#include "jobs/JobModality.h"
#include "preferences/BrowseFilterState.h"
#include "state/AppState.h"
#include "state/JobDetailReads.h"

#include <algorithm>

// The feed query, full loads, the application of a page, the next page and the detail
// prefetch.

JobFeedFilters JobFeedViewModel::feedQuery() const
{
    return feedQuery(Scope{m_statusFilter, m_sortOrder, m_favoriteCompaniesOnly, m_searchText}, m_appState.preferences(),
                     m_browseFilters);
}

// The one place a list's query is made: its own load and the first page asked for ahead of
// the list at start both come here, so the two agree to the byte.
JobFeedFilters JobFeedViewModel::feedQuery(const Scope &scope, const JobPreferences &preferences,
                                           const BrowseFilterState &browseFilters)
{
    const JobModality modality = browseFilters.modality();
    JobFeedFilters filters;
    filters.sponsorship = browseFilters.sponsorshipFilter();
    filters.locationFilter = browseFilters.locationString();
    filters.region.reset();
    filters.jobModality = JobModalities::rawValue(modality);
    filters.jobFunctions = preferences.wantedJobFunctions;
    filters.internshipLevels = browseFilters.internshipLevelsAPIValue();
    filters.workArrangements = browseFilters.workArrangementsAPIValue();
    // Experience ranges are sent only when the modality includes full time and at least one is
    // chosen; otherwise the filter stays unset.
    if (JobModalities::includesFullTime(modality) && !preferences.experienceRanges.isEmpty()) {
        QStringList ranges;
        for (ExperienceRange range : preferences.experienceRanges)
            ranges.append(ExperienceRanges::rawValue(range));
        // Sorted so that the same choices held in another order still give the same query.
        std::sort(ranges.begin(), ranges.end());
        filters.experienceRanges = ranges;
    }
    filters.status = JobStatusFilters::apiValue(scope.status);
    filters.sort = scope.sort == JobSort::Match ? QStringLiteral("match") : QStringLiteral("newest");
    if (!scope.searchText.isEmpty())
        filters.search = scope.searchText;
    filters.favoriteCompaniesOnly = scope.favoriteCompaniesOnly;
    filters.usState = preferences.usStateFilterAPIValue(browseFilters.locationFilters());
    filters.caProvinces = preferences.caProvinceFilterAPIValue(browseFilters.locationFilters());
    // Best Match is fetched in one request of its own size, since loadMoreIn refuses to page it.
    // Other folders start with one page at offset 0, and loadMoreIn overwrites both values for
    // later pages.
    filters.limit = isBestMatchSubset(scope.status, scope.sort) ? bestMatchFetchSize : pageSize;
    filters.offset = 0;
    return filters;
}

QCoro::Task<JobFeedViewModel::LoadDisposition> JobFeedViewModel::loadJobs(LoadOptions options)
{
    return loadJobsIn(Self(this), options);
}

// Prepares the state for a new full load. It must run before loadJobsIn copies the generation into
// its context, or that load would take its own result for a stale one.
void JobFeedViewModel::resetForLoad(const LoadOptions &options)
{
    // A reconciliation retry keeps the flag, so the retry still counts as the one attempt; any
    // other reset allows a new one.
    if (!options.isReconciliationRetry)
        m_hasAttemptedEmptyReconciliation = false;
    m_revertBuffer.clear();
    // Without a snapshot to preserve, rows, offset, error and paging all go back to empty
    // together. With one, the old rows stay visible until the new page replaces them.
    if (!options.preserveCurrentSnapshot) {
        m_wireRowsLoaded = 0;
        replaceJobs({});
        setErrorMessage(std::nullopt);
        setPaging(false, std::nullopt, false, 0);
        bumpJobsVersion();
    }
    m_lastLoadedGeneration = m_browseFilters.filterGeneration();
    ++m_refreshGeneration;
    // From here on, results of earlier loads and next pages no longer match and are not applied.
    ++m_loadGeneration;
    // The scoped count belongs to the previous query, so both the running request and its stored
    // value go.
    m_scopedBestMatchCountTask.cancel();
    m_scopedBestMatchExactCount.reset();
    // Cleared here because a superseded load leaves the indicators alone when it ends:
    // clearIndicators and loadMoreIn both return early on a generation mismatch.
    setIndicators(false, false, false, false);
}

// Runs one full load and reports whether it succeeded, failed or was overtaken. The view model may
// be gone after any co_await, so self is tested again before it is used.
QCoro::Task<JobFeedViewModel::LoadDisposition> JobFeedViewModel::loadJobsIn(Self self, LoadOptions options)
{
    LoadContext context;
    if (options.reset) {
        self->resetForLoad(options);
        // With a scoped count, a fresh reveal id is made and handed to both the page and the
        // count; otherwise the view model's current id is used.
        if (options.coordinateReveal)
            context.revealRequestID = self->usesScopedBestMatchCount() ? ResourceRevealRequestID::create()
                                                                       : self->m_revealRequestID;
    }
    context.generation = self->m_loadGeneration;
    context.mutationGeneration = self->m_mutationGeneration;
    const JobFeedFilters query = self->feedQuery();

    // A search or the favorites flag narrows the folder, so its own count is requested alongside
    // the page, under the same generations.
    if (self->isBestMatchSubsetMode() && (!self->m_searchText.trimmed().isEmpty() || self->m_favoriteCompaniesOnly)) {
        ScopedCountRequest request{context.generation, context.mutationGeneration, query,
                                   self->m_searchText.isEmpty() ? std::nullopt
                                                                : std::optional<QString>(self->m_searchText.trimmed()),
                                   self->m_favoriteCompaniesOnly, context.revealRequestID};
        self->m_scopedBestMatchCountTask.start([self, request](CancellationToken token) {
            return loadScopedBestMatchCount(self, request, token);
        });
    }

    bool showedCachedPage = false;
    if (options.reset && options.useCachedSnapshot) {
        // The cached page takes the same path as a network page, so rows, offset and prefetch are
        // set before the request is even sent.
        if (const auto cached = JobEndpoints::getCachedJobsSnapshot(self->m_api, query)) {
            self->applyJobsResponse(*cached);
            showedCachedPage = true;
        }
    }
    // A load without reset does not raise the generation, so it gives way to one already running.
    if (!options.reset && (self->m_isLoading || self->m_isRefreshing || self->m_isSilentRevalidation))
        co_return LoadDisposition::StaleDropped;

    // Read after the cached page is applied, since that decides the case. Exactly one flag is set:
    // no rows means loading, rows from the cache mean a silent revalidation, and rows kept from
    // before mean a refresh.
    context.setLoading = self->m_jobs.isEmpty();
    context.setRefreshing = !context.setLoading && !showedCachedPage;
    context.setSilent = !context.setLoading && showedCachedPage;
    self->setIndicators(self->m_isLoading || context.setLoading, self->m_isRefreshing || context.setRefreshing,
                        self->m_isSilentRevalidation || context.setSilent, self->m_isLoadingMore);
    self->setErrorMessage(std::nullopt);
    context.startedAt = self->m_clock.monotonicSeconds();

    // The first page asked for ahead of the list at start is taken here when it is this query.
    auto request = JobFeedReadAhead::getJobs(self->m_api, query);
    const auto result = co_await request;
    if (!self)
        co_return LoadDisposition::StaleDropped;

    // Stale is the starting value, so a good page that is no longer current after the reveal is
    // reported as dropped and not as failed.
    LoadDisposition disposition = LoadDisposition::StaleDropped;
    if (result.ok()) {
        const JobsResponse &page = result.value();
        const InternalPerfRoute route =
            self->isBestMatchSubsetMode() ? InternalPerfRoute::JobsBestMatch : InternalPerfRoute::JobsFeed;
        self->m_diagnostics.record(route, self->elapsedMilliseconds(context.startedAt),
                                   page.success != false && page.jobs.has_value());
        auto reveal = coordinateRevealIfCurrent(self, context.revealRequestID, context.generation,
                                                context.mutationGeneration);
        const bool current = co_await reveal;
        if (!self)
            co_return LoadDisposition::StaleDropped;
        if (current)
            disposition = self->applyJobsResponse(page) ? LoadDisposition::Succeeded : LoadDisposition::Failed;
    } else {
        bool needsRevealCheck = false;
        // Failed is provisional here: if the reveal check finds the load overtaken, it turns into
        // StaleDropped and no error text is shown.
        disposition = self->disposeFailure(result.error(), context, needsRevealCheck);
        if (needsRevealCheck) {
            auto reveal = coordinateRevealIfCurrent(self, context.revealRequestID, context.generation,
                                                    context.mutationGeneration);
            const bool current = co_await reveal;
            if (!self)
                co_return LoadDisposition::StaleDropped;
            if (current)
                self->setErrorMessage(result.error().is(APIError::Kind::DecodingError)
                                          ? QStringLiteral("Some job data couldn't be loaded")
                                          : QStringLiteral("Failed to load jobs"));
            else
                disposition = LoadDisposition::StaleDropped;
        }
    }
    // Reached after success, failure and stale results alike; the generation check inside keeps an
    // overtaken load from switching off a newer one's indicators.
    self->clearIndicators(context);
    co_return disposition;
}

// What a failed full load comes to before the reveal check: a dropped session and an
// expected cancellation are stale at once; everything else is a failure if still current.
JobFeedViewModel::LoadDisposition JobFeedViewModel::disposeFailure(const APIError &error, const LoadContext &context,
                                                                   bool &needsRevealCheck)
{
    needsRevealCheck = false;
    if (error.isStale())
        return LoadDisposition::StaleDropped;
    if (isCancellation(error)) {
        // A cancellation that gets recorded as unexpected goes on as a failure, so the user sees
        // an error and not a list that silently stopped loading.
        if (!recordUnexpectedCancellationIfNeeded(context.generation, context.mutationGeneration, context.startedAt))
            return LoadDisposition::StaleDropped;
    } else {
        const InternalPerfRoute route =
            isBestMatchSubsetMode() ? InternalPerfRoute::JobsBestMatch : InternalPerfRoute::JobsFeed;
        m_diagnostics.record(route, elapsedMilliseconds(context.startedAt), false);
    }
    needsRevealCheck = true;
    return LoadDisposition::Failed;
}

void JobFeedViewModel::clearIndicators(const LoadContext &context)
{
    if (m_loadGeneration != context.generation)
        return; // a newer load owns the indicators now
    // Only the flags this load set are switched off; the others keep their present value.
    setIndicators(context.setLoading ? false : m_isLoading, context.setRefreshing ? false : m_isRefreshing,
                  context.setSilent ? false : m_isSilentRevalidation, m_isLoadingMore);
}

// Puts a first page on screen, from cache or network. Returns false with an error message, and
// leaves the rows as they are, when the response reports failure or has no job list.
bool JobFeedViewModel::applyJobsResponse(const JobsResponse &response)
{
    if (response.success == false || !response.jobs) {
        setErrorMessage(response.error ? response.error
                                       : response.message ? response.message
                                                          : std::optional<QString>(QStringLiteral("Failed to load jobs")));
        return false;
    }
    QList<JobPosting> rows = JobPosting::fromListings(*response.jobs, m_clock.now());
    // Taken from the response and not from rows.size(), because the next offset has to follow the
    // server's count.
    m_wireRowsLoaded = response.receivedJobCount;
    if (isBestMatchSubsetMode()) {
        m_bestMatchCandidates = std::move(rows);
        // Must come before the cut below, which reads this count when no scoped one is in use. A
        // count that is already known is not overwritten.
        if (!m_exactSelectedFolderCount && response.total)
            m_exactSelectedFolderCount = response.total;
        applyBestMatchCandidates();
        // The folder is complete after one fetch, so there is no next page. m_total was already
        // set by the cut.
        m_hasMore = false;
    } else {
        replaceJobs(std::move(rows));
        m_total = response.total;
        m_hasMore = response.hasMore.value_or(false);
    }
    const QList<qint64> ids = m_jobIds;
    // The first row's details are warmed at once, the next three after 120 ms. With ten rows that
    // is row 0, then rows 1 to 3; mid(1) keeps the two sets apart.
    if (!ids.isEmpty())
        prefetchDetails(ids, 1, std::chrono::milliseconds(0), true);
    if (ids.size() > 1)
        prefetchDetails(ids.mid(1), 3, std::chrono::milliseconds(120), false);
    // Page 0 is the base from which loadMoreIn counts, so the next page is 1.
    setPaging(m_hasMore, m_total, true, 0);
    bumpJobsVersion();
    return true;
}

// True only while the recorded failure is for this very load and offset. A new load or an advanced
// offset voids it without anyone clearing it.
bool JobFeedViewModel::nextPageFailed() const
{
    return m_failedNextPage && m_failedNextPage->generation == m_loadGeneration
        && m_failedNextPage->offset == m_wireRowsLoaded;
}

QCoro::Task<> JobFeedViewModel::loadMore()
{
    return loadMoreIn(Self(this));
}

QCoro::Task<> JobFeedViewModel::loadMoreIn(Self self)
{
    // One page at a time, and not during a full load, which would replace the rows and the offset
    // this request relies on.
    if (self->isBestMatchSubsetMode() || !self->m_hasMore || self->m_isLoadingMore || self->m_isLoading
        || self->m_isRefreshing || self->m_isSilentRevalidation)
        co_return;
    // While a triaged row is still leaving or its change still on its way, the server's order
    // and the offset below disagree by that row: a page asked for now would skip a job or
    // bring the triaged one back at the end. The list asks again once they agree.
    if (!self->m_pendingRemovals.isEmpty() || !self->m_pendingOptimisticMutationCounts.isEmpty())
        co_return;
    self->setIndicators(false, false, false, true);
    // Captured before the wait: a changed load generation discards the page, while a changed
    // mutation generation discards it and asks for a reload.
    const quint64 generation = self->m_loadGeneration;
    const quint64 mutation = self->m_mutationGeneration;
    const int page = self->m_currentPage + 1;
    const double startedAt = self->m_clock.monotonicSeconds();
    JobFeedFilters query = self->feedQuery();
    query.limit = pageSize;
    query.offset = self->m_wireRowsLoaded;

    auto request = JobEndpoints::getJobs(self->m_api, query, true, false);
    const auto result = co_await request;
    if (!self)
        co_return;
    bool owesReload = false;
    bool failed = false;
    if (result.ok()) {
        const JobsResponse &response = result.value();
        self->m_diagnostics.record(InternalPerfRoute::JobsLoadMore, self->elapsedMilliseconds(startedAt),
                                   response.success != false && response.jobs.has_value());
        if (self->m_loadGeneration != generation) {
            // dropped: a newer load or scope owns the rows
        } else if (self->m_mutationGeneration != mutation) {
            owesReload = true;
        } else if (response.success != false && response.jobs) {
            self->appendPage(response, page);
            // A page with no rows leaves the offset where it was, so asking again at once
            // would bring the same empty page back for ever: it waits, as a failed one does,
            // until the last row comes into reach anew.
            failed = response.receivedJobCount == 0;
        } else {
            failed = true;
        }
    } else {
        self->m_diagnostics.record(InternalPerfRoute::JobsLoadMore, self->elapsedMilliseconds(startedAt), false);
        failed = true;
    }
    // Keyed by the offset that was asked for. After a failure or an empty page m_wireRowsLoaded
    // has not moved, so nextPageFailed reports true; if a newer load has started, the old
    // generation no longer matches.
    if (failed)
        self->m_failedNextPage = FailedPage{generation, query.offset};
    else
        self->m_failedNextPage.reset();
    // A newer load has already reset the indicators, so this one must not touch them.
    if (self->m_loadGeneration != generation)
        co_return;
    self->setIndicators(self->m_isLoading, self->m_isRefreshing, self->m_isSilentRevalidation, false);
    if (owesReload)
        self->oweReload();
}

// Rows already shown are skipped, so a folder that shifted under the pages shows no job
// twice; the offset still advances by what the server sent.
void JobFeedViewModel::appendPage(const JobsResponse &response, int page)
{
    QSet<qint64> present(m_jobIds.begin(), m_jobIds.end());
    QList<JobPosting> fresh;
    for (JobPosting &job : JobPosting::fromListings(*response.jobs, m_clock.now())) {
        if (!present.contains(job.id())) {
            // Recording each id as it is taken also catches a job that appears twice within the
            // same page.
            present.insert(job.id());
            fresh.append(std::move(job));
        }
    }
    // An empty range is not valid for beginInsertRows, so a page of known jobs changes no rows.
    // The last index is inclusive: 50 rows plus 22 fresh ones announce 50 to 71.
    if (!fresh.isEmpty()) {
        beginInsertRows(QModelIndex(), int(m_jobs.size()), int(m_jobs.size() + fresh.size() - 1));
        m_jobs.append(fresh);
        // m_jobIds is extended in the same order as m_jobs, inside the same insert, so the two
        // stay aligned.
        for (const JobPosting &job : std::as_const(fresh))
            m_jobIds.append(job.id());
        endInsertRows();
    }
    // If 25 rows arrive and 3 are already shown, 22 are added but the offset moves by 25. Counting
    // only the fresh ones would ask for some rows again.
    m_wireRowsLoaded += response.receivedJobCount;
    // A page without a total keeps the one already known.
    setPaging(response.hasMore.value_or(false), response.total ? response.total : m_total, m_hasLoadedSuccessfully,
              page);
    bumpJobsVersion();
    if (!fresh.isEmpty()) {
        QList<qint64> ids;
        for (const JobPosting &job : fresh)
            ids.append(job.id());
        prefetchDetails(ids, 2, std::chrono::milliseconds(120), false);
    }
}

// Warms at most limit ids from the front of the list; an empty list starts nothing. Immediate and
// delayed work use separate handles, so the first row's request does not share a task with the
// background ones.
void JobFeedViewModel::prefetchDetails(const QList<qint64> &ids, int limit, std::chrono::milliseconds delay,
                                       bool highPriority)
{
    const QList<qint64> first = ids.mid(0, limit);
    if (first.isEmpty())
        return;
    TaskHandle &handle = highPriority ? m_immediatePrefetchTask : m_backgroundPrefetchTask;
    handle.start([self = Self(this), first, delay](CancellationToken token) {
        return prefetchIn(self, first, delay, token);
    });
}

QCoro::Task<> JobFeedViewModel::prefetchIn(Self self, QList<qint64> ids, std::chrono::milliseconds delay,
                                           CancellationToken token)
{
    if (delay.count() > 0) {
        auto pause = self->m_clock.sleep(delay, token);
        const bool slept = co_await pause;
        // An interrupted sleep ends the prefetch before any id is marked.
        if (!slept)
            co_return;
    }
    if (!self || token.isCancelled())
        co_return;
    // Counted and not just flagged, because two prefetches can hold the same id. If both hold job
    // 7 the count is 2, the first to finish leaves 1, and the second removes the entry.
    for (const qint64 id : ids)
        ++self->m_detailPrefetchIds[id];
    auto warm = JobDetailReads::warm(self->m_api, ids, int(ids.size()));
    co_await warm;
    if (!self)
        co_return;
    for (const qint64 id : ids) {
        // Looked up afresh after the wait, since the map may have changed meanwhile and an entry
        // may be gone.
        const auto held = self->m_detailPrefetchIds.find(id);
        if (held != self->m_detailPrefetchIds.end() && --held.value() <= 0)
            self->m_detailPrefetchIds.erase(held);
    }
}
