#pragma once

#include "core/Cancellation.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class APIClient;
class Clock;

// The years of experience read from the user's resume, fetched by bounded polling: the
// service reads a fresh upload in the background, so the loader asks, waits a second and
// asks again until it has an answer or runs out of attempts.
class ResumeExperienceSuggestionLoader
{
public:
    enum class SummaryReadiness { Pending, ReadyWithResume, ReadyWithoutResume };

    // One poll's answer: final (years, or none when there is nothing to suggest) or not yet.
    struct ProbeResult
    {
        bool isReady = false;
        std::optional<int> years;

        static ProbeResult ready(std::optional<int> years) { return {true, years}; }
        static ProbeResult pending() { return {}; }
        bool operator==(const ProbeResult &) const = default;
    };

    // None: the poll failed (its error is of no interest; it counts as not yet).
    using Probe = std::function<QCoro::Task<std::optional<ProbeResult>>()>;
    // False: the wait was cut short (cancelled); the loader then gives up.
    using Wait = std::function<QCoro::Task<bool>(CancellationToken)>;

    static constexpr int defaultMaxAttempts = 60;

    static SummaryReadiness summaryReadiness(bool succeeded, bool hasResume,
                                             const std::optional<QString> &processingStatus);
    // The suggestion: a final value from 0 to 60 capped at 20; none for anything else,
    // after the last attempt, or once `token` is cancelled.
    static QCoro::Task<std::optional<int>> load(Probe probe, int maxAttempts, Wait wait,
                                                CancellationToken token = CancellationToken::none());
    // One second on `clock`.
    static Wait oneSecondWait(Clock &clock);
    // The experience step's poll: the resume summary, then, once it is read, the analysis.
    static Probe resumeProbe(APIClient &api);

private:
    static QCoro::Task<std::optional<ProbeResult>> probeResume(APIClient *api);
};
