#pragma once

#include "state/AppState.h"

#include <memory>

class APIClient;
class Clock;
class UserDefaults;

// A store over `client` for a signed-in test: every completion passes the sign-in check.
inline std::unique_ptr<AppState> makeTestStore(APIClient *client, UserDefaults *defaults, Clock *clock)
{
    AppState::Dependencies dependencies;
    dependencies.userDefaults = defaults;
    dependencies.apiClient = client;
    dependencies.clock = clock;
    dependencies.completionAuthValidator = [] { return true; };
    return std::make_unique<AppState>(std::move(dependencies));
}
