/*
 * Reads a company search reply member by member through one reader and hands the nested resolution
 * and request objects to their own strict parsers. A nested record that fails there leaves just
 * its member empty.
 */
#include "companies/CompanySearchResponse.h"

#include "net/APIResponses.h"

std::optional<CompanySearchResponse> CompanySearchResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    CompanySearchResponse reply;
    reply.success = r.lenient<bool>(u"success").value_or(false);
    reply.count = r.lenient<qint64>(u"count");
    reply.companies = r.lenientList<APICompany>(u"companies");
    // nullopt means the reply has no such key; a key with an empty list stays an empty list.
    reply.similarCompanies = r.has(u"similarCompanies") ? std::optional(r.lenientList<APICompany>(u"similarCompanies")) : std::nullopt;
    if (const auto nested = r.lenient<QJsonObject>(u"resolution"))
        reply.resolution = CompanySearchResolution::fromJson(*nested);
    if (const auto nested = r.lenient<QJsonObject>(u"request"))
        reply.request = CompanySearchRequestAction::fromJson(*nested);
    reply.servedFromCache = r.lenient<bool>(u"servedFromCache");
    if (!r.ok())
        return std::nullopt;
    return reply;
}
