#include "companyscreens/CompaniesViewModel.h"

#include "analytics/InternalDiagnosticsService.h"
#include "companies/CompanyEndpoints.h"
#include "companies/CompanyFavoriteWriter.h"
#include "companies/CompanyRecencyService.h"
#include "companies/CompanyTextFilter.h"
#include "companyscreens/CompanyBrowseDefaults.h"
#include "core/AppEvents.h"
#include "companies/CompanyFavoriteEvents.h"
#include "core/Clock.h"
#include "net/APIClient.h"
#include "preferences/BrowseFilterState.h"
#include "state/AppState.h"

#include <algorithm>

namespace {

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

CompaniesViewModel::CompaniesViewModel(Dependencies deps, CompanyListMode initialMode, QObject *parent)
    : QObject(parent)
    , m_deps(std::move(deps))
    , m_currentMode(initialMode)
    , m_rows(new CompanyRowsModel([](const CompanyRow &row) { return row.company.id; },
                                  [](const CompanyRow &row) { return QVariant(row.toVariantMap()); }, this))
{
    fillCompanyBrowseDefaults(m_deps);
    if (!m_deps.diagnostics)
        m_deps.diagnostics = &InternalDiagnosticsService::shared();
    if (!m_deps.personalBoost)
        m_deps.personalBoost = [](qint64 id) { return CompanyRecencyService::shared().personalBoost(id); };
    QPointer<APIClient> api(m_deps.apiClient);
    if (!m_deps.favoriteWriter)
        m_deps.favoriteWriter = CompanyFavoriteWriter::through(*m_deps.apiClient);
    if (!m_deps.companySearcher)
        m_deps.companySearcher = [api](QString query, CompanyDiscoveryFilters filters, int limit, int offset) {
            return searchThroughClient(api, std::move(query), std::move(filters), limit, offset);
        };
    // Stars changed on other surfaces reach the rows here (deferred while our own write runs).
    connect(&AppEvents::shared(), &AppEvents::pelloraCompanyFavoriteDidChange, this, [this](const QVariantMap &info) {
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
    m_visibleCompanies = sortedRows(m_filteredCompanies, m_currentMode);
    QList<CompanyRow> rows;
    rows.reserve(m_visibleCompanies.size());
    for (const CompanyListItem &company : std::as_const(m_visibleCompanies))
        rows.append({company, m_favoriteUpdateInFlightIds.contains(company.id)});
    m_rows->setRows(std::move(rows));
    ++m_companiesVersion; // wraps at 2^64
    emit companiesVersionChanged();
}

void CompaniesViewModel::recomputeFilteredCompanies()
{
    const QString query = m_searchText.trimmed();
    if (query.isEmpty())
        m_filteredCompanies = m_companies;
    else if (m_currentMode == CompanyListMode::All && m_serverSearchCompanies)
        m_filteredCompanies = *m_serverSearchCompanies;
    else
        m_filteredCompanies = CompanyTextFilter::filter(m_companies, query, m_deps.personalBoost);
    refreshRows();
}

QList<CompanyListItem> CompaniesViewModel::visibleCompanies(CompanyListMode mode) const
{
    return mode == m_currentMode ? m_visibleCompanies : sortedRows(m_filteredCompanies, mode);
}

QList<CompanyListItem> CompaniesViewModel::sortedRows(QList<CompanyListItem> rows, CompanyListMode mode) const
{
    if (mode == CompanyListMode::Favorites)
        rows.removeIf([](const CompanyListItem &row) { return !row.isFavorite; });
    if (mode == CompanyListMode::All && !m_searchText.trimmed().isEmpty() && m_serverSearchCompanies)
        return rows;
    // Names are folded once per row, not once per comparison.
    QList<std::pair<QString, qsizetype>> keys;
    keys.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        keys.append({rows.at(i).name.toLower(), i});
    std::stable_sort(keys.begin(), keys.end(), [&rows](const auto &a, const auto &b) {
        const qint64 jobsA = rows.at(a.second).totalJobCount;
        const qint64 jobsB = rows.at(b.second).totalJobCount;
        if (jobsA != jobsB)
            return jobsA > jobsB;
        return QString::localeAwareCompare(a.first, b.first) < 0;
    });
    QList<CompanyListItem> sorted;
    sorted.reserve(rows.size());
    for (const auto &key : std::as_const(keys))
        sorted.append(rows.at(key.second));
    return sorted;
}

QString CompaniesViewModel::resolutionKindName() const
{
    return m_searchResolution ? CompanySearchResolution::kindName(m_searchResolution->kind) : QString();
}

QVariantMap CompaniesViewModel::searchRequestMap() const
{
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
