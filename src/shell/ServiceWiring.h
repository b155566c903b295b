#pragma once

#include "auth/AuthService.h"
#include "resumes/ResumeScoringCoordinator.h"

class APIClient;
class AppState;

// Where the services of the lower folders meet the application store, analytics and push:
// the REST client reports failed replies and maintenance, and the authentication service
// registers and resets the account, through the bindings made here. The shared instances
// (APIClient::shared(), AuthService::shared()) are built here with them; tests that build
// their own instances bind them the same way.
namespace ServiceWiring {

// "api_error" analytics for failed replies; maintenance into the application store.
void connectClient(APIClient &client);
// The application store's side of sign-in and sign-out.
void bindApplicationState(AuthService::Dependencies &dependencies);
// The application store's "a resume is being analysed" flag, set and saved together.
ResumeScoringCoordinator::AnalysisFlag analysisFlag(AppState &store);

} // namespace ServiceWiring
