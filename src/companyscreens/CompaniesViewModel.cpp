/*
 * Turns the loaded companies, the search text and the server's search answer into the rows of the
 * company list. rebuildEntries prepares the loaded companies, recomputeFilteredCompanies chooses
 * where the rows come from, and refreshRows builds them with rowsFor and announces a new version.
 * Matches are kept as positions in the prepared entries, so a change of the loaded companies needs
 * rebuildEntries first and recomputeFilteredCompanies after it. The browse filters live in a
 * separate object that this model reads, writes and listens to.
 */
#include "companyscreens/CompaniesViewModel.h"

#include "analytics/InternalDiagnosticsService.h"
#include "companies/CompanyEndpoints.h"
#include "companies/CompanyFavoriteWriter.h"
#include "companies/CompanyRecencyService.h"
#include "companies/NaturalLanguageFilterEngine.h"
#include "companyscreens/CompanyBrowseDefaults.h"
#include "core/AppEvents.h"
#include "companies/CompanyFavoriteEvents.h"
#include "core/Clock.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "state/AppState.h"

#include <QCollator>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// The arguments are taken by value because a coroutine can outlive its caller's variables. A
// client that is already gone and a failed request both end as no answer.
QCoro::Task<std::optional<CompanySearchResponse>> searchThroughClient(QPointer<APIClient> api, QString query,
                                                                      CompanyDiscoveryFilters filters, int limit, int offset)
{
    if (!api)
        co_return std::nullopt;
    auto search = CompanyEndpoints::searchCompanies(*api, query, filters, limit, offset);
    auto reply = co_await search;
    if (!reply.ok())
        co_return std::nullopt;
    co_return std::move(reply).value();
}

} // namespace

CompaniesViewModel::CompaniesViewModel(QObject *parent)
    : CompaniesViewModel(Dependencies{}, CompanyListMode::All, parent)
{
}

// Rows are identified by company id. A writer, searcher, boost or diagnostics service passed in is
// kept; only the ones left unset get a default.
CompaniesViewModel::CompaniesViewModel(Dependencies deps, CompanyListMode initialMode, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_currentMode(initialMode)
    , m_rows(new CompanyRowsModel([](const CompanyRow &row) { return row.company->id; },
                                  [](const CompanyRow &row) { return QVariant(row.toVariantMap()); }, this))
{
    // Typing over thousands of companies changes rows everywhere; the list keeps its
    // delegates and its place rather than making them all again.
    m_rows->setScatteredChange(CompanyRowsModel::ScatteredChange::RewriteInPlace);
    // Has to come before the lines below, which dereference the API client and the browse filters.
    fillCompanyBrowseDefaults(m_deps);
    if (!m_deps.diagnostics)
        m_deps.diagnostics = &InternalDiagnosticsService::shared();
    if (!m_deps.personalBoost)
        m_deps.personalBoost = [](qint64 id) { return CompanyRecencyService::shared().personalBoost(id); };
    // The default searcher holds this guarded pointer, so a search started after the client is
    // destroyed returns nothing instead of using a dead object.
    QPointer<APIClient> api(m_deps.apiClient);
    if (!m_deps.favoriteWriter)
        m_deps.favoriteWriter = CompanyFavoriteWriter::through(*m_deps.apiClient);
    if (!m_deps.companySearcher)
        m_deps.companySearcher = [api](QString query, CompanyDiscoveryFilters filters, int limit, int offset) {
            return searchThroughClient(api, std::move(query), std::move(filters), limit, offset);
        };
    // Stars changed on other surfaces reach the rows here (deferred while our own write runs).
    connect(&AppEvents::shared(), &AppEvents::pelloraCompanyFavoriteDidChange, this, [this](const QVariantMap &info) {
        // An announcement lacking either the id or the value is ignored.
        const auto id = CompanyFavoriteEvents::companyId(info);
        const auto value = CompanyFavoriteEvents::isFavorite(info);
        if (id && value)
            receiveFavoriteChange(*id, *value);
    });
    connect(m_deps.browseFilters, &BrowseFilterState::filtersChanged, this, &CompaniesViewModel::browseFiltersChanged);
}

CompaniesViewModel::~CompaniesViewModel() = default;

void CompaniesViewModel::setSearchText(const QString &text)
{
    // Compared before the assignment, while the old text is still there; the signal follows it, so
    // listeners read the new text.
    const bool changed = text != m_searchText;
    m_searchText = text;
    if (changed)
        emit searchTextChanged();
    // Every assignment, equal or not, restarts the search and recomputes the rows.
    scheduleSearchPipeline();
    recomputeFilteredCompanies();
}

bool CompaniesViewModel::shouldShowMissingCompanyState() const
{
    return m_searchResolution && m_searchResolution->kind == CompanySearchResolutionKind::Missing;
}

JobModality CompaniesViewModel::browseModality() const { return m_deps.browseFilters->modality(); }

// Keeps the internship levels in step with the modality: one without internships clears them, and
// one with internships selects every level if none is chosen. A choice already made, such as a
// single level, is left alone.
void CompaniesViewModel::setBrowseModality(JobModality modality)
{
    m_deps.browseFilters->assignModality(modality);
    if (!JobModalities::includesInternships(modality)) {
        m_deps.browseFilters->setInternshipLevels({});
        return;
    }
    if (m_deps.browseFilters->internshipLevels().isEmpty()) {
        const auto &all = InternshipLevels::allCases();
        m_deps.browseFilters->setInternshipLevels(QSet<InternshipLevel>(all.begin(), all.end()));
    }
}

QString CompaniesViewModel::browseLocationString() const { return m_deps.browseFilters->locationString(); }

QString CompaniesViewModel::browseLocationDisplaySummary() const { return m_deps.browseFilters->locationDisplaySummary(); }

std::optional<QString> CompaniesViewModel::browseUSStateAPIValue() const
{
    return m_deps.preferences().usStateFilterAPIValue(m_deps.browseFilters->locationFilters());
}

std::optional<QString> CompaniesViewModel::browseCAProvinceAPIValue() const
{
    return m_deps.preferences().caProvinceFilterAPIValue(m_deps.browseFilters->locationFilters());
}

// Gathers the browse filters as they stand at the call; later filter changes don't reach the
// returned value.
CompanyDiscoveryFilters CompaniesViewModel::currentDiscoveryFilters() const
{
    CompanyDiscoveryFilters filters;
    filters.locationFilter = browseLocationString();
    filters.jobModality = JobModalities::rawValue(browseModality());
    filters.internshipLevels = m_deps.browseFilters->internshipLevelsAPIValue();
    filters.workArrangements = m_deps.browseFilters->workArrangementsAPIValue();
    filters.usState = browseUSStateAPIValue();
    filters.caProvinces = browseCAProvinceAPIValue();
    return filters;
}

void CompaniesViewModel::refreshRows()
{
    // The rows are replaced before the version signal, so whoever reacts to it reads the new ones.
    m_rows->setRows(rowsFor(m_currentMode));
    ++m_companiesVersion; // wraps at 2^64
    emit companiesVersionChanged();
}

// Leaves the shown rows untouched, and positions in m_matches refer to the old entries until the
// matches are recomputed.
void CompaniesViewModel::rebuildEntries()
{
    m_entries.clear();
    m_entries.reserve(m_companies.size());
    m_filterSubjects = NaturalLanguageFilterEngine::subjectsOf(m_companies);
    // Names are folded and given their collation key once per company, so that ordering
    // never converts or collates a name per comparison. The default collator orders as
    // QString::localeAwareCompare does.
    const QCollator collator;
    std::vector<QCollatorSortKey> names;
    names.reserve(size_t(m_companies.size()));
    for (const CompanyListItem &company : std::as_const(m_companies)) {
        m_entries.append({std::make_shared<const CompanyListItem>(company)});
        // Appended in step with m_entries, so one position finds both a company and its key.
        names.push_back(collator.sortKey(company.name.toLower()));
    }
    m_entriesByRank.resize(m_entries.size());
    std::iota(m_entriesByRank.begin(), m_entriesByRank.end(), 0);
    // More open jobs come first, then the name. With Beta at 5 jobs, Zeta at 9 and Acme at 5, in
    // that loaded order, the ranking is positions 1, 2, 0.
    const auto before = [&](int a, int b) {
        const qint64 jobsA = m_entries.at(a).company->totalJobCount;
        const qint64 jobsB = m_entries.at(b).company->totalJobCount;
        if (jobsA != jobsB)
            return jobsA > jobsB;
        return names[size_t(a)].compare(names[size_t(b)]) < 0;
    };
    // Companies equal in jobs and name keep their loaded order.
    std::stable_sort(m_entriesByRank.begin(), m_entriesByRank.end(), before);
}

void CompaniesViewModel::recomputeFilteredCompanies()
{
    // Text made only of spaces counts as no search and shows everything.
    const QString query = m_searchText.trimmed();
    m_matches.clear();
    m_serverRows.clear();
    if (query.isEmpty()) {
        m_rowSource = RowSource::Everything;
    } else if (m_currentMode == CompanyListMode::All && m_serverSearchCompanies) {
        // An empty answer still counts as one: the list then shows no rows rather than falling
        // back to local matches.
        m_rowSource = RowSource::Server;
        m_serverRows.reserve(m_serverSearchCompanies->size());
        for (const CompanyListItem &company : std::as_const(*m_serverSearchCompanies))
            m_serverRows.append(std::make_shared<const CompanyListItem>(company));
    } else {
        m_rowSource = RowSource::Local;
        m_matches = localMatches(query);
    }
    refreshRows();
}

// Both steps get the same subjects, built in the order of m_companies, so the returned positions
// also index m_entries.
QList<qsizetype> CompaniesViewModel::localMatches(const QString &query) const
{
    const CompanyFilterIntent intent = NaturalLanguageFilterEngine::parse(query, m_filterSubjects);
    return NaturalLanguageFilterEngine::rank(m_filterSubjects, query, intent, m_deps.personalBoost);
}

// Uses the row source chosen by the last recompute, whichever mode is asked for. With a server
// answer showing in All, asking for Favorites gives the starred companies within that answer.
QList<CompanyRow> CompaniesViewModel::rowsFor(CompanyListMode mode) const
{
    const bool favoritesOnly = mode == CompanyListMode::Favorites;
    QList<CompanyRow> rows;
    // Rows share the company object rather than copying it, and note whether its star is being
    // written.
    const auto add = [&](const std::shared_ptr<const CompanyListItem> &company) {
        if (!favoritesOnly || company->isFavorite)
            rows.append({company, m_favoriteUpdateInFlightIds.contains(company->id)});
    };
    switch (m_rowSource) {
    case RowSource::Everything:
        rows.reserve(m_entriesByRank.size());
        for (const int i : m_entriesByRank)
            add(m_entries.at(i).company);
        break;
    case RowSource::Local:
        rows.reserve(m_matches.size());
        for (const qsizetype position : m_matches)
            add(m_entries.at(position).company);
        break;
    case RowSource::Server:
        for (const auto &company : m_serverRows)
            add(company);
        // The server's order stands in All; the other mode shows its answer in the list's order.
        if (mode != CompanyListMode::All)
            std::stable_sort(rows.begin(), rows.end(), [](const CompanyRow &a, const CompanyRow &b) {
                // The same order as in rebuildEntries, jobs and then name; full ties stay in the
                // server's order.
                if (a.company->totalJobCount != b.company->totalJobCount)
                    return a.company->totalJobCount > b.company->totalJobCount;
                return QString::localeAwareCompare(a.company->name.toLower(), b.company->name.toLower()) < 0;
            });
        break;
    }
    return rows;
}

QList<CompanyListItem> CompaniesViewModel::visibleCompanies(CompanyListMode mode) const
{
    // The current mode returns what the row model already holds, while another mode is computed on
    // the spot.
    const QList<CompanyRow> rows = mode == m_currentMode ? m_rows->rows() : rowsFor(mode);
    QList<CompanyListItem> out;
    out.reserve(rows.size());
    for (const CompanyRow &row : rows)
        out.append(*row.company);
    return out;
}

QString CompaniesViewModel::resolutionKindName() const
{
    return m_searchResolution ? CompanySearchResolution::kindName(m_searchResolution->kind) : QString();
}

QVariantMap CompaniesViewModel::searchRequestMap() const
{
    // An empty map means there is no request to offer.
    if (!m_searchRequest)
        return {};
    return {{QStringLiteral("available"), m_searchRequest->available},
            {QStringLiteral("companyName"), m_searchRequest->companyName}};
}

QVariantList CompaniesViewModel::similarRows() const
{
    QVariantList out;
    for (const CompanyListItem &row : m_similarCompanies)
        out.append(row.toVariantMap());
    return out;
}
