/*
 * Turns a company wire record into the app-side value, filling absent fields with fixed defaults,
 * and supplies its favicon lookup and hash.
 */
#include "companies/Company.h"

#include "jobs/CompanyFavicon.h"
#include "core/FieldHasher.h"

namespace {

// Differs from the job record's derivation on purpose: "&" reads "and" here.
QString domainFromName(const QString &name)
{
    // For example "A & B Inc." becomes "aandbinc.com"; other punctuation stays in.
    QString domain = name.toLower();
    domain.replace(u'&', QStringLiteral("and")).remove(u'.').remove(u' ');
    return domain + QStringLiteral(".com");
}

} // namespace

// Only an absent domain is derived; one that is present, even empty, is kept.
Company::Company(const APICompany &wire)
    : id(wire.id)
    , name(wire.name)
    , domain(wire.domain ? *wire.domain : domainFromName(wire.name))
    , atsType(wire.atsType.value_or(QStringLiteral("unknown")))
    , tier(wire.tier.value_or(0))
    , isActive(wire.isActive.value_or(true))
    , fundingSeries(wire.fundingSeries)
    , fundingStage(wire.fundingStage)
    , valuationMillions(wire.valuationMillions)
    , companyStage(wire.companyStage)
{
}

std::optional<QUrl> Company::logoURL() const
{
    return CompanyFavicon::url(domain);
}

size_t qHash(const Company &company, size_t seed)
{
    // Hashes the same fields that equality compares, so equal companies always hash alike.
    return (FieldHasher(seed) << company.id << company.name << company.domain << company.atsType << company.tier
                              << company.isActive << company.fundingSeries << company.fundingStage
                              << company.valuationMillions << company.companyStage)
        .result();
}
