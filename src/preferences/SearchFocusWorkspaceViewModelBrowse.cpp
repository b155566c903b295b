// The workspace's paging engine: the regular feed, the focus matches, or both merged.
// Every browse takes a generation; a result that finds it moved on is dropped whole and
// leaves the newer browse's loading flags alone.
#include "preferences/SearchFocusWorkspaceViewModel.h"

#include "core/Clock.h"
#include "preferences/BrowseFilterState.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

const QString fallbackSuffix = QStringLiteral("Showing your filtered feed instead.");

// Covers both ways a load ends on purpose: the caller's token was cancelled, or the error reports
// itself as stale. Callers return without a banner when this is true.
bool isCancellation(const APIError &error, const CancellationToken &token)
{
    return token.isCancelled() || error.isStale();
}

// A regular page the server marked unsuccessful, as the error it reports.
APIError unsuccessfulPageError(const JobsResponse &page)
{
    // The status is 200 because the request itself went through and only the body says it failed.
    // The page's message is preferred, and its error text is used when there is none.
    return APIError::serverErrorDetailed(200, page.message ? page.message : page.error, std::nullopt);
}

} // namespace

int SearchFocusWorkspaceViewModel::beginBrowse(bool reset)
{
    // Raising the counter makes every browse still waiting for a reply stale, so starting a new
    // browse is all it takes to supersede an older one.
    const int generation = ++m_browseGeneration;
    setLoading(true, reset);
    return generation;
}

void SearchFocusWorkspaceViewModel::endBrowse(int generation)
{
    // A superseded browse must not clear the flags, because they now belong to the newer browse
    // that is still loading.
    if (!isStale(generation))
        setLoading(false, false);
}

// The selected focus ids, ascending; with none selected the list is cleared and nothing is
// asked for (no selection is no error).
std::optional<QList<qint64>> SearchFocusWorkspaceViewModel::focusIdsToBrowse()
{
    QList<qint64> ids(m_selectedFocusIds.cbegin(), m_selectedFocusIds.cend());
    if (ids.isEmpty()) {
        invalidateBrowseAndClearJobs();
        return std::nullopt;
    }
    // QSet iterates in no fixed order, so sorting gives the same selection the same request each
    // time.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A reset starts every layer at 0; a load-more continues from the layer's cursor, capped.
int SearchFocusWorkspaceViewModel::requestedOffset(bool reset, int cursor) const
{
    // With a cap of 100, a cursor of 75 is asked for as it is, while a cursor of 125 is asked for
    // as 100.
    return reset ? 0 : std::min(cursor, m_maxBrowseOffset);
}

NewJobsFilterSnapshot SearchFocusWorkspaceViewModel::filterSnapshot() const
{
    return m_dependencies.browseFilters->newJobsFilterSnapshot(m_dependencies.preferences());
}

QList<JobPosting> SearchFocusWorkspaceViewModel::postings(QList<APIJobPosting> listings) const
{
    // The clock is read once for the whole list, so all rows of a page are built against the same
    // moment.
    return JobPosting::fromListings(std::move(listings), clock().now());
}

// A job triaged away under exactly this selection stays hidden until the server settles it.
QList<JobPosting> SearchFocusWorkspaceViewModel::withoutRemoved(QList<JobPosting> jobs, const QSet<qint64> &selection) const
{
    jobs.removeIf([&](const JobPosting &job) {
        const auto record = m_optimisticRemovalFocusIds.constFind(job.id());
        // The sets must be equal, not merely overlap: a job removed under focuses {1, 2} is hidden
        // while exactly those two are selected and shows again when only 1 is.
        return record != m_optimisticRemovalFocusIds.cend() && *record == selection;
    });
    return jobs;
}

int SearchFocusWorkspaceViewModel::pendingRemovalCount(const QSet<qint64> &selection) const
{
    // Counts the hash's values, not its keys: each entry whose recorded selection equals this one
    // is one hidden job.
    return int(std::count(m_optimisticRemovalFocusIds.cbegin(), m_optimisticRemovalFocusIds.cend(), selection));
}

bool SearchFocusWorkspaceViewModel::regularPageHasMore(const JobsResponse &page, qint64 nextOffset) const
{
    // An empty page ends paging even if the server claims there is more, since the cursor could
    // not advance and the same offset would be requested again.
    if (page.receivedJobCount <= 0)
        return false;
    if (page.hasMore)
        return *page.hasMore;
    // Without a flag or a total, a full page is the only hint: at a page size of 25, 25 received
    // jobs suggest another page and 24 do not.
    if (!page.total)
        return page.receivedJobCount == m_pageSize;
    return nextOffset < *page.total;
}

void SearchFocusWorkspaceViewModel::mergeJobs(QList<JobPosting> page, bool replacing)
{
    // Starting from the loaded rows keeps their order and lets them win over later copies.
    // Duplicates inside the new page are dropped too, so each id from the page is added at most
    // once.
    QList<JobPosting> merged = replacing ? QList<JobPosting>() : m_jobs;
    QSet<qint64> seen;
    for (const JobPosting &job : merged)
        seen.insert(job.id());
    for (JobPosting &job : page) {
        if (seen.contains(job.id()))
            continue;
        seen.insert(job.id());
        merged.append(std::move(job));
    }
    setJobs(merged);
}

void SearchFocusWorkspaceViewModel::invalidateBrowseAndClearJobs()
{
    // Makes a page still in flight stale, so it cannot refill the list cleared here. That browse
    // will then no longer clear the loading flags, which is why they are cleared below.
    ++m_browseGeneration;
    setJobs({});
    setTotal(0, false);
    setHasMore(false);
    m_focusHasMore = false;
    m_regularHasMore = false;
    setLoading(false, false);
    m_visibleJobsMayIncludeRegularCohort = false;
    m_focusNextOffset = 0;
    m_regularNextOffset = 0;
    setBannerMessage(std::nullopt);
}

QCoro::Task<> SearchFocusWorkspaceViewModel::showRegularFeedForEmptyFocusState(Phase phase, CancellationToken token)
{
    // Must be read before the composition changes below. A list loaded with a focus layer is
    // cleared at once, while a purely regular list stays on screen until the new page replaces it.
    const bool wasLayered = m_composition != Composition::FiltersOnly;
    m_compositionBeforeFocusListFailure.reset();
    setPhase(phase);
    setSelectedFocusIds({});
    setComposition(Composition::FiltersOnly);
    m_hasHydratedFocuses = true;
    if (wasLayered)
        invalidateBrowseAndClearJobs();
    auto task = browseRegular(true, std::nullopt, false, token);
    co_await task;
}

// Picks the layer or layers from the composition at the time of the call. No member is touched
// after the await, so this needs no check that the object still exists.
QCoro::Task<> SearchFocusWorkspaceViewModel::browse(bool reset, CancellationToken token)
{
    switch (m_composition) {
    case Composition::FiltersOnly: {
        auto task = browseRegular(reset, std::nullopt, false, token);
        co_await task;
        break;
    }
    case Composition::FocusOnly: {
        auto task = browseFocusOnly(reset, token);
        co_await task;
        break;
    }
    case Composition::FiltersOrFocus: {
        auto task = browseUnion(reset, token);
        co_await task;
        break;
    }
    }
}

// The cap acts on this path only through the requested offset: the server's has-more
// decides whether another page is offered.
QCoro::Task<> SearchFocusWorkspaceViewModel::browseRegular(bool reset, std::optional<QString> fallbackMessage,
                                                           bool markFallbackOnSuccess, CancellationToken token)
{
    // The view model can be destroyed while the reply is pending. The null check has to come
    // before the staleness check, which reads a member.
    QPointer<SearchFocusWorkspaceViewModel> self(this);
    const NewJobsFilterSnapshot snapshot = filterSnapshot();
    const int offset = requestedOffset(reset, m_regularNextOffset);
    const int generation = beginBrowse(reset);
    auto pageTask = service().browseRegularJobs(snapshot, m_pageSize, offset);
    const auto reply = co_await pageTask;
    if (!self || isStale(generation))
        co_return;
    // The loading flags clear last, once the page is applied whole: a view that reacts to
    // a change on the way (a footer that comes into view) finds the browse still running.
    const auto finish = qScopeGuard([this, generation] { endBrowse(generation); });
    // A reply that arrived but is marked unsuccessful is treated like a failed request.
    std::optional<APIError> failure;
    if (!reply.ok())
        failure = reply.error();
    else if (reply.value().success == false)
        failure = unsuccessfulPageError(reply.value());
    // Only the banner changes on failure; rows, cursor and has-more stay, so a load-more can ask
    // for the same offset again. When this browse is itself a fallback, the caller's message is
    // shown rather than the second error.
    if (failure) {
        if (!isCancellation(*failure, token))
            setBannerMessage(fallbackMessage ? *fallbackMessage : friendlyMessage(*failure));
        co_return;
    }
    if (token.isCancelled())
        co_return;
    const JobsResponse &page = reply.value();
    mergeJobs(postings(page.jobs.value_or(QList<APIJobPosting>())), reset);
    m_visibleJobsMayIncludeRegularCohort = true;
    // Without a server total, the number reached so far serves as a lower bound: offset 50 with 25
    // received gives "at least 75".
    if (page.total)
        setTotal(page.total, false);
    else
        setTotal(offset + page.receivedJobCount, true);
    // The cursor counts what was received, not what was added. If 2 of 25 jobs at offset 50 are
    // duplicates, the list grows by 23 but the next request still starts at 75.
    m_regularNextOffset = int(offset + page.receivedJobCount);
    m_regularHasMore = regularPageHasMore(page, m_regularNextOffset);
    m_focusHasMore = false;
    setHasMore(m_regularHasMore);
    // The fallback flag survives load-mores of the fallback feed and is dropped by the next
    // ordinary reset.
    setShowingFallbackFeed(markFallbackOnSuccess || (m_isShowingFallbackFeed && !reset));
    setBannerMessage(fallbackMessage);
}

QCoro::Task<> SearchFocusWorkspaceViewModel::browseFocusOnly(bool reset, CancellationToken token)
{
    QPointer<SearchFocusWorkspaceViewModel> self(this);
    // With no selection the helper has already cleared the list and the loading flags, so
    // returning here leaves no browse open.
    const std::optional<QList<qint64>> ids = focusIdsToBrowse();
    if (!ids)
        co_return;
    // Copied before the await so that removals are matched against the selection this page was
    // requested for.
    const QSet<qint64> selection = m_selectedFocusIds;
    const int offset = requestedOffset(reset, m_focusNextOffset);
    const int generation = beginBrowse(reset);
    auto pageTask = service().browseSearchFocusJobs(*ids, false, std::nullopt, m_pageSize, offset);
    const auto reply = co_await pageTask;
    if (!self || isStale(generation))
        co_return;
    if (!reply.ok()) {
        if (isCancellation(reply.error(), token)) {
            endBrowse(generation);
            co_return;
        }
        // A failed load-more keeps the rows and only shows the message. A failed reset has no
        // focus list to show, so it moves on to the regular feed and explains why in the banner.
        const QString message = friendlyMessage(reply.error());
        if (!reset) {
            setBannerMessage(message);
            endBrowse(generation);
            co_return;
        }
        // The fallback takes the loading flags over: it starts before they would clear.
        auto fallback = browseRegular(true, message + u' ' + fallbackSuffix, true, token);
        // The fallback's own generation makes this one stale, and the fallback ends its own
        // loading state, so nothing is left to do after it.
        co_await fallback;
        co_return;
    }
    const auto finish = qScopeGuard([this, generation] { endBrowse(generation); });
    if (token.isCancelled())
        co_return;
    const SearchFocusJobsResponse &page = reply.value();
    mergeJobs(withoutRemoved(postings(page.jobs.value_or(QList<APIJobPosting>())), selection), reset);
    m_visibleJobsMayIncludeRegularCohort = false;
    const int pending = pendingRemovalCount(selection);
    const std::optional<qint64> total = page.pageTotal();
    // The server still counts jobs whose removal it has not settled, on whichever page they fall.
    // A total of 40 with 3 pending shows as 37, never below 0; an unknown total stays unknown.
    setTotal(total ? std::optional<qint64>(std::max<qint64>(*total - pending, 0)) : std::nullopt,
             page.pageTotalIsLowerBound());
    // The page requested at the cap is the last one. With a cap of 100 and pages of 25, the
    // request at 75 can lead to one at 100, and that one offers no further page.
    m_focusHasMore = page.pageHasMore() && page.receivedJobCount > 0 && offset < m_maxBrowseOffset;
    m_regularHasMore = false;
    m_focusNextOffset = int(offset + page.receivedJobCount);
    setHasMore(m_focusHasMore);
    setShowingFallbackFeed(false);
    setBannerMessage(std::nullopt);
}

QCoro::Task<SearchFocusWorkspaceViewModel::LayerOutcome<SearchFocusJobsResponse>>
SearchFocusWorkspaceViewModel::fetchFocusPage(QList<qint64> ids, int offset)
{
    LayerOutcome<SearchFocusJobsResponse> outcome;
    // Tells a layer that was asked and failed from one that was never asked; a default outcome
    // does not count as failed. Errors travel in the outcome so that one layer's failure does not
    // discard the other's page.
    outcome.requested = true;
    auto pageTask = service().browseSearchFocusJobs(ids, false, std::nullopt, m_pageSize, offset);
    auto reply = co_await pageTask;
    if (reply.ok())
        outcome.page = reply.value();
    else
        outcome.error = reply.error();
    co_return outcome;
}

QCoro::Task<SearchFocusWorkspaceViewModel::LayerOutcome<JobsResponse>>
SearchFocusWorkspaceViewModel::fetchRegularPage(NewJobsFilterSnapshot snapshot, int offset)
{
    // After the await only locals are used, so the caller alone checks whether the view model
    // still exists and the browse is current.
    LayerOutcome<JobsResponse> outcome;
    outcome.requested = true;
    auto pageTask = service().browseRegularJobs(snapshot, m_pageSize, offset);
    auto reply = co_await pageTask;
    if (!reply.ok())
        outcome.error = reply.error();
    else if (reply.value().success == false)
        outcome.error = unsuccessfulPageError(reply.value());
    else
        outcome.page = reply.value();
    co_return outcome;
}

// Both layers are requested at once and applied in one step, once both have answered, so
// nobody sees a half-merged page.
QCoro::Task<> SearchFocusWorkspaceViewModel::browseUnion(bool reset, CancellationToken token)
{
    QPointer<SearchFocusWorkspaceViewModel> self(this);
    const std::optional<QList<qint64>> ids = focusIdsToBrowse();
    if (!ids)
        co_return;
    const QSet<qint64> selection = m_selectedFocusIds;
    const NewJobsFilterSnapshot snapshot = filterSnapshot();
    const int focusOffset = requestedOffset(reset, m_focusNextOffset);
    const int regularOffset = requestedOffset(reset, m_regularNextOffset);
    // A load-more asks only the layers that have more, so one layer can run out while the other
    // keeps paging.
    const bool wantsFocus = reset || m_focusHasMore;
    const bool wantsRegular = reset || m_regularHasMore;
    // Returns before a generation is taken, so a browse already running is not made stale and the
    // loading flags are not touched.
    if (!wantsFocus && !wantsRegular) {
        m_focusHasMore = false;
        m_regularHasMore = false;
        setHasMore(false);
        setBannerMessage(std::nullopt);
        co_return;
    }
    const int generation = beginBrowse(reset);
    // A QCoro task starts running when it is created, so filling both optionals sends both
    // requests before the first await. Awaiting them one after the other costs only the time of
    // the slower one.
    std::optional<QCoro::Task<LayerOutcome<SearchFocusJobsResponse>>> focusTask;
    std::optional<QCoro::Task<LayerOutcome<JobsResponse>>> regularTask;
    if (wantsFocus)
        focusTask.emplace(fetchFocusPage(*ids, focusOffset));
    if (wantsRegular)
        regularTask.emplace(fetchRegularPage(snapshot, regularOffset));
    LayerOutcome<SearchFocusJobsResponse> focus;
    LayerOutcome<JobsResponse> regular;
    if (focusTask) {
        auto &task = *focusTask;
        focus = co_await task;
    }
    if (regularTask) {
        auto &task = *regularTask;
        regular = co_await task;
    }
    if (!self || isStale(generation))
        co_return;
    const auto finish = qScopeGuard([this, generation] { endBrowse(generation); });
    // Cancelling either layer drops both, even if the other delivered a page. Neither cursor has
    // moved yet, so no rows are skipped later.
    if ((focus.error && isCancellation(*focus.error, token)) || (regular.error && isCancellation(*regular.error, token))
        || token.isCancelled())
        co_return;
    applyUnion(reset, focus, regular, focusOffset, regularOffset, selection);
}

void SearchFocusWorkspaceViewModel::applyUnion(bool reset, const LayerOutcome<SearchFocusJobsResponse> &focus,
                                               const LayerOutcome<JobsResponse> &regular, int focusOffset,
                                               int regularOffset, const QSet<qint64> &selection)
{
    QList<JobPosting> combined;
    if (focus.failed()) {
        // The same page is asked for again by the next load-more.
        m_focusNextOffset = focusOffset;
        // Keeps load-more on offer; otherwise a failed layer would count as exhausted and its
        // remaining jobs would be out of reach.
        m_focusHasMore = true;
    } else if (focus.page) {
        // Focus rows go in first, so a job found in both layers keeps its focus copy and position:
        // focus 1, 2 and regular 2, 3 merge to 1, 2, 3.
        combined.append(withoutRemoved(postings(focus.page->jobs.value_or(QList<APIJobPosting>())), selection));
        m_focusNextOffset = int(focusOffset + focus.page->receivedJobCount);
        m_focusHasMore = focus.page->pageHasMore() && focus.page->receivedJobCount > 0 && focusOffset < m_maxBrowseOffset;
    }
    if (regular.failed()) {
        m_regularNextOffset = regularOffset;
        m_regularHasMore = true;
    } else if (regular.page) {
        combined.append(postings(regular.page->jobs.value_or(QList<APIJobPosting>())));
        m_regularNextOffset = int(regularOffset + regular.page->receivedJobCount);
        // Unlike the regular feed alone, the cap also ends paging here, whatever the server says
        // about more pages.
        m_regularHasMore = regularOffset < m_maxBrowseOffset
                           && regularPageHasMore(*regular.page, m_regularNextOffset);
    }

    // Stays empty, and so clears an older banner, when each requested layer delivered a page.
    std::optional<QString> banner;
    if (focus.page && regular.failed())
        banner = QStringLiteral("Filtered results couldn't refresh. Showing Search Focus results instead.");
    else if (focus.failed() && regular.page)
        banner = QStringLiteral("Search Focus results couldn't refresh. ") + fallbackSuffix;
    else if (focus.failed() && !regular.requested)
        banner = QStringLiteral("Search Focus results couldn't refresh.");
    else if (focus.failed() && regular.failed())
        banner = QStringLiteral("Pellora couldn't refresh your jobs. Check your connection and try again.");
    else if (!focus.requested && regular.failed())
        banner = QStringLiteral("Filtered results couldn't refresh.");

    // Has-more and the banner are set even when no page arrived, so the user sees the failure and
    // can load again.
    const bool merges = focus.page || regular.page;
    setHasMore(m_focusHasMore || m_regularHasMore);
    setBannerMessage(banner);
    if (!merges)
        return; // the old list, its total and its flags stay
    // The removal filter covers the regular rows as well, because a job triaged away can come back
    // through either layer.
    mergeJobs(withoutRemoved(combined, selection), reset);
    // A reset replaces the list, so the flag follows this page alone. A load-more keeps older rows
    // and can therefore only turn it on.
    if (reset)
        m_visibleJobsMayIncludeRegularCohort = bool(regular.page);
    else if (regular.page)
        m_visibleJobsMayIncludeRegularCohort = true;
    // The layers' own totals cannot be added, since shared jobs would count twice: 50 and 50 with
    // 10 in common are 90 jobs. The merged list is counted instead, as a lower bound while a layer
    // failed or has more, so this must follow the merge.
    setTotal(m_jobs.size(), focus.failed() || regular.failed() || m_hasMore);
    setShowingFallbackFeed(false);
}
