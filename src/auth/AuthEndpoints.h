/*
 * Declares the stateless calls to the sign-in, account and access endpoints; the client passed in
 * holds the tokens and sends the requests. Desktop sign-in takes two calls in order, the code
 * exchange and then the token install.
 */
#pragma once

#include "auth/AuthResponse.h"
#include "auth/DeletionResponse.h"
#include "auth/DesktopAuthorizationCodeExchange.h"
#include "auth/PelloraEarlyAccessResponse.h"
#include "auth/PelloraInvitationExchangeResponse.h"
#include "auth/PelloraUserResponse.h"
#include "net/APIClient.h"

// Sign-in, account and access endpoints. Tokens are installed only through the client's token
// state, tied to a persistence snapshot taken before the server was asked.
namespace AuthEndpoints {

QCoro::Task<Result<DesktopAuthorizationCodeExchange, APIError>> exchangeDesktopAuthorizationCode(APIClient &api, 
    QString code, QString codeVerifier, std::optional<SharedAuthPersistenceSnapshot> expectedPersistenceSnapshot = {});
// False when the exchange lacks success or one of the tokens, or when the client refuses to
// install them.
bool installDesktopAuthorizationTokens(APIClient &api, const DesktopAuthorizationCodeExchange &exchange,
    std::optional<bool> persist = {});
// With `persistTokens` false the tokens are only returned, and the caller has to store them.
QCoro::Task<Result<AuthResponse, APIError>> authenticateWithGoogle(APIClient &api, QString idToken, bool persistTokens = true);
QCoro::Task<Result<AuthResponse, APIError>> authenticateWithApple(APIClient &api, QString identityToken, QString userIdentifier,
    std::optional<QString> email,
    std::optional<QString> fullName,
    std::optional<QString> signupIntent,
    bool persistTokens = true);
QCoro::Task<Result<AuthResponse, APIError>> authenticateWithReview(APIClient &api, QString email, QString password);
QCoro::Task<Result<PelloraInvitationExchangeResponse, APIError>> exchangePelloraInvitation(APIClient &api, QString invitation);
QCoro::Task<Result<PelloraEarlyAccessResponse, APIError>> requestPelloraEarlyAccess(APIClient &api, QString email);
QCoro::Task<Result<PelloraUserResponse, APIError>> getCurrentUser(APIClient &api);
// Succeeds only with a validated acceptance; a sign-in that changed during the request gives a
// stale error.
QCoro::Task<Result<DeletionAcceptance, APIError>> deleteAccount(APIClient &api, QString idempotencyKey);

} // namespace AuthEndpoints
