/*
 * Wraps the favourite endpoint into one yes, no or failed answer and tells the user about refusals
 * through a toast.
 */
#include "companies/CompanyFavoriteWriter.h"

#include "companies/CompanyEndpoints.h"
#include "core/AppEvents.h"

namespace CompanyFavoriteWriter {

namespace {

QString refusedMessage(bool isFavorite)
{
    return isFavorite ? QStringLiteral("Couldn’t add the company to your favorites. Try again.")
                      : QStringLiteral("Couldn’t remove the company from your favorites. Try again.");
}

} // namespace

QCoro::Task<std::optional<bool>> write(QPointer<APIClient> api, qint64 companyId, bool isFavorite)
{
    if (!api)
        co_return std::nullopt;
    auto request = CompanyEndpoints::setCompanyFavorite(*api, companyId, isFavorite);
    const auto reply = co_await request;
    // A stale error ends quietly, as the press no longer belongs to the current session; other
    // failures raise the toast.
    if (!reply.ok() || !reply.value().success) {
        // The star goes back on its own; the refusal is said where the user is looking.
        if (reply.ok() || !reply.error().isStale())
            emit AppEvents::shared().pelloraInfoToast({{QStringLiteral("message"), refusedMessage(isFavorite)}});
        co_return std::nullopt;
    }
    // The server's state wins; when it sends none, the requested state is taken as confirmed.
    co_return reply.value().isFavorite.value_or(isFavorite);
}

Function through(APIClient &api)
{
    // Guarded, so the returned function may outlive the client and then reports failure.
    QPointer<APIClient> client(&api);
    return [client](qint64 companyId, bool isFavorite) { return write(client, companyId, isFavorite); };
}

} // namespace CompanyFavoriteWriter
