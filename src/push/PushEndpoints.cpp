/*
 * Sends the push requests and reduces each reply to what the caller needs: done or an error, a
 * verdict on a proof, or the test response. Registration carries only the hash of the secret,
 * while a revocation proof carries the secret itself. The coroutines own their value arguments,
 * but the client is passed by reference and must be alive whenever a request is started.
 */
#include "push/PushEndpoints.h"

#include "net/BasicResponse.h"
#include "push/TestPushResponse.h"
#include "core/ClientPlatform.h"
#include "push/InstallationRevocationProof.h"

namespace PushEndpoints {

// Device-token registration, revocation proofs and the test notification.

QCoro::Task<Outcome<APIError>> registerDeviceToken(APIClient &api, QString token, InstallationRegistrationContext context)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{"deviceToken", token},
                               {"platform", ClientPlatform::platform()},
                               {"apnsEnvironment", context.apnsEnvironment},
                               {"installationId", context.installationId},
                               {"distributionChannel", context.distributionChannel},
                               {"appVersion", context.appVersion},
                               {"appBuild", context.appBuild},
                               {"revocationSecretHash", context.revocationSecretHash}};
    options.clearTokensOnUnauthorized = false;
    auto registrationTask = api.makeRequest<BasicResponse>(QString::fromLatin1("/api/roleseek/device-token"), options);
    auto reply = co_await registrationTask;
    // Any answer that reads as a basic response registers the token, "success": false
    // included: the service reports a refusal by its status.
    if (!reply.ok())
        co_return reply.error();
    co_return Done{};
}

QCoro::Task<RevocationProofResult> submitRevocationProof(APIClient &api, InstallationRevocationProof proof)
{
    const QJsonObject body{{"installationId", proof.installationId}, {"revocationSecret", proof.revocationSecret}};
    const QString endpoint = QStringLiteral("/api/roleseek/device-token/revoke-proof");
    auto proofTask = api.logoutRequestStatus(endpoint, QString::fromLatin1("POST"), body,
                                                                   std::nullopt);
    const std::optional<int> status = co_await proofTask;
    // No status means there is no answer to judge, so the proof stays worth sending again.
    if (!status)
        co_return RevocationProofResult::RetryableFailure;
    if (*status >= 200 && *status <= 299)
        co_return RevocationProofResult::Accepted;
    // Request timeout and too many requests are temporary. They must be tested before the general
    // 4xx range, which would make them permanent failures.
    if (*status == 408 || *status == 429)
        co_return RevocationProofResult::RetryableFailure;
    if (*status >= 400 && *status <= 499)
        co_return RevocationProofResult::PermanentFailure;
    // Whatever is left, such as 302 or 503, says nothing final about the proof.
    co_return RevocationProofResult::RetryableFailure;
}

QCoro::Task<Result<TestPushResponse, APIError>> sendTestPushNotification(APIClient &api)
{
    // A reference cannot tell that the client was destroyed during the wait; the QPointer can.
    QPointer<APIClient> self(&api);
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{"platform", ClientPlatform::platform()}};
    auto firstPathTask = api.makeRequest<TestPushResponse>(QString::fromLatin1("/api/roleseek/test-push"), options);
    auto first = co_await firstPathTask;
    // Only a 404 leads to the second path. Success or another error is returned as it is, so a
    // request answered with 500 is not repeated; the 404 itself is returned when the client has
    // gone.
    if (first.ok() || !first.error().isServerStatus(404) || !self)
        co_return first;
    auto secondPathTask = api.makeRequest<TestPushResponse>(QString::fromLatin1("/api/roleseek/push/test"), options);
    auto fallback = co_await secondPathTask;
    co_return fallback;
}

} // namespace PushEndpoints
