/*
 * Builds the requests for both forms of the application profile and sends them through one shared
 * coroutine. The public functions choose the path, verb, body and reply type; call packs these
 * into request options and awaits the client. Failures are not handled here but travel back in the
 * Result. The body of a synced save is made by a function of its own, which needs no client.
 */
#include "profile/ProfileEndpoints.h"

#include "core/ClientPlatform.h"

#include <QJsonArray>

namespace ProfileEndpoints {

namespace {

const QString fixedProfile = QStringLiteral("/api/roleseek/profile");
const QString syncedProfile = QStringLiteral("/api/roleseek/application-profile");

// The endpoint, method, body and token are taken by value, so they live in the coroutine's frame
// across the wait. The client is only referenced and must outlive the request.
template<typename T>
QCoro::Task<Result<T, APIError>> call(APIClient &api, QString endpoint, QString method,
                                      std::optional<QJsonObject> body = std::nullopt,
                                      std::optional<CancellationToken> cancel = std::nullopt)
{
    APIClient::RequestOptions options;
    options.method = std::move(method);
    options.body = std::move(body);
    options.cancel = std::move(cancel);
    auto request = api.makeRequest<T>(std::move(endpoint), std::move(options));
    co_return co_await request;
}

} // namespace

QCoro::Task<Result<ApplicationProfileResponse, APIError>> getApplicationProfile(APIClient &api)
{
    return call<ApplicationProfileResponse>(api, fixedProfile, QStringLiteral("GET"));
}

QCoro::Task<Result<BasicResponse, APIError>> updateApplicationProfile(APIClient &api, ApplicationProfile profile)
{
    // This function is no coroutine: the body is finished before the request starts, so `profile`
    // need not outlive the call.
    return call<BasicResponse>(api, fixedProfile, QStringLiteral("PUT"), profile.updateBody());
}

QCoro::Task<Result<ApplicationProfileSchemaV2Response, APIError>> getApplicationProfileSchemaV2(APIClient &api)
{
    return call<ApplicationProfileSchemaV2Response>(api, syncedProfile + QStringLiteral("/schema"),
                                                    QStringLiteral("GET"));
}

QCoro::Task<Result<ApplicationProfileV2Response, APIError>> getApplicationProfileV2(APIClient &api,
                                                                                  std::optional<CancellationToken> cancel)
{
    // The explicit nullopt fills the body's place, so that the token lands in the parameter after
    // it.
    return call<ApplicationProfileV2Response>(api, syncedProfile + QStringLiteral("?includeSensitive=true"),
                                              QStringLiteral("GET"), std::nullopt, std::move(cancel));
}

QJsonObject makeApplicationProfileV2Body(const ProfileUpdateV2 &update)
{
    // Sent even when there are no changes, then as an empty array.
    QJsonArray changes;
    for (const ApplicationProfileChangeV2 &change : update.changes)
        changes.append(change.foundationValue());
    QJsonObject body{{QStringLiteral("expectedRevision"), update.expectedRevision},
                     {QStringLiteral("source"), ClientPlatform::platform()},
                     {QStringLiteral("changes"), changes}};
    // Absent and empty differ: without a value the key is left out, while an empty list is sent as
    // [].
    if (update.education) {
        QJsonArray rows;
        for (const ApplicationEducationV2 &row : *update.education)
            rows.append(row.foundationValue());
        body.insert(QStringLiteral("education"), rows);
    }
    // Tests whether a value was given, not what it is: a given false is sent as false. The same
    // holds for confirmProfile below.
    if (update.sensitiveStorageConsent)
        body.insert(QStringLiteral("sensitiveStorageConsent"), *update.sensitiveStorageConsent);
    if (update.confirmProfile)
        body.insert(QStringLiteral("confirmProfile"), *update.confirmProfile);
    return body;
}

// PATCH goes out as a custom verb of the request pipeline.
QCoro::Task<Result<ApplicationProfileUpdateV2Response, APIError>> updateApplicationProfileV2(APIClient &api,
                                                                                            ProfileUpdateV2 update)
{
    return call<ApplicationProfileUpdateV2Response>(api, syncedProfile, QStringLiteral("PATCH"),
                                                    makeApplicationProfileV2Body(update));
}

} // namespace ProfileEndpoints
