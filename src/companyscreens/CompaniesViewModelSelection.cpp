#include "companyscreens/CompaniesViewModel.h"

#include "analytics/AnalyticsService.h"
#include "companies/CompanyRecencyService.h"
#include "companies/CompanyRequestForm.h"
#include "companyscreens/CompanyListSelection.h"
#include "core/AppEvents.h"
#include "sidebar/SidebarViewModel.h"

#include <QScopedValueRollback>

namespace {

// The sidebar keeps the selected company as the server record; the list row carries it all.
APICompany wireOfRow(const CompanyListItem &row)
{
    APICompany wire;
    wire.id = row.id;
    wire.name = row.name;
    wire.domain = row.domain;
    wire.logoUrl = row.fallbackLogoUrl;
    wire.atsType = row.atsType;
    wire.tier = row.tier;
    wire.isActive = row.isActive;
    wire.isFavorite = row.isFavorite;
    wire.pmJobCount = row.pmJobCount;
    wire.totalJobCount = row.totalJobCount;
    wire.mbaJobCount = row.mbaInternships;
    wire.functionCounts = row.functionCounts;
    wire.industry = row.industry;
    wire.fundingStage = row.fundingStage;
    wire.fundingSeries = row.fundingSeries;
    wire.valuationMillions = row.valuationMillions;
    wire.ycBatch = row.ycBatch;
    return wire;
}

} // namespace

std::optional<CompanyListItem> CompaniesViewModel::rowById(qint64 companyId) const
{
    for (const QList<CompanyListItem> *list : {&m_companies, &m_similarCompanies})
        for (const CompanyListItem &row : *list)
            if (row.id == companyId)
                return row;
    return std::nullopt;
}

bool CompaniesViewModel::selectCompany(QObject *sidebar, qint64 companyId)
{
    if (!openCompany(sidebar, companyId))
        return false;
    const CompanyListItem row = *rowById(companyId);
    CompanyRecencyService::shared().recordView(companyId);
    AnalyticsService::shared().track(QStringLiteral("company_viewed"),
                                     {{QStringLiteral("company_id"), companyId},
                                      {QStringLiteral("company_name"), row.name},
                                      {QStringLiteral("mode"), CompanyListModes::name(m_currentMode)}});
    return true;
}

bool CompaniesViewModel::openCompany(QObject *sidebar, qint64 companyId)
{
    auto *model = qobject_cast<SidebarViewModel *>(sidebar);
    const auto row = rowById(companyId);
    if (!model || !row)
        return false;
    APICompany wire = wireOfRow(*row);
    // The row shows a star still being written; the detail starts from the confirmed one, so
    // a failed write leaves nothing behind there. A success reaches it as every confirmed
    // change does, through the favourite notification.
    if (const auto confirmed = confirmedFavoriteDuringWrite(companyId))
        wire.isFavorite = *confirmed;
    model->selectCompany(wire);
    return true;
}

bool CompaniesViewModel::isModeSettled() const
{
    return m_loadedMode == m_currentMode && !m_isLoading && !m_isRefreshing && !m_errorMessage;
}

QVariant CompaniesViewModel::resolveSelection(QObject *sidebar, const QVariant &selectedId)
{
    // Clearing the search below changes the rows, and the screen answers a change of rows
    // by resolving again; that inner pass would see no pending company and pick the first
    // row before this one picks the company asked for.
    if (m_resolvingSelection)
        return selectedId;
    const QScopedValueRollback resolving(m_resolvingSelection, true);
    auto *model = qobject_cast<SidebarViewModel *>(sidebar);
    CompanyListSelection::Input in;
    in.pending = model ? model->pendingCompanyId() : std::nullopt;
    if (selectedId.isValid() && !selectedId.isNull())
        in.selected = selectedId.toLongLong();
    in.modeSettled = isModeSettled();
    for (const CompanyListItem &row : m_companies)
        in.companies << row.id;
    for (const CompanyRow &row : m_rows->rows())
        in.displayed << row.company->id;
    for (const CompanyListItem &row : m_similarCompanies)
        in.similar << row.id;
    in.searchText = m_searchText;

    const auto decision = CompanyListSelection::resolve(in);
    if (decision.clearPending && model)
        model->setPendingCompanyId(std::nullopt);
    if (decision.clearSearch)
        setSearchText(QString());
    if (decision.giveUpToast)
        emit AppEvents::shared().pelloraInfoToast({{QStringLiteral("message"), tr("Couldn't open that company.")}});
    switch (decision.kind) {
    case CompanyListSelection::Decision::Kind::Keep:
        return selectedId;
    case CompanyListSelection::Decision::Kind::Select:
        selectCompany(sidebar, *decision.company);
        return *decision.company;
    case CompanyListSelection::Decision::Kind::Clear:
        clearSelection(sidebar);
        return {};
    }
    return {};
}

void CompaniesViewModel::clearSelection(QObject *sidebar)
{
    if (auto *model = qobject_cast<SidebarViewModel *>(sidebar))
        model->selectCompany(std::nullopt);
}

QString CompaniesViewModel::canonicalRequestName(const QString &typed) const
{
    return CompanyRequestForm::canonicalName(typed);
}

QObject *CompaniesViewModel::makeRequestForm()
{
    auto *form = new CompanyRequestForm(*m_deps.apiClient, this);
    connect(form, &CompanyRequestForm::submitted, this, &CompaniesViewModel::companyRequestSubmitted);
    return form;
}
