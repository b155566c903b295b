/*
 * Turns each account operation into a RequestOptions, hands it to the shared request functions and
 * maps the reply to a result the caller can act on. Sign-in captures the token state's snapshot
 * before the request goes out, so that the install step can tell whether the session changed
 * meanwhile. Provider sign-in requests and installs in one call, while the desktop flow splits
 * this: the exchange returns the reply with its snapshot, and the install call must be given that
 * same pair. Methods that use the client again after a co_await watch it through a QPointer, since
 * it may be destroyed while they are suspended.
 */
#include "net/APIClient.h"

#include "auth/AuthResponse.h"
#include "net/BasicResponse.h"
#include "auth/DeletionResponse.h"
#include "auth/PelloraEarlyAccessResponse.h"
#include "auth/PelloraInvitationExchangeResponse.h"
#include "auth/PelloraUserResponse.h"
#include "push/TestPushResponse.h"
#include "core/ClientPlatform.h"
#include "auth/DesktopAuthorizationCodeExchange.h"
#include "push/InstallationRevocationProof.h"

// Sign-in, account and device-token endpoints. Tokens are installed only through the
// token state, tied to a persistence snapshot taken before the server was asked.

QCoro::Task<Result<DesktopAuthorizationCodeExchange, APIError>> APIClient::exchangeDesktopAuthorizationCode(
    QString code, QString codeVerifier, std::optional<SharedAuthPersistenceSnapshot> expectedPersistenceSnapshot)
{
    // A caller that captured a snapshot earlier, for instance when the browser was opened, passes
    // it in so the whole flow is tied to that moment; otherwise the flow starts counting here.
    const SharedAuthPersistenceSnapshot snapshot = expectedPersistenceSnapshot
        ? *expectedPersistenceSnapshot
        : sharedAuthPersistenceSnapshot();
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{"code", code},
                               {"codeVerifier", codeVerifier},
                               {"redirectUri", ClientPlatform::authCallbackURL()},
                               {"source", ClientPlatform::distributionChannel()}};
    options.additionalHeaders = {{"Cache-Control", "no-store"}, {"Pragma", "no-cache"}};
    // The code and its verifier are the credentials here, not the current session. A 401 therefore
    // speaks about the code, so it must neither trigger a retry with the session nor clear tokens
    // the user still holds.
    options.includeAuthorization = false;
    options.retryOnUnauthorized = false;
    options.clearTokensOnUnauthorized = false;
    options.requiredAuthGeneration = snapshot.generation;
    auto exchangeTask = makeRequestWithMetadata<AuthResponse>(QString::fromLatin1("/api/auth/desktop/exchange"), options);
    auto reply = co_await exchangeTask;
    if (!reply.ok())
        co_return reply.error();
    // Nothing is installed yet, and response.success has not been looked at;
    // installDesktopAuthorizationTokens checks both it and the snapshot.
    co_return DesktopAuthorizationCodeExchange{reply.value().value, snapshot};
}

// Returns false, leaving the tokens as they are, when the reply is unsuccessful, when either token
// is absent, or when the auth generation has moved since the snapshot. With a snapshot of
// generation 4 and a current generation of 5, the reply is dropped, because a newer sign-in or
// sign-out must win over it.
bool APIClient::installDesktopAuthorizationTokens(const DesktopAuthorizationCodeExchange &exchange,
                                                  std::optional<bool> persist)
{
    const AuthResponse &response = exchange.response;
    if (!response.success || !response.token || !response.refreshToken)
        return false;
    // The generation check and the install share one lock; releasing it in between would let
    // another thread change the session after the check had passed. The default for persist is
    // read under it as well.
    QMutexLocker lock(&m_tokenMutex);
    if (exchange.persistenceSnapshot.generation.value != m_authGeneration)
        return false;
    return installSignInLocked(*response.token, *response.refreshToken, persist.value_or(m_shouldPersistTokenState),
                               exchange.persistenceSnapshot.revisionID);
}

// Common path of the Google, Apple and review sign-ins. A reply without success or without both
// tokens is still returned as a normal result with nothing installed, so callers must inspect it.
// With install false, even a complete reply leaves the token state alone.
QCoro::Task<Result<AuthResponse, APIError>> APIClient::providerSignIn(QJsonObject body, bool retryAndClear, bool install)
{
    QPointer<APIClient> self(this);
    // Taken before the first suspension; taken after the reply, it would describe whatever session
    // exists by then and could not reveal a change.
    const SharedAuthPersistenceSnapshot snapshot = sharedAuthPersistenceSnapshot();
    body.insert("registration_source", ClientPlatform::platform());
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = body;
    options.retryOnUnauthorized = retryAndClear;
    options.clearTokensOnUnauthorized = retryAndClear;
    auto signInTask = makeRequest<AuthResponse>(QString::fromLatin1("/api/auth/mobile"), options);
    auto reply = co_await signInTask;
    // Must come before setTokens, which would otherwise run on a destroyed client.
    if (!self)
        co_return APIError::stale();
    if (!reply.ok())
        co_return reply.error();
    const AuthResponse &response = reply.value();
    // The server accepted the sign-in but the tokens could not be stored, so this is reported as
    // an error instead of a sign-in that has no session behind it.
    if (install && response.success && response.token && response.refreshToken
        && !setTokens(*response.token, *response.refreshToken, true, snapshot))
        co_return APIError::credentialPersistenceFailed();
    co_return reply;
}

QCoro::Task<Result<AuthResponse, APIError>> APIClient::authenticateWithGoogle(QString idToken, bool persistTokens)
{
    // The last argument decides whether the tokens are installed at all, not merely whether they
    // outlive the process.
    return providerSignIn(QJsonObject{{"provider", "google"}, {"idToken", idToken}}, false, persistTokens);
}

QCoro::Task<Result<AuthResponse, APIError>> APIClient::authenticateWithApple(QString identityToken,
                                                                             QString userIdentifier,
                                                                             std::optional<QString> email,
                                                                             std::optional<QString> fullName,
                                                                             std::optional<QString> signupIntent,
                                                                             bool persistTokens)
{
    // Optional values are added only when present, so the server sees a missing key instead of an
    // empty string or null.
    QJsonObject body{{"provider", "apple"}, {"idToken", identityToken}, {"userIdentifier", userIdentifier}};
    if (email)
        body.insert("email", *email);
    if (fullName)
        body.insert("fullName", *fullName);
    if (signupIntent)
        body.insert("signupIntent", *signupIntent);
    return providerSignIn(body, false, persistTokens);
}

QCoro::Task<Result<AuthResponse, APIError>> APIClient::authenticateWithReview(QString email, QString password)
{
    // Unlike the other two providers, this one turns on the retry and token clearing for a 401,
    // and it installs the tokens on every successful reply.
    return providerSignIn(QJsonObject{{"provider", "review"}, {"email", email}, {"password", password}}, true, true);
}

QCoro::Task<Result<PelloraInvitationExchangeResponse, APIError>> APIClient::exchangePelloraInvitation(QString invitation)
{
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{"invitation", invitation}};
    return makeRequest<PelloraInvitationExchangeResponse>(QStringLiteral("/api/pellora/invitations/exchange"), options);
}

QCoro::Task<Result<PelloraEarlyAccessResponse, APIError>> APIClient::requestPelloraEarlyAccess(QString email)
{
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{"email", email},
                               {"platform", ClientPlatform::platform()},
                               {"source", "native-auth"},
                               {"campaign", "pellora-next-1000"}};
    return makeRequest<PelloraEarlyAccessResponse>(QStringLiteral("/api/pellora/early-access"), options);
}

QCoro::Task<Result<PelloraUserResponse, APIError>> APIClient::getCurrentUser()
{
    return makeRequest<PelloraUserResponse>(QStringLiteral("/api/roleseek/me"));
}

// The caller supplies the key, so repeating an attempt with the same key lets the server recognise
// it as the same deletion. An error-free reply is not enough for success: it must also yield a
// validated acceptance.
QCoro::Task<Result<DeletionAcceptance, APIError>> APIClient::deleteAccount(QString idempotencyKey)
{
    QPointer<APIClient> self(this);
    // Remembered both to bind the request to this session and to compare again once the reply is
    // in.
    const Generation generation = authSessionSnapshot().generation;
    RequestOptions options;
    options.method = QStringLiteral("DELETE");
    options.additionalHeaders = {{"Idempotency-Key", idempotencyKey.toUtf8()}};
    // A 401 on this request is returned as an error while the tokens stay, so a refused deletion
    // does not also sign the user out.
    options.clearTokensOnUnauthorized = false;
    options.requiredAuthGeneration = generation;
    auto deletionTask = makeRequest<DeletionResponse>(QString::fromLatin1("/api/roleseek/account"), options);
    auto reply = co_await deletionTask;
    if (!self)
        co_return APIError::stale();
    if (!reply.ok())
        co_return reply.error();
    // A reply that belongs to a session that is gone is not trusted.
    if (authSessionSnapshot().generation != generation)
        co_return APIError::stale();
    if (auto acceptance = reply.value().validatedAcceptance())
        co_return *acceptance;
    co_return APIError::deletionNotAccepted();
}

QCoro::Task<Outcome<APIError>> APIClient::registerDeviceToken(QString token, InstallationRegistrationContext context)
{
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{"deviceToken", token},
                               {"platform", ClientPlatform::platform()},
                               {"apnsEnvironment", context.apnsEnvironment},
                               {"installationId", context.installationId},
                               {"distributionChannel", context.distributionChannel},
                               {"appVersion", context.appVersion},
                               {"appBuild", context.appBuild},
                               {"revocationSecretHash", context.revocationSecretHash}};
    // Push registration is secondary to the session, so its 401 must not cost the user the tokens.
    options.clearTokensOnUnauthorized = false;
    auto registrationTask = makeRequest<BasicResponse>(QString::fromLatin1("/api/roleseek/device-token"), options);
    auto reply = co_await registrationTask;
    if (!reply.ok())
        co_return reply.error();
    // A registration the server declined is a failure, with the server's words.
    if (!reply.value().success)
        co_return APIError::serverErrorDetailed(200, reply.value().error, std::nullopt);
    co_return Done{};
}

// Sorts the HTTP status into accepted, worth repeating, or final. For example, 204 is accepted,
// 404 is permanent, and 429, 503 or an unexpected 302 can be retried.
QCoro::Task<RevocationProofResult> APIClient::submitRevocationProof(InstallationRevocationProof proof)
{
    const QJsonObject body{{"installationId", proof.installationId}, {"revocationSecret", proof.revocationSecret}};
    const QString endpoint = QStringLiteral("/api/roleseek/device-token/revoke-proof");
    auto proofTask = logoutRequestStatus(endpoint, QString::fromLatin1("POST"), body,
                                                                   std::nullopt);
    const std::optional<int> status = co_await proofTask;
    // No status means no answer was obtained, which says nothing about the proof itself.
    if (!status)
        co_return RevocationProofResult::RetryableFailure;
    if (*status >= 200 && *status <= 299)
        co_return RevocationProofResult::Accepted;
    // Must stay ahead of the general 4xx test, which would turn a timeout or a rate limit into a
    // permanent failure.
    if (*status == 408 || *status == 429)
        co_return RevocationProofResult::RetryableFailure;
    if (*status >= 400 && *status <= 499)
        co_return RevocationProofResult::PermanentFailure;
    co_return RevocationProofResult::RetryableFailure;
}

QCoro::Task<Result<TestPushResponse, APIError>> APIClient::sendTestPushNotification()
{
    QPointer<APIClient> self(this);
    RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{"platform", ClientPlatform::platform()}};
    auto firstPathTask = makeRequest<TestPushResponse>(QString::fromLatin1("/api/roleseek/test-push"), options);
    auto first = co_await firstPathTask;
    // Only a 404 moves on to the second path; a 500, say, is returned as it came. The client check
    // is needed because the second request is made through this object.
    if (first.ok() || !first.error().isServerStatus(404) || !self)
        co_return first;
    auto secondPathTask = makeRequest<TestPushResponse>(QString::fromLatin1("/api/roleseek/push/test"), options);
    auto fallback = co_await secondPathTask;
    co_return fallback;
}
