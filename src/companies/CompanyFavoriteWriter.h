#pragma once

#include <QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

class APIClient;

// The favourite write every company surface uses: the confirmed state, or none when the
// write failed. A reply whose "success" is false is a failure: the server changed nothing.
namespace CompanyFavoriteWriter {

using Function = std::function<QCoro::Task<std::optional<bool>>(qint64 companyId, bool isFavorite)>;

QCoro::Task<std::optional<bool>> write(QPointer<APIClient> api, qint64 companyId, bool isFavorite);
Function through(APIClient &api);

} // namespace CompanyFavoriteWriter
