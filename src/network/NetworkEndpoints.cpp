/*
 * Sends the connection requests as coroutines on the client passed in and hands back their decoded
 * replies. Plain reads share one template, while the upload takes over the 401 handling it
 * switches off in the client: a first attempt, a refresh, then a second attempt under the same
 * sign-in generation. The upload and the removal also drop the cached people at companies once the
 * server reports success. Since the client can be destroyed during a wait, code that needs it
 * after a co_await goes through a QPointer.
 */
#include "network/NetworkEndpoints.h"

#include "core/UrlBuilder.h"
#include "net/BasicResponse.h"
#include "network/ConnectionsUploadBody.h"
#include "network/NetworkCaches.h"
#include "network/NetworkPeopleResponse.h"

#include <QPointer>

namespace NetworkEndpoints {

namespace {

// The endpoint and the token are taken by value so that they live in the coroutine frame. `api` is
// a plain reference, which is enough here because nothing touches it after the co_await.
template<typename T>
QCoro::Task<Result<T, APIError>> read(APIClient &api, QString endpoint, CancellationToken cancel)
{
    APIClient::RequestOptions options;
    options.cancel = std::move(cancel);
    auto call = api.makeRequest<T>(std::move(endpoint), std::move(options));
    co_return co_await call;
}

// Empties the whole cache rather than one company's entry, as an import or a removal can change
// the people at any company.
void forgetPeopleAtCompanies(APIClient &api)
{
    api.withCache([](CacheStorage &caches) { caches.of<NetworkCaches>().connectionsCache.clear(); });
}

} // namespace

// The string is built on the first call and lives until the program ends, so the returned
// reference stays valid. The other path functions work the same way.
const QString &connectionsVaultPath()
{
    static const QString path = QStringLiteral("/api/linkedin/import/connections-vault");
    return path;
}

const QString &connectionsVaultStatusPath()
{
    static const QString path = QStringLiteral("/api/linkedin/import/connections-vault/status");
    return path;
}

const QString &importsPath()
{
    static const QString path = QStringLiteral("/api/linkedin/imports");
    return path;
}

const QString &peoplePath()
{
    static const QString path = QStringLiteral("/api/network/people");
    return path;
}

const QString &coveragePath()
{
    static const QString path = QStringLiteral("/api/network/coverage");
    return path;
}

QString peopleEndpoint(const std::optional<QString> &search)
{
    // An absent and an empty search both end as an empty byte array, so one test covers them. A
    // search for "ada" gives "/api/network/people?search=ada".
    const QByteArray encoded = search ? UrlBuilder::encodeQueryComponent(*search) : QByteArray();
    if (encoded.isEmpty())
        return peoplePath();
    return peoplePath() + QStringLiteral("?search=") + QString::fromLatin1(encoded);
}

namespace {

// One upload of the file under a boundary and request id of its own. It repeats nothing
// after a 401 itself: the caller refreshes and sends a new upload, as the body carries
// its boundary.
QCoro::Task<Result<VaultImportResponse, APIError>> sendUpload(APIClient &api, QString fileName, QByteArray fileData,
                                                               UploadProgress progress, CancellationToken cancel,
                                                               APIClient::Generation generation, bool signsOutOn401)
{
    // The body and its content type must carry this same boundary, or the server could not find
    // where the part begins and ends.
    const QByteArray boundary = ConnectionsUploadBody::makeBoundary();
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.rawBody = APIClient::RawBody{ConnectionsUploadBody::body(boundary, fileName, fileData),
                                         ConnectionsUploadBody::contentType(boundary)};
    options.urlSession = api.uploadSession();
    options.uploadProgress = std::move(progress);
    options.cancel = std::move(cancel);
    // A 401 has to come back to importConnectionsVault, which repeats with a newly built body
    // instead of this one.
    options.retryOnUnauthorized = false;
    // False only for a first attempt that can still be repeated: clearing the tokens then would
    // take away the refresh token the next step needs.
    options.clearTokensOnUnauthorized = signsOutOn401;
    options.requiredAuthGeneration = generation;
    auto call = api.makeRequest<VaultImportResponse>(connectionsVaultPath(), std::move(options));
    co_return co_await call;
}

// The shared refresh after an upload's 401, ending as the request road ends it: only a
// refused refresh token signs out; a refresh the server could not answer keeps the sign-in
// and reports its own failure.
QCoro::Task<Outcome<APIError>> refreshAfterRefusal(APIClient &api, AuthenticationSessionSnapshot first)
{
    QPointer<APIClient> self(&api);
    // Checked before the refresh as well as after it, so an upload from an earlier sign-in does
    // not start one.
    if (!api.isCurrent(first.generation))
        co_return APIError::stale();
    auto refreshTask = api.refreshAccessTokenIfNeeded(first);
    const Outcome<APIError> refreshed = co_await refreshTask;
    if (!self)
        co_return APIError::stale();
    if (refreshed.ok())
        co_return Done{};
    // Comes before the Unauthorized test on purpose: a refusal that belongs to an earlier sign-in
    // must not end the current one.
    if (refreshed.error().isStale() || !self->isCurrent(first.generation))
        co_return APIError::stale();
    if (refreshed.error().is(APIError::Kind::Unauthorized))
        co_return self->unauthorizedEnding(first, true);
    co_return refreshed.error();
}

} // namespace

QCoro::Task<Result<VaultImportResponse, APIError>> importConnectionsVault(APIClient &api, QString fileName,
                                                                         QByteArray fileData, UploadProgress progress,
                                                                         CancellationToken cancel)
{
    QPointer<APIClient> self(&api);
    // Taken before the first upload, so both attempts and the refresh between them are tied to the
    // sign-in the import began under.
    const AuthenticationSessionSnapshot first = api.authSessionSnapshot();
    const bool mayRepeat = first.refreshToken.has_value();
    // The name, data and callbacks are copied, not moved, because the repeat needs them again.
    // Without a refresh token no repeat is possible, so this attempt's 401 is final.
    auto upload = sendUpload(api, fileName, fileData, progress, cancel, first.generation, !mayRepeat);
    auto reply = co_await upload;
    if (self && mayRepeat && !reply.ok() && reply.error().is(APIError::Kind::Unauthorized)) {
        // One refresh, then the whole upload again: a fresh boundary, request id and token,
        // under the first attempt's sign-in, with no further repeat.
        auto refresh = refreshAfterRefusal(*self, first);
        const Outcome<APIError> refreshed = co_await refresh;
        if (!self)
            co_return APIError::stale();
        if (!refreshed.ok())
            co_return refreshed.error();
        auto repeat = sendUpload(*self, fileName, fileData, progress, cancel, first.generation, true);
        reply = co_await repeat;
    }
    // A decoded reply is not enough: one that does not report success leaves the cache as it was.
    if (self && reply.ok() && reply.value().success == true)
        forgetPeopleAtCompanies(*self);
    co_return reply;
}

QCoro::Task<Result<VaultImportStatusResponse, APIError>> getConnectionsVaultStatus(APIClient &api,
                                                                                   CancellationToken cancel)
{
    // No coroutine of its own: the task from the template is passed straight on to the caller.
    return read<VaultImportStatusResponse>(api, connectionsVaultStatusPath(), std::move(cancel));
}

// Takes no cancellation token, so a caller cannot abort the request through this function once it
// is sent.
QCoro::Task<Outcome<APIError>> clearConnectionsVault(APIClient &api)
{
    QPointer<APIClient> self(&api);
    APIClient::RequestOptions options;
    options.method = QStringLiteral("DELETE");
    auto call = api.makeRequest<BasicResponse>(importsPath(), std::move(options));
    const auto reply = co_await call;
    if (!reply.ok())
        co_return reply.error();
    if (!reply.value().success)
        co_return APIError::serverErrorDetailed(200, reply.value().error, std::nullopt);
    // A client destroyed during the wait has no cache left to empty, yet the removal still counts
    // as done.
    if (self)
        forgetPeopleAtCompanies(*self);
    co_return Done{};
}

QCoro::Task<Result<QList<NetworkPerson>, APIError>> getNetworkPeople(APIClient &api, std::optional<QString> search,
                                                                     CancellationToken cancel)
{
    auto call = read<NetworkPeopleResponse>(api, peopleEndpoint(search), std::move(cancel));
    auto reply = co_await call;
    if (!reply.ok())
        co_return reply.error();
    // The reply is a local that ends here, so its contacts are moved out instead of copied.
    co_return std::move(reply).value().contacts.value_or(QList<NetworkPerson>());
}

QCoro::Task<Result<NetworkCoverageResponse, APIError>> getNetworkCoverage(APIClient &api, CancellationToken cancel)
{
    return read<NetworkCoverageResponse>(api, coveragePath(), std::move(cancel));
}

} // namespace NetworkEndpoints
