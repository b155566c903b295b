#include "companies/CompanySearchResponse.h"

#include "net/APIResponses.h"

std::optional<CompanySearchResponse> CompanySearchResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    CompanySearchResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.count = r.lenient<qint64>(u"count");
    reply.companies = r.lenientList<APICompany>(u"companies");
    reply.similarCompanies = r.has(u"similarCompanies") ? std::optional(r.lenientList<APICompany>(u"similarCompanies")) : std::nullopt;
    reply.resolution = r.lenient<QJsonObject>(u"resolution");
    reply.request = r.lenient<QJsonObject>(u"request");
    reply.servedFromCache = r.lenient<bool>(u"servedFromCache");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
