#include "companyscreens/CompaniesViewModel.h"

#include "companies/CompanyRequestDraft.h"

QVariantMap CompaniesViewModel::makeRequestDraft(const QString &initialCompanyName) const
{
    return CompanyRequestDraft::make(initialCompanyName).toVariantMap();
}

void CompaniesViewModel::retrySearch()
{
    // Assigning the text it already holds restarts the search and recomputes the rows.
    setSearchText(m_searchText);
}
