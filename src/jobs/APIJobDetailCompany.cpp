/*
 * Decodes one company block in which id and name are required. The reads run straight through
 * without a check in between; ok() is asked once at the end, so a company that lacks its id or
 * name is never handed out half filled. The id and name defaults therefore do not reach a caller
 * of fromJson.
 */
#include "jobs/APIJobDetailCompany.h"

#include "net/APIResponses.h"

std::optional<APIJobDetailCompany> APIJobDetailCompany::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    APIJobDetailCompany company;
    company.id = r.required<qint64>(u"id");
    company.name = r.required<QString>(u"name");
    company.domain = r.optional<QString>(u"domain");
    company.logoUrl = r.optional<QString>(u"logoUrl");
    company.atsType = r.optional<QString>(u"atsType");
    company.companyStage = r.optional<QString>(u"companyStage");
    company.fundingStage = r.optional<QString>(u"fundingStage");
    company.fundingSeries = r.optional<QString>(u"fundingSeries");
    company.valuationMillions = r.optional<double>(u"valuationMillions");
    company.lastFinancingDate = r.optional<QString>(u"lastFinancingDate");
    company.companyDescription = r.optional<QString>(u"description");
    company.ycBatch = r.optional<QString>(u"ycBatch");
    if (!r.ok())
        return std::nullopt;
    return company;
}
