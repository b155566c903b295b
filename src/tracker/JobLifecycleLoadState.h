#pragma once

#include "tracker/JobLifecycle.h"

#include <optional>

// Where the fetch of a job's lifecycle stands. Loading and failed carry the last lifecycle
// known for the job, so the timeline and banner survive a refresh or a failed one.
class JobLifecycleLoadState
{
public:
    enum Phase { Idle, Loading, Loaded, Failed };

    JobLifecycleLoadState() = default;
    static JobLifecycleLoadState idle() { return {}; }
    static JobLifecycleLoadState loading(std::optional<JobLifecycle> cached) { return {Loading, std::move(cached)}; }
    static JobLifecycleLoadState loaded(JobLifecycle lifecycle) { return {Loaded, std::move(lifecycle)}; }
    static JobLifecycleLoadState failed(std::optional<JobLifecycle> cached) { return {Failed, std::move(cached)}; }

    Phase phase() const { return m_phase; }
    // The loaded lifecycle, or the cached one while loading or after a failure.
    const std::optional<JobLifecycle> &lifecycle() const { return m_lifecycle; }
    bool isCheckingWithoutCache() const { return m_phase == Loading && !m_lifecycle; }
    bool isCheckFailedWithoutCache() const { return m_phase == Failed && !m_lifecycle; }

    bool operator==(const JobLifecycleLoadState &) const = default;

private:
    JobLifecycleLoadState(Phase phase, std::optional<JobLifecycle> lifecycle)
        : m_phase(phase), m_lifecycle(std::move(lifecycle))
    {
    }

    Phase m_phase = Idle;
    std::optional<JobLifecycle> m_lifecycle;
};
