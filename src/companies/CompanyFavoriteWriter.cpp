#include "companies/CompanyFavoriteWriter.h"

#include "companies/CompanyEndpoints.h"

namespace CompanyFavoriteWriter {

QCoro::Task<std::optional<bool>> write(QPointer<APIClient> api, qint64 companyId, bool isFavorite)
{
    if (!api)
        co_return std::nullopt;
    auto request = CompanyEndpoints::setCompanyFavorite(*api, companyId, isFavorite);
    const auto reply = co_await request;
    if (!reply.ok() || !reply.value().success)
        co_return std::nullopt;
    co_return reply.value().isFavorite.value_or(isFavorite);
}

Function through(APIClient &api)
{
    QPointer<APIClient> client(&api);
    return [client](qint64 companyId, bool isFavorite) { return write(client, companyId, isFavorite); };
}

} // namespace CompanyFavoriteWriter
