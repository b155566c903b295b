// The workspace's focus list, its two layer switches, the focus selection, creation and
// the bookkeeping of triaged jobs.
#include "preferences/SearchFocusWorkspaceViewModel.h"

// Each call runs a full list load, whether or not one ran before. A repeated call keeps the user's
// selection only through m_hasHydratedFocuses, which applyLoadedFocuses reads.
QCoro::Task<> SearchFocusWorkspaceViewModel::loadIfNeeded(CancellationToken token)
{
    m_optimisticRemovalFocusIds.clear();
    auto task = reloadFocuses(token);
    co_await task;
}

// Only the newest load decides: a list or failure whose generation has been overtaken is
// dropped, and a cancelled load returns to idle without a message.
QCoro::Task<> SearchFocusWorkspaceViewModel::reloadFocuses(CancellationToken token)
{
    // The view model can be destroyed while the task is suspended. The QPointer then turns null
    // and has to be tested before any member is read.
    QPointer<SearchFocusWorkspaceViewModel> self(this);
    // Loads may overlap. If one takes generation 4 and a second takes 5, the first finds 5 on
    // resuming and leaves without touching phase, list or jobs.
    const int generation = ++m_focusGeneration;
    setPhase(Phase::LoadingFocuses);
    auto listTask = service().listSearchFocuses();
    const auto list = co_await listTask;
    if (!self || generation != m_focusGeneration)
        co_return;
    // This comes after the generation test, so an overtaken load cannot put Idle over the
    // LoadingFocuses of the newer one. A stale error is treated like a cancellation: no banner, no
    // fallback feed.
    if (token.isCancelled() || (!list.ok() && list.error().isStale())) {
        setPhase(Phase::Idle);
        co_return;
    }
    if (list.ok()) {
        auto apply = applyLoadedFocuses(list.value(), token);
        co_await apply;
        co_return;
    }
    const QString message = friendlyMessage(list.error());
    setPhase(Phase::Unavailable, message);
    // Filled by the first failure only. FocusOnly is remembered and then replaced by FiltersOnly;
    // a second failure would otherwise store FiltersOnly and lose the user's choice.
    if (!m_compositionBeforeFocusListFailure)
        m_compositionBeforeFocusListFailure = m_composition;
    // Jobs already shown under FiltersOnly stay; they are cleared only when the composition really
    // changes.
    if (m_composition != Composition::FiltersOnly) {
        setComposition(Composition::FiltersOnly);
        invalidateBrowseAndClearJobs();
    }
    auto fallback = browseRegular(true, message, true, token);
    co_await fallback;
}

// Settles selection, composition and phase, in that order, before the jobs are read. The two early
// exits, for no focuses and for none enabled, do not themselves change the selection, the
// hydration flag or the remembered composition.
QCoro::Task<> SearchFocusWorkspaceViewModel::applyLoadedFocuses(QList<SearchFocus> focuses, CancellationToken token)
{
    setFocuses(focuses);
    if (focuses.isEmpty()) {
        auto empty = showRegularFeedForEmptyFocusState(Phase::NoFocuses, token);
        co_await empty;
        co_return;
    }
    QSet<qint64> enabled;
    for (const SearchFocus &focus : focuses)
        if (focus.enabled)
            enabled.insert(focus.id);
    if (enabled.isEmpty()) {
        auto none = showRegularFeedForEmptyFocusState(Phase::NoEnabledFocuses, token);
        co_await none;
        co_return;
    }
    if (m_hasHydratedFocuses) {
        // The user's selection survives reloads, less the focuses gone or disabled; when
        // nothing would remain, every enabled focus is selected again.
        const QSet<qint64> kept = QSet<qint64>(m_selectedFocusIds).intersect(enabled);
        // With 1 and 2 selected and 2 and 3 enabled, only 2 stays selected: a newly enabled focus
        // is not added. If only 3 is enabled, nothing is kept and 3 is selected.
        setSelectedFocusIds(kept.isEmpty() ? enabled : kept);
    } else {
        setSelectedFocusIds(enabled);
        m_hasHydratedFocuses = true;
    }
    // Has to happen before reloadJobs, which chooses its feed by phase and composition.
    if (m_compositionBeforeFocusListFailure) {
        setComposition(*m_compositionBeforeFocusListFailure);
        m_compositionBeforeFocusListFailure.reset();
    }
    setPhase(Phase::Ready);
    auto reload = reloadJobs(token);
    co_await reload;
}

QCoro::Task<> SearchFocusWorkspaceViewModel::reloadJobs(CancellationToken token)
{
    if (m_phase == Phase::Unavailable && m_composition == Composition::FiltersOnly) {
        // The fallback banner survives the reload.
        auto fallback = browseRegular(true, m_phaseMessage, true, token);
        co_await fallback;
        co_return;
    }
    auto task = browse(true, token);
    co_await task;
}

QCoro::Task<> SearchFocusWorkspaceViewModel::loadMoreJobs()
{
    // A second request for the next page is refused while jobs are still loading.
    if (!m_hasMore || m_isLoadingJobs)
        co_return;
    // The next page must come from the feed already on screen, so the fallback feed continues as
    // itself and passes its banner text along again.
    if (m_isShowingFallbackFeed) {
        auto fallback = browseRegular(false, m_jobsBannerMessage, false, CancellationToken::none());
        co_await fallback;
        co_return;
    }
    auto task = browse(false, CancellationToken::none());
    co_await task;
}

QCoro::Task<> SearchFocusWorkspaceViewModel::retry()
{
    // While the list is unavailable, reloadJobs would only repeat the fallback feed, so the list
    // itself is asked for again.
    if (m_phase == Phase::Unavailable) {
        auto task = reloadFocuses();
        co_await task;
        co_return;
    }
    auto task = reloadJobs();
    co_await task;
}

// Returns a message only when the creation itself failed. A failure of the list reload that
// follows shows through the phase, and the result is still empty.
QCoro::Task<std::optional<QString>> SearchFocusWorkspaceViewModel::createFocus(QString name, QString query)
{
    QPointer<SearchFocusWorkspaceViewModel> self(this);
    auto createTask = service().createSearchFocus(name, query);
    const auto created = co_await createTask;
    if (!self)
        co_return std::nullopt;
    if (!created.ok())
        co_return friendlyWriteMessage(created.error());
    auto reload = reloadFocuses();
    co_await reload;
    co_return std::nullopt;
}

QCoro::Task<> SearchFocusWorkspaceViewModel::setFocusEnabled(bool on)
{
    if (focusEnabled() == on)
        co_return;
    if (on) {
        if (m_phase == Phase::Unavailable) {
            // The composition stays filters-only until a loaded list restores this.
            m_compositionBeforeFocusListFailure = Composition::FiltersOrFocus;
            auto reload = reloadFocuses();
            co_await reload;
            co_return;
        }
        // Without a selection the focus layer has nothing to match, so the switch stays off and
        // the manager opens instead.
        if (m_selectedFocusIds.isEmpty()) {
            setManagerOpen(true);
            co_return;
        }
        setComposition(Composition::FiltersOrFocus);
    } else {
        setComposition(Composition::FiltersOnly);
    }
    // An explicit choice replaces the remembered composition; left in place, it would undo this
    // choice at the next successful list load.
    m_compositionBeforeFocusListFailure.reset();
    setShowingFallbackFeed(false);
    if (!on)
        invalidateBrowseAndClearJobs();
    auto reload = reloadJobs();
    co_await reload;
}

// Not symmetric with the focus switch: the filters layer is never switched off while it is
// the only layer.
QCoro::Task<> SearchFocusWorkspaceViewModel::setFiltersEnabled(bool on)
{
    if (filtersEnabled() == on)
        co_return;
    if (!on && m_composition == Composition::FiltersOnly)
        co_return;
    // Switching on can only start from FocusOnly, and switching off only from FiltersOrFocus,
    // since the guards above return in the other cases.
    setComposition(on ? Composition::FiltersOrFocus : Composition::FocusOnly);
    m_compositionBeforeFocusListFailure.reset();
    setShowingFallbackFeed(false);
    // Jobs that came from the focuses alone remain on screen during the reload.
    if (!on && m_visibleJobsMayIncludeRegularCohort)
        invalidateBrowseAndClearJobs();
    auto reload = reloadJobs();
    co_await reload;
}

QCoro::Task<> SearchFocusWorkspaceViewModel::toggleFocus(qint64 focusId)
{
    QSet<qint64> selection = m_selectedFocusIds;
    if (selection.contains(focusId)) {
        // The last selected focus cannot be deselected.
        if (selection.size() < 2)
            co_return;
        selection.remove(focusId);
    } else {
        // Unknown and disabled focuses are ignored, which keeps the selection within the enabled
        // set, as applyLoadedFocuses does.
        const bool enabled = std::any_of(m_focuses.cbegin(), m_focuses.cend(), [&](const SearchFocus &focus) {
            return focus.id == focusId && focus.enabled;
        });
        if (!enabled)
            co_return;
        selection.insert(focusId);
    }
    setSelectedFocusIds(selection);
    auto reload = reloadJobs();
    co_await reload;
}

// Takes the job out at once and returns the one to show next. With 10, 20 and 30 visible, removing
// 20 gives 30 and removing 30 gives 20; a sole job, or one listed but not visible, gives none.
std::optional<qint64> SearchFocusWorkspaceViewModel::removeTriagedJob(qint64 jobId)
{
    const bool listed = std::any_of(m_jobs.cbegin(), m_jobs.cend(), [&](const JobPosting &job) { return job.id() == jobId; });
    if (!listed)
        return std::nullopt;
    std::optional<qint64> replacement;
    // The neighbours are read before setJobs takes the job out of the list.
    const QList<JobPosting> visible = visibleJobs();
    for (qsizetype i = 0; i < visible.size(); ++i) {
        if (visible.at(i).id() != jobId)
            continue;
        if (i + 1 < visible.size())
            replacement = visible.at(i + 1).id();
        else if (i > 0)
            replacement = visible.at(i - 1).id();
        break;
    }
    QList<JobPosting> remaining = m_jobs;
    remaining.removeIf([&](const JobPosting &job) { return job.id() == jobId; });
    setJobs(remaining);
    m_optimisticRemovalFocusIds.insert(jobId, m_selectedFocusIds);
    // An unknown total stays unknown, and a known one never drops below zero.
    if (m_total)
        setTotal(std::max<qint64>(*m_total - 1, 0), m_totalIsLowerBound);
    return replacement;
}

QCoro::Task<> SearchFocusWorkspaceViewModel::confirmTriagedJob(qint64 jobId)
{
    const bool hadRecord = m_optimisticRemovalFocusIds.remove(jobId) > 0;
    const bool listed = std::any_of(m_jobs.cbegin(), m_jobs.cend(), [&](const JobPosting &job) { return job.id() == jobId; });
    // Nothing to do when the job has no removal record, is not listed and no load is running that
    // might still bring it in.
    if (!hadRecord && !m_isLoadingJobs && !listed)
        co_return;
    auto reload = reloadJobs();
    co_await reload;
}

// Does not put the job back itself; the reload fetches the list again once the record is gone.
// Without an id all records are dropped.
QCoro::Task<> SearchFocusWorkspaceViewModel::revertTriagedJob(std::optional<qint64> jobId)
{
    if (jobId)
        m_optimisticRemovalFocusIds.remove(*jobId);
    else
        m_optimisticRemovalFocusIds.clear();
    auto reload = reloadJobs();
    co_await reload;
}
