/*
 * Reads the fields leniently, so a missing or malformed success flag counts as false and the
 * result is never empty.
 */
#include "companies/CompaniesResponse.h"

#include "net/APIResponses.h"

std::optional<CompaniesResponse> CompaniesResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    CompaniesResponse reply;
    reply.success = r.lenient<bool>(u"success").value_or(false);
    reply.count = r.lenient<qint64>(u"count");
    reply.companies = r.lenientList<APICompany>(u"companies");
    return reply;
}
