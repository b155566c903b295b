#pragma once

#include "core/UserDefaults.h"
#include "state/AppState.h"

#include <memory>

// A store over the given defaults whose completion check never passes.
inline std::unique_ptr<AppState> makeStore(UserDefaults *defaults)
{
    AppState::Dependencies dependencies;
    dependencies.userDefaults = defaults;
    dependencies.completionAuthValidator = [] { return false; };
    return std::make_unique<AppState>(std::move(dependencies));
}
