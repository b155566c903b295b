/*
 * Holds the state of the search focus workspace and turns it into row models and text for the
 * views. Private setters are the path for changes: they compare, store, notify, and rebuild the
 * rows that depend on the value. Focus rows depend on both the focus list and the selected ids;
 * visible job rows depend on the jobs and the search text. The result summary is recomputed from
 * several signals and announced only when its text differs. Work that waits, such as loading or
 * the panel's exit pause, runs in coroutines.
 */
#include "preferences/SearchFocusWorkspaceViewModel.h"

#include "core/Clock.h"
#include "core/PropertySetter.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "preferences/SearchFocusPalette.h"

#include <QVariantMap>

namespace {

// Used when the dependencies bring no presentJob. It gives the job rows just an id, a title and a
// company name.
QVariant defaultJobPresentation(const JobPosting &job)
{
    return QVariantMap{{QStringLiteral("jobId"), job.id()},
                       {QStringLiteral("title"), job.title()},
                       {QStringLiteral("companyName"), job.companyName()}};
}

// The map keys are the names by which the views read a row, so renaming one breaks its readers
// without a compile error. The colour is worked out from the id alone.
QVariant focusRowData(const SearchFocusRow &row)
{
    return QVariantMap{{QStringLiteral("focusId"), row.focus.id},
                       {QStringLiteral("name"), row.focus.name},
                       {QStringLiteral("query"), row.focus.query},
                       {QStringLiteral("enabled"), row.focus.enabled},
                       {QStringLiteral("status"), SearchFocus::rawValue(row.focus.status)},
                       {QStringLiteral("selected"), row.selected},
                       {QStringLiteral("color"), SearchFocusPalette::color(row.focus.id)}};
}

QString trimmedLower(const QString &text)
{
    return text.trimmed().toLower();
}

} // namespace

SearchFocusWorkspaceViewModel::SearchFocusWorkspaceViewModel(int pageSize, int maxBrowseOffset, QObject *parent)
    : SearchFocusWorkspaceViewModel(Dependencies{}, pageSize, maxBrowseOffset, parent)
{
}

SearchFocusWorkspaceViewModel::SearchFocusWorkspaceViewModel(Dependencies dependencies, int pageSize,
                                                             int maxBrowseOffset, QObject *parent)
    : QObject(parent)
    , m_dependencies(std::move(dependencies))
    , m_pageSize(pageSize)
    , m_maxBrowseOffset(maxBrowseOffset)
{
    // Dependencies left empty get the app-wide defaults, so a caller can replace just the ones it
    // needs. The clock is the exception: clock() resolves it at each use.
    if (!m_dependencies.service)
        m_dependencies.service = std::make_shared<APISearchFocusService>(APIClient::shared());
    if (!m_dependencies.preferences)
        m_dependencies.preferences = [] { return JobPreferences(); };
    if (!m_dependencies.browseFilters)
        m_dependencies.browseFilters = &BrowseFilterState::shared();
    if (!m_dependencies.presentJob)
        m_dependencies.presentJob = defaultJobPresentation;
    const auto jobKey = [](const JobPosting &job) { return job.id(); };
    // Rows are keyed by id, not by position. One job model holds everything loaded, the other only
    // what matches the search text; both use the same presentation.
    m_focusRows = new SearchFocusRowsModel([](const SearchFocusRow &row) { return row.focus.id; }, focusRowData, this);
    m_jobRows = new SearchFocusJobRowsModel(jobKey, m_dependencies.presentJob, this);
    m_visibleJobRows = new SearchFocusJobRowsModel(jobKey, m_dependencies.presentJob, this);
    // Set before the connections below so that the first signal is compared with the real starting
    // text and not with an empty string.
    m_lastSummary = resultSummary();
    // These signals cover the inputs of resultSummary: loading state, search text, total and jobs.
    // A new input needs its signal added here or the summary goes stale. The list deduces a single
    // type, so the signals must share one signature.
    for (auto signal : {&SearchFocusWorkspaceViewModel::loadingChanged, &SearchFocusWorkspaceViewModel::searchTextChanged,
                        &SearchFocusWorkspaceViewModel::totalChanged, &SearchFocusWorkspaceViewModel::jobsChanged}) {
        connect(this, signal, this, [this] {
            assignProperty(m_lastSummary, resultSummary(), this, &SearchFocusWorkspaceViewModel::resultSummaryChanged);
        });
    }
}

SearchFocusWorkspaceViewModel::~SearchFocusWorkspaceViewModel() = default;

Clock &SearchFocusWorkspaceViewModel::clock() const
{
    return m_dependencies.clock ? *m_dependencies.clock : Clock::shared();
}

// --- derived values ---------------------------------------------------------------------

QList<SearchFocus> SearchFocusWorkspaceViewModel::selectedFocuses() const
{
    // Walks the focus list and not the id set, because a QSet has no stable order. The result
    // follows the list's order, and a selected id with no matching focus is left out.
    QList<SearchFocus> selected;
    for (const SearchFocus &focus : m_focuses)
        if (m_selectedFocusIds.contains(focus.id))
            selected.append(focus);
    return selected;
}

bool SearchFocusWorkspaceViewModel::hasSearchQuery() const
{
    return !m_searchText.trimmed().isEmpty();
}

QList<JobPosting> SearchFocusWorkspaceViewModel::visibleJobs() const
{
    const QString needle = trimmedLower(m_searchText);
    // Text of only spaces counts as no search, in line with hasSearchQuery, so the two never
    // disagree about whether a filter is active.
    if (needle.isEmpty())
        return m_jobs;
    QList<JobPosting> visible;
    // A plain substring match on title or company, ignoring case. It searches only the jobs loaded
    // so far and sends no request.
    for (const JobPosting &job : m_jobs)
        if (job.title().toLower().contains(needle) || job.companyName().toLower().contains(needle))
            visible.append(job);
    return visible;
}

QList<qint64> SearchFocusWorkspaceViewModel::jobIds() const
{
    QList<qint64> ids;
    ids.reserve(m_jobs.size());
    for (const JobPosting &job : m_jobs)
        ids.append(job.id());
    return ids;
}

// Numbers stay plain digits and the word stays "jobs" for every count, 1 included.
QString SearchFocusWorkspaceViewModel::resultSummary() const
{
    // The order of the checks matters. A replacement in progress hides counts that are about to
    // change. A search then reports loaded jobs, as in "3 of 40 loaded", because the server's
    // total knows nothing of the search text.
    if (m_isReplacingJobs)
        return QStringLiteral("Updating…");
    if (hasSearchQuery())
        return QStringLiteral("%1 of %2 loaded").arg(visibleJobs().size()).arg(m_jobs.size());
    // A total that is only a lower bound gets a plus sign: 120 reads "120+ jobs". Without a total,
    // the count of loaded jobs stands in.
    if (m_total)
        return QStringLiteral("%1%2 jobs").arg(*m_total).arg(m_totalIsLowerBound ? QStringLiteral("+") : QString());
    return QStringLiteral("%1 jobs").arg(visibleJobs().size());
}

QString SearchFocusWorkspaceViewModel::friendlyMessage(const APIError &error)
{
    const std::optional<QString> message = error.serverMessage();
    // A message containing an underscore is taken for a machine code, such as "rate_limited", and
    // replaced by the general text. An empty message is replaced too.
    if (message && !message->isEmpty() && !message->contains(u'_'))
        return *message;
    return QStringLiteral("Pellora couldn't refresh Search Focus results. Check your connection and try again.");
}

QString SearchFocusWorkspaceViewModel::friendlyWriteMessage(const APIError &error)
{
    const std::optional<QString> message = error.serverMessage();
    // Unlike friendlyMessage, this keeps text with underscores, so the server's reason for
    // refusing a create reaches the user as sent.
    if (message && !message->isEmpty())
        return *message;
    return QStringLiteral("Couldn't save this Search Focus. It was not created — try again in a moment.");
}

QString SearchFocusWorkspaceViewModel::selectorCountLabel(int count)
{
    // Only 1 takes the singular: 0 gives "0 focuses", 1 gives "1 focus".
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("focus") : QStringLiteral("focuses"));
}

QString SearchFocusWorkspaceViewModel::phaseName(Phase phase)
{
    // No default case, so a compiler with switch warnings on can point out a phase added without a
    // name. Ready leaves the switch and takes the final return, which also gives the function a
    // value on every path.
    switch (phase) {
    case Phase::Unavailable:
        return QStringLiteral("unavailable");
    case Phase::Idle:
        return QStringLiteral("idle");
    case Phase::LoadingFocuses:
        return QStringLiteral("loadingFocuses");
    case Phase::NoFocuses:
        return QStringLiteral("noFocuses");
    case Phase::NoEnabledFocuses:
        return QStringLiteral("noEnabledFocuses");
    case Phase::Ready:
        break;
    }
    return QStringLiteral("ready");
}

QString SearchFocusWorkspaceViewModel::compositionName(Composition composition)
{
    switch (composition) {
    case Composition::FiltersOnly:
        return QStringLiteral("filtersOnly");
    case Composition::FocusOnly:
        return QStringLiteral("focusOnly");
    case Composition::FiltersOrFocus:
        break;
    }
    return QStringLiteral("filtersOrFocus");
}

// --- setters: each notifies only on a change --------------------------------------------

void SearchFocusWorkspaceViewModel::setSearchText(const QString &text)
{
    // The visible rows depend on the text, so they are rebuilt after it is stored, and only when
    // it changed.
    if (assignProperty(m_searchText, text, this, &SearchFocusWorkspaceViewModel::searchTextChanged))
        refreshVisibleRows();
}

void SearchFocusWorkspaceViewModel::setFilterPanelOpen(bool open)
{
    // Closing at once makes a pending exit pause pointless, so it is cancelled first; otherwise it
    // could later close a panel that had been opened again.
    if (!open)
        m_filterPanelExit.cancel();
    assignProperty(m_isFilterPanelOpen, open, this, &SearchFocusWorkspaceViewModel::isFilterPanelOpenChanged);
    // A closed panel must not stay marked as slid in, or the next opening would start from the
    // wrong position.
    if (!open)
        assignProperty(m_isFilterPanelSlidIn, false, this, &SearchFocusWorkspaceViewModel::isFilterPanelSlidInChanged);
}

void SearchFocusWorkspaceViewModel::setManagerOpen(bool open)
{
    assignProperty(m_isManagerOpen, open, this, &SearchFocusWorkspaceViewModel::isManagerOpenChanged);
}

void SearchFocusWorkspaceViewModel::setPhase(Phase phase, const QString &message)
{
    // Phase and message share one signal, so both are compared and both are stored before it goes
    // out. A new message in the same phase still notifies.
    if (m_phase == phase && m_phaseMessage == message)
        return;
    m_phase = phase;
    m_phaseMessage = message;
    emit phaseChanged();
}

void SearchFocusWorkspaceViewModel::setComposition(Composition composition)
{
    assignProperty(m_composition, composition, this, &SearchFocusWorkspaceViewModel::compositionChanged);
}

void SearchFocusWorkspaceViewModel::setFocuses(QList<SearchFocus> focuses)
{
    // The rows combine focus data with the selected flag, so this setter and setSelectedFocusIds
    // each have to rebuild them.
    if (assignProperty(m_focuses, std::move(focuses), this, &SearchFocusWorkspaceViewModel::focusesChanged))
        refreshFocusRows();
}

void SearchFocusWorkspaceViewModel::setSelectedFocusIds(QSet<qint64> ids)
{
    if (assignProperty(m_selectedFocusIds, std::move(ids), this, &SearchFocusWorkspaceViewModel::selectedFocusIdsChanged))
        refreshFocusRows();
}

void SearchFocusWorkspaceViewModel::setJobs(QList<JobPosting> jobs)
{
    if (!assignProperty(m_jobs, std::move(jobs), this, &SearchFocusWorkspaceViewModel::jobsChanged))
        return;
    // Rows are rebuilt after the jobs are stored, since visibleJobs reads m_jobs. Unchanged jobs
    // return earlier and leave both models untouched.
    m_jobRows->setRows(m_jobs);
    refreshVisibleRows();
}

void SearchFocusWorkspaceViewModel::setLoading(bool loading, bool replacing)
{
    // The two flags change together under one signal, so a listener never sees a new loading flag
    // paired with an old replacing flag.
    if (m_isLoadingJobs == loading && m_isReplacingJobs == replacing)
        return;
    m_isLoadingJobs = loading;
    m_isReplacingJobs = replacing;
    emit loadingChanged();
}

void SearchFocusWorkspaceViewModel::setBannerMessage(std::optional<QString> message)
{
    assignProperty(m_jobsBannerMessage, std::move(message), this, &SearchFocusWorkspaceViewModel::jobsBannerMessageChanged);
}

void SearchFocusWorkspaceViewModel::setTotal(std::optional<qint64> total, bool isLowerBound)
{
    // The bound flag is compared as well: going from "120+" to an exact 120 leaves the number
    // alone but changes the summary.
    if (m_total == total && m_totalIsLowerBound == isLowerBound)
        return;
    m_total = total;
    m_totalIsLowerBound = isLowerBound;
    emit totalChanged();
}

void SearchFocusWorkspaceViewModel::setHasMore(bool hasMore)
{
    assignProperty(m_hasMore, hasMore, this, &SearchFocusWorkspaceViewModel::hasMoreChanged);
}

void SearchFocusWorkspaceViewModel::setShowingFallbackFeed(bool showing)
{
    assignProperty(m_isShowingFallbackFeed, showing, this, &SearchFocusWorkspaceViewModel::isShowingFallbackFeedChanged);
}

void SearchFocusWorkspaceViewModel::refreshFocusRows()
{
    QList<SearchFocusRow> rows;
    for (const SearchFocus &focus : m_focuses)
        rows.append({focus, m_selectedFocusIds.contains(focus.id)});
    m_focusRows->setRows(rows);
}

void SearchFocusWorkspaceViewModel::refreshVisibleRows()
{
    m_visibleJobRows->setRows(visibleJobs());
}

// --- the filter slide-in ----------------------------------------------------------------

void SearchFocusWorkspaceViewModel::openFilterPanel()
{
    setFilterPanelOpen(true);
}

void SearchFocusWorkspaceViewModel::markFilterPanelSlidIn()
{
    // A late call, arriving after the panel was closed, is ignored; it would otherwise mark a
    // closed panel as slid in.
    if (!m_isFilterPanelOpen)
        return;
    assignProperty(m_isFilterPanelSlidIn, true, this, &SearchFocusWorkspaceViewModel::isFilterPanelSlidInChanged);
}

void SearchFocusWorkspaceViewModel::closeFilterPanel()
{
    // Closing has two steps. Clearing this flag lets the view slide the panel out, and the panel
    // counts as open until the pause is over, so its content stays for the animation.
    assignProperty(m_isFilterPanelSlidIn, false, this, &SearchFocusWorkspaceViewModel::isFilterPanelSlidInChanged);
    m_filterPanelExit.start([this](CancellationToken token) -> QCoro::Task<> {
        // Taken before the await, because the view model may be destroyed during the pause. It is
        // tested ahead of any member access afterwards, together with the token, which reports a
        // cancelled exit.
        QPointer<SearchFocusWorkspaceViewModel> self(this);
        auto pause = clock().sleep(filterPanelExitDuration, token);
        co_await pause;
        if (!self || token.isCancelled())
            co_return;
        // A panel that slid in again meanwhile stays open.
        if (!m_isFilterPanelSlidIn)
            setFilterPanelOpen(false);
    });
}

// --- unstructured starts from the views ---------------------------------------------------

void SearchFocusWorkspaceViewModel::startReloadFocuses()
{
    // The start methods let a view launch a coroutine without awaiting it. A QCoro task begins
    // running when called and carries on after its Task object is destroyed, so dropping it here
    // does not stop the work. No result comes back to the view; it sees the outcome through
    // property changes.
    auto task = reloadFocuses();
    Q_UNUSED(task);
}

void SearchFocusWorkspaceViewModel::startReloadJobs()
{
    auto task = reloadJobs();
    Q_UNUSED(task);
}

void SearchFocusWorkspaceViewModel::startLoadMore()
{
    auto task = loadMoreJobs();
    Q_UNUSED(task);
}

void SearchFocusWorkspaceViewModel::startRetry()
{
    auto task = retry();
    Q_UNUSED(task);
}

// Takes the wanted state and not a toggle, so repeating a call with the same value asks for the
// same outcome.
void SearchFocusWorkspaceViewModel::startSetFocusEnabled(bool on)
{
    auto task = setFocusEnabled(on);
    Q_UNUSED(task);
}

void SearchFocusWorkspaceViewModel::startSetFiltersEnabled(bool on)
{
    auto task = setFiltersEnabled(on);
    Q_UNUSED(task);
}

// The focus is named by id and not by row, so a list that was reordered before the press is
// handled cannot redirect the toggle to another focus.
void SearchFocusWorkspaceViewModel::startToggleFocus(qint64 focusId)
{
    auto task = toggleFocus(focusId);
    Q_UNUSED(task);
}
