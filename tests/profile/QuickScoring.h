#pragma once

#include "core/UserDefaults.h"
#include "resumes/ResumeScoringCoordinator.h"

#include <memory>

// A resume scoring coordinator that looks once and never waits: the profile tests follow an
// upload, not the scoring behind it.
inline std::unique_ptr<ResumeScoringCoordinator> makeQuickScoring(UserDefaults *defaults)
{
    ResumeScoringCoordinator::Dependencies deps;
    deps.userDefaults = defaults;
    deps.sleep = [](std::chrono::milliseconds, CancellationToken) -> QCoro::Task<> { co_return; };
    deps.maxMonitoringPolls = 1;
    deps.maxMonitoringWindows = 1;
    return std::make_unique<ResumeScoringCoordinator>(std::move(deps));
}
