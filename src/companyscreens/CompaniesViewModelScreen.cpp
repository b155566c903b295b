#include "companyscreens/CompaniesViewModel.h"

#include "companies/CompanyRequestDraft.h"

QVariantMap CompaniesViewModel::makeRequestDraft(const QString &initialCompanyName) const
{
    return CompanyRequestDraft::make(initialCompanyName).toVariantMap();
}
