/*
 * Reads one company's counts from a JSON object. The reader is asked for its verdict once, after
 * the last field, so a caller gets either a fully read company or nothing.
 */
#include "description/CompanyDistribution.h"

#include "net/APIResponses.h"

std::optional<CompanyDistribution> CompanyDistribution::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    CompanyDistribution company;
    // Values read here are not to be relied on until r.ok() is checked below.
    company.companyId = r.required<qint64>(u"companyId");
    company.companyName = r.required<QString>(u"companyName");
    company.domain = r.required<QString>(u"domain");
    company.jobCount = r.required<qint64>(u"jobCount");
    company.last24h = r.required<qint64>(u"last24h");
    company.last7d = r.required<qint64>(u"last7d");
    // A count below zero is as malformed as one of the wrong type.
    if (!r.ok() || company.jobCount < 0 || company.last24h < 0 || company.last7d < 0)
        return std::nullopt;
    return company;
}
