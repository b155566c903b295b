#pragma once

#include "core/Cancellation.h"
#include "net/APIClient.h"
#include "network/NetworkCoverageResponse.h"
#include "network/NetworkPerson.h"
#include "network/VaultImportResponse.h"
#include "network/VaultImportStatusResponse.h"

#include <functional>

// The user's imported connections: the upload of a connections export into the private
// vault, its status, the imported people and the coverage summary, and the removal of
// every import. All go through the client's one request road (its refresh after a 401,
// maintenance, error mapping and "api_error" record). Replies come back as decoded; an
// upload reply with "success" false is the caller's to judge. `cancel` aborts the request.
namespace NetworkEndpoints {

const QString &connectionsVaultPath();
const QString &connectionsVaultStatusPath();
const QString &importsPath();
const QString &peoplePath();
const QString &coveragePath();

// How much of an upload has gone out: bytes sent and bytes in all.
using UploadProgress = std::function<void(qint64, qint64)>;

// "/api/network/people", with "?search=" and the encoded text unless the search is absent
// or empty. The text is sent as given; callers trim.
QString peopleEndpoint(const std::optional<QString> &search);

// One "text/csv" part named `fileName` (sanitised) holding `fileData` unchanged, on the
// upload session, with a new boundary and request id for every call. After a 401 it
// refreshes the sign-in once and sends the upload again as a new one (a boundary and
// request id of its own), with no further repeat. A reply with
// "success" true empties the client's people-at-company cache.
QCoro::Task<Result<VaultImportResponse, APIError>> importConnectionsVault(
    APIClient &api, QString fileName, QByteArray fileData, UploadProgress progress = {},
    CancellationToken cancel = CancellationToken::none());
QCoro::Task<Result<VaultImportStatusResponse, APIError>> getConnectionsVaultStatus(
    APIClient &api, CancellationToken cancel = CancellationToken::none());
// Fails with a server error of status 200 and the reply's own text when the reply says
// "success" false; on success empties the people-at-company cache.
QCoro::Task<Outcome<APIError>> clearConnectionsVault(APIClient &api);
// The reply's contacts, or none when it lists none; its "success" is not judged.
QCoro::Task<Result<QList<NetworkPerson>, APIError>> getNetworkPeople(
    APIClient &api, std::optional<QString> search, CancellationToken cancel = CancellationToken::none());
QCoro::Task<Result<NetworkCoverageResponse, APIError>> getNetworkCoverage(
    APIClient &api, CancellationToken cancel = CancellationToken::none());

} // namespace NetworkEndpoints
