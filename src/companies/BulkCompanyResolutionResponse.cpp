#include "companies/BulkCompanyResolutionResponse.h"

#include "net/APIResponses.h"

std::optional<BulkCompanyResolutionResponse> BulkCompanyResolutionResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    BulkCompanyResolutionResponse reply;
    reply.success = r.required<bool>(u"success");
    reply.results = r.lenient<QJsonArray>(u"results").value_or(QJsonArray());
    reply.count = r.lenient<qint64>(u"count").value_or(0);
    reply.writesPerformed = r.lenient<bool>(u"writesPerformed").value_or(false);
    if (!r.ok())
        return std::nullopt;
    return reply;
}
