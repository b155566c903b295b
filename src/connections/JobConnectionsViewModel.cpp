/*
 * Brings a job's connections to the screen through one path: start, refresh, goToPage and a
 * settled search all end in fetch, which hands a good reply to apply. Apply writes rows, totals
 * and page together, while a failure touches only the flags and, if no result was seen since the
 * last clear, the binding. Start, refresh and resetForJobChange empty the shared fields through
 * clearResults before they emit changed, so its listeners see the cleared state and not a mixture.
 */
#include "connections/JobConnectionsViewModel.h"

#include "connections/ConnectionExpansions.h"
#include "connections/ConnectionsSectionText.h"
#include "core/Clock.h"
#include "net/APIClient.h"
#include "network/ContactEndpoints.h"

#include <algorithm>

namespace {

QVariant rowValue(const Connection &connection)
{
    return QVariantMap{
        {QStringLiteral("key"), connection.id},
        {QStringLiteral("contactId"), connection.contactId},
        {QStringLiteral("name"), connection.name},
        {QStringLiteral("title"), connection.title.value_or(QString())},
        {QStringLiteral("connectedDisplay"), connection.connectedDisplay().value_or(QString())},
        {QStringLiteral("linkedinUrl"), connection.linkedinUrl.value_or(QString())},
        {QStringLiteral("engagementStatus"), EngagementStatuses::rawValue(connection.engagementStatus)},
        {QStringLiteral("sourceTable"), connection.sourceTable},
    };
}

} // namespace

JobConnectionsViewModel::JobConnectionsViewModel(QObject *parent)
    : JobConnectionsViewModel(Dependencies{}, parent)
{
}

JobConnectionsViewModel::JobConnectionsViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_rows(new Rows([](const Connection &c) { return c.id; }, rowValue, this))
{
    // A fetcher given in the dependencies is kept. The default one captures just the api pointer,
    // so that client must outlive the calls; with a null pointer the shared client is looked up at
    // each call.
    if (!m_deps.fetcher) {
        APIClient *api = m_deps.api;
        m_deps.fetcher = [api](qint64 jobId, std::optional<QString> title, QString search, qint64 page,
                               qint64 size, CancellationToken cancel) {
            return ContactEndpoints::getConnectionsAtCompany(api ? *api : APIClient::shared(), jobId,
                                                             std::move(title), std::move(search), page, size,
                                                             std::move(cancel));
        };
    }
    m_expansions = new ConnectionExpansions(this, {m_deps.api, m_deps.analytics, m_deps.clock});
}

JobConnectionsViewModel::~JobConnectionsViewModel() = default;

Clock &JobConnectionsViewModel::clock() const { return m_deps.clock ? *m_deps.clock : Clock::shared(); }

qint64 JobConnectionsViewModel::totalPages() const { return ConnectionsSectionText::totalPages(m_total); }

QVariantMap JobConnectionsViewModel::hiringManagerValue() const
{
    if (!m_hiringManager)
        return {};
    return {{QStringLiteral("name"), m_hiringManager->name},
            {QStringLiteral("title"), m_hiringManager->title.value_or(QString())},
            {QStringLiteral("linkedinUrl"), m_hiringManager->linkedinUrl.value_or(QString())}};
}

QVariantList JobConnectionsViewModel::pageItemsValue() const
{
    QVariantList items;
    if (totalPages() < 2)
        return items;
    for (const ConnectionsSectionText::PageItem &item : ConnectionsSectionText::pageItems(totalPages(), m_page))
        items.append(item.page);
    return items;
}

QString JobConnectionsViewModel::resultLineValue() const
{
    return ConnectionsSectionText::resultLine(m_searchText, m_total, m_page, totalPages(), m_networkTotal)
        .value_or(QString());
}

QString JobConnectionsViewModel::emptyStateText() const { return ConnectionsSectionText::emptyStateText(m_searchText); }

void JobConnectionsViewModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    emit searchTextChanged();
    emit changed();
    // A listener that changes the text while clearResults is sending its signals gets the text
    // stored but no search; start and refresh load page 1 themselves right after the clear.
    if (m_isResetting)
        return;
    QPointer<JobConnectionsViewModel> self(this);
    Clock *clockUsed = &clock();
    m_searchTask.start([self, clockUsed](CancellationToken token) { return debouncedSearch(self, clockUsed, token); });
}

QCoro::Task<> JobConnectionsViewModel::debouncedSearch(QPointer<JobConnectionsViewModel> self, Clock *clock,
                                                       CancellationToken cancel)
{
    auto pause = clock->sleep(searchPause, cancel);
    const bool elapsed = co_await pause;
    // Fetch dereferences self at once, so a model destroyed during the pause must be caught here.
    if (!elapsed || !self || cancel.isCancelled())
        co_return;
    auto load = fetch(self, 1, cancel);
    co_await load;
}

// The shown page moves only when the reply is applied, so until then the old rows and the old page
// number stay together. With three pages and page 2 shown, 1 and 3 load while 0, 2 and 4 are
// ignored.
void JobConnectionsViewModel::goToPage(qint64 page)
{
    if (page < 1 || page == m_page || page > totalPages())
        return;
    QPointer<JobConnectionsViewModel> self(this);
    m_pageTask.start([self, page](CancellationToken token) { return fetch(self, page, token); });
}

void JobConnectionsViewModel::clearResults()
{
    m_expansions->followJob();
    m_searchText.clear();
    setPage(1);
    m_total = 0;
    m_networkTotal = 0;
    m_everHadResults = false;
    m_rows->setRows({});
    m_hiringManager.reset();
    m_hasLoaded = false;
    m_lastLoadSucceeded = false;
}

QCoro::Task<> JobConnectionsViewModel::start(qint64 jobId, std::optional<QString> jobTitle, CancellationToken cancel)
{
    if (cancel.isCancelled())
        co_return;
    // After a failed load that left no results, fetch clears m_loadedJobId, so the same job and
    // title no longer match here and are loaded again.
    if (m_loadedJobId == jobId && m_jobTitle == jobTitle)
        co_return;
    m_searchTask.cancel();
    const bool searchWasTyped = !m_searchText.isEmpty();
    m_isResetting = true;
    m_loadedJobId = jobId;
    m_jobId = jobId;
    m_jobTitle = std::move(jobTitle);
    clearResults();
    m_isResetting = false;
    if (searchWasTyped)
        emit searchTextChanged();
    emit changed();
    auto load = fetch(QPointer(this), 1, cancel);
    co_await load;
}

QCoro::Task<> JobConnectionsViewModel::refresh(CancellationToken cancel)
{
    if (m_jobId == 0)
        co_return;
    m_searchTask.cancel();
    m_pageTask.cancel();
    const bool searchWasTyped = !m_searchText.isEmpty();
    m_isResetting = true;
    clearResults();
    m_isResetting = false;
    if (searchWasTyped)
        emit searchTextChanged();
    emit changed();
    auto load = fetch(QPointer(this), 1, cancel);
    co_await load;
}

void JobConnectionsViewModel::resetForJobChange()
{
    m_searchTask.cancel();
    m_pageTask.cancel();
    // Makes a reply still on its way fail the number check in fetch. That fetch then returns
    // before it lowers the loading flag, which is why m_isLoading is set to false further down.
    ++m_fetchSeq;
    const bool searchWasTyped = !m_searchText.isEmpty();
    m_isResetting = true;
    m_loadedJobId.reset();
    m_jobId = 0;
    m_jobTitle.reset();
    clearResults();
    m_isLoading = false;
    m_isResetting = false;
    if (searchWasTyped)
        emit searchTextChanged();
    emit changed();
}

// Needs a live self on entry. Each call takes the next number: if fetch 4 is waiting when 5
// starts, the reply to 4 finds m_fetchSeq at 5 and leaves without writing, whichever reply arrives
// first.
QCoro::Task<> JobConnectionsViewModel::fetch(QPointer<JobConnectionsViewModel> self, qint64 page,
                                             CancellationToken cancel)
{
    const quint64 number = ++self->m_fetchSeq;
    // The text is copied here, so typing during the request cannot alter whether the reply counts
    // as unfiltered. A search of spaces trims to empty and counts as unfiltered too.
    const QString search = self->m_searchText.trimmed();
    self->setLoading(true);
    auto call = self->m_deps.fetcher(self->m_jobId, self->m_jobTitle, search, page, perPage, cancel);
    const auto reply = co_await call;
    if (!self || self->m_fetchSeq != number)
        co_return;
    if (reply.ok() && !cancel.isCancelled()) {
        self->apply(reply.value(), page, search.isEmpty());
    } else {
        if (!self->m_everHadResults)
            self->m_loadedJobId.reset();
        self->m_lastLoadSucceeded = false;
    }
    // Written directly and not through setLoading, so a single changed signal announces the flags
    // and the applied data together.
    self->m_isLoading = false;
    self->m_hasLoaded = true;
    emit self->changed();
}

void JobConnectionsViewModel::apply(const ConnectionsResponse &reply, qint64 requestedPage, bool searchWasEmpty)
{
    QList<Connection> people;
    if (reply.connections) {
        people.reserve(reply.connections->size());
        for (const APIConnection &wire : *reply.connections)
            people.append(Connection::fromWire(wire));
    }
    m_hiringManager.reset();
    if (reply.hiringManagers && !reply.hiringManagers->isEmpty())
        m_hiringManager = HiringManager::fromWire(reply.hiringManagers->first());
    // Must come before people is moved into the rows. A server total wins; without one, a count of
    // 3 beside 5 people gives 5.
    const qint64 total = reply.total ? *reply.total : std::max<qint64>(reply.count.value_or(0), people.size());
    m_rows->setRows(std::move(people));
    m_total = total;
    // Only an unfiltered total describes the whole network: a search that finds 2 of 45 people
    // leaves m_networkTotal at 45.
    if (searchWasEmpty)
        m_networkTotal = total;
    if (total >= 1)
        m_everHadResults = true;
    m_lastLoadSucceeded = true;
    // totalPages() reads m_total, so the new total has to be stored first. A requested page beyond
    // a result that has shrunk is drawn back to the last page.
    setPage(std::min(std::max<qint64>(requestedPage, 1), totalPages()));
    emit rowsApplied();
}

void JobConnectionsViewModel::setPage(qint64 page)
{
    if (m_page == page)
        return;
    m_page = page;
    emit pageChanged();
}

void JobConnectionsViewModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit changed();
}
