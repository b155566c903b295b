/*
 * Builds the HTTP requests for signing in, for asking for access and for the account itself, and
 * hands the decoded reply or an APIError back to the caller. A sign-in takes a persistence
 * snapshot before its request goes out, so that tokens can later be stored against the state the
 * user started from. The desktop path is split in two: the code is exchanged first, then the
 * result, which carries the snapshot, goes to a separate install step. The provider sign-ins share
 * one coroutine that stores the tokens itself or leaves that to the caller.
 */
#include "auth/AuthEndpoints.h"

#include "auth/AuthResponse.h"
#include "net/BasicResponse.h"
#include "auth/DeletionResponse.h"
#include "auth/PelloraEarlyAccessResponse.h"
#include "auth/PelloraInvitationExchangeResponse.h"
#include "auth/PelloraUserResponse.h"
#include "core/ClientPlatform.h"
#include "auth/DesktopAuthorizationCodeExchange.h"

namespace AuthEndpoints {

// Sign-in, account and device-token endpoints. Tokens are installed only through the
// token state, tied to a persistence snapshot taken before the server was asked.

QCoro::Task<Result<DesktopAuthorizationCodeExchange, APIError>> exchangeDesktopAuthorizationCode(APIClient &api, 
    QString code, QString codeVerifier, std::optional<SharedAuthPersistenceSnapshot> expectedPersistenceSnapshot)
{
    // A caller that opened a sign-in page passes the snapshot it took then; without one, the state
    // at the time of this call counts.
    const SharedAuthPersistenceSnapshot snapshot = expectedPersistenceSnapshot
        ? *expectedPersistenceSnapshot
        : api.sharedAuthPersistenceSnapshot();
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{"code", code},
                               {"codeVerifier", codeVerifier},
                               {"redirectUri", ClientPlatform::authCallbackURL()},
                               {"source", ClientPlatform::distributionChannel()}};
    options.additionalHeaders = {{"Cache-Control", "no-store"}, {"Pragma", "no-cache"}};
    // The code and its verifier are the credentials here, so no bearer token is sent. A 401 speaks
    // about the code, so it neither triggers a retry nor clears a sign-in the client may already
    // hold.
    options.includeAuthorization = false;
    options.retryOnUnauthorized = false;
    options.clearTokensOnUnauthorized = false;
    options.requiredAuthGeneration = snapshot.generation;
    // An authorization code is meant for a single use, so the request is marked to go out once
    // instead of being repeated.
    options.sendOnce = true;
    auto exchangeTask = api.makeRequestWithMetadata<AuthResponse>(QString::fromLatin1("/api/auth/desktop/exchange"), options);
    auto reply = co_await exchangeTask;
    if (!reply.ok())
        co_return reply.error();
    // The client is not touched after the wait. The snapshot travels with the reply, so the
    // install step compares against the state from before the exchange.
    co_return DesktopAuthorizationCodeExchange{reply.value().value, snapshot};
}

bool installDesktopAuthorizationTokens(APIClient &api, const DesktopAuthorizationCodeExchange &exchange,
                                                  std::optional<bool> persist)
{
    const AuthResponse &response = exchange.response;
    // Both tokens are needed; a reply with one of them installs nothing. The snapshot's generation
    // and revision go along below, so the client can refuse when its sign-in has changed since.
    if (!response.success || !response.token || !response.refreshToken)
        return false;
    return api.installSignInTokens(*response.token, *response.refreshToken, persist,
                                   exchange.persistenceSnapshot.generation, exchange.persistenceSnapshot.revisionID);
}

// Shared by the Google, Apple and password sign-ins. `retryAndClear` switches both reactions to a
// 401 together; `install` says whether the tokens are stored here or left in the reply for the
// caller.
QCoro::Task<Result<AuthResponse, APIError>> providerSignIn(APIClient &api, QJsonObject body, bool retryAndClear, bool install)
{
    QPointer<APIClient> self(&api);
    const SharedAuthPersistenceSnapshot snapshot = api.sharedAuthPersistenceSnapshot();
    body.insert("registration_source", ClientPlatform::platform());
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = body;
    options.retryOnUnauthorized = retryAndClear;
    options.clearTokensOnUnauthorized = retryAndClear;
    options.sendOnce = true;
    auto signInTask = api.makeRequest<AuthResponse>(QString::fromLatin1("/api/auth/mobile"), options);
    auto reply = co_await signInTask;
    // The client may be destroyed during the request, and `api` would then be a dangling
    // reference.
    if (!self)
        co_return APIError::stale();
    if (!reply.ok())
        co_return reply.error();
    const AuthResponse &response = reply.value();
    // A reply without success or without one of the tokens skips the store and is still returned
    // as a result, so callers have to look at `success` themselves. A refused store turns an
    // otherwise good sign-in into an error.
    if (install && response.success && response.token && response.refreshToken
        && !api.setTokens(*response.token, *response.refreshToken, true, snapshot))
        co_return APIError::credentialPersistenceFailed();
    co_return reply;
}

QCoro::Task<Result<AuthResponse, APIError>> authenticateWithGoogle(APIClient &api, QString idToken, bool persistTokens)
{
    return providerSignIn(api, QJsonObject{{"provider", "google"}, {"idToken", idToken}}, false, persistTokens);
}

QCoro::Task<Result<AuthResponse, APIError>> authenticateWithApple(APIClient &api, QString identityToken,
                                                                             QString userIdentifier,
                                                                             std::optional<QString> email,
                                                                             std::optional<QString> fullName,
                                                                             std::optional<QString> signupIntent,
                                                                             bool persistTokens)
{
    QJsonObject body{{"provider", "apple"}, {"idToken", identityToken}, {"userIdentifier", userIdentifier}};
    // An absent value adds no key at all, rather than a null.
    if (email)
        body.insert("email", *email);
    if (fullName)
        body.insert("fullName", *fullName);
    if (signupIntent)
        body.insert("signupIntent", *signupIntent);
    return providerSignIn(api, body, false, persistTokens);
}

QCoro::Task<Result<AuthResponse, APIError>> authenticateWithReview(APIClient &api, QString email, QString password)
{
    return providerSignIn(api, QJsonObject{{"provider", "review"}, {"email", email}, {"password", password}}, true, true);
}

QCoro::Task<Result<PelloraInvitationExchangeResponse, APIError>> exchangePelloraInvitation(APIClient &api, QString invitation)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{"invitation", invitation}};
    options.sendOnce = true;
    return api.makeRequest<PelloraInvitationExchangeResponse>(QStringLiteral("/api/pellora/invitations/exchange"), options);
}

QCoro::Task<Result<PelloraEarlyAccessResponse, APIError>> requestPelloraEarlyAccess(APIClient &api, QString email)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("POST");
    options.body = QJsonObject{{"email", email},
                               {"platform", ClientPlatform::platform()},
                               {"source", "native-auth"},
                               {"campaign", "pellora-next-1000"}};
    return api.makeRequest<PelloraEarlyAccessResponse>(QStringLiteral("/api/pellora/early-access"), options);
}

QCoro::Task<Result<PelloraUserResponse, APIError>> getCurrentUser(APIClient &api)
{
    return api.makeRequest<PelloraUserResponse>(QStringLiteral("/api/roleseek/me"));
}

QCoro::Task<Result<DeletionAcceptance, APIError>> deleteAccount(APIClient &api, QString idempotencyKey)
{
    QPointer<APIClient> self(&api);
    // Ties the request to the sign-in held at this moment; the same number is compared again once
    // the reply is in.
    const APIClient::Generation generation = api.authSessionSnapshot().generation;
    APIClient::RequestOptions options;
    options.method = QStringLiteral("DELETE");
    options.additionalHeaders = {{"Idempotency-Key", idempotencyKey.toUtf8()}};
    // A 401 leaves the tokens in place, so a failed deletion does not sign the user out by itself.
    options.clearTokensOnUnauthorized = false;
    options.requiredAuthGeneration = generation;
    auto deletionTask = api.makeRequest<DeletionResponse>(QString::fromLatin1("/api/roleseek/account"), options);
    auto reply = co_await deletionTask;
    if (!self)
        co_return APIError::stale();
    if (!reply.ok())
        co_return reply.error();
    // A reply that belongs to a session that is gone is not trusted.
    if (api.authSessionSnapshot().generation != generation)
        co_return APIError::stale();
    // A decoded reply is not yet an acceptance: when validation yields nothing, the caller gets an
    // error and must not treat the account as deleted.
    if (auto acceptance = reply.value().validatedAcceptance())
        co_return *acceptance;
    co_return APIError::deletionNotAccepted();
}

} // namespace AuthEndpoints
