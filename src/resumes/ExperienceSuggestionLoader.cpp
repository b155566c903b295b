/*
 * Polls the resume service for years of experience and turns the answer into a bounded suggestion.
 * load() drives the loop through a probe and a wait passed in by the caller; resumeProbe() and
 * oneSecondWait() supply the real ones. Each probe starts again from the summary and asks for the
 * insights only once the summary is ready with a resume.
 */
#include "resumes/ExperienceSuggestionLoader.h"

#include "resumes/ResumeEndpoints.h"
#include "core/Clock.h"

#include <QPointer>

using namespace std::chrono_literals;

ResumeExperienceSuggestionLoader::SummaryReadiness ResumeExperienceSuggestionLoader::summaryReadiness(
    bool succeeded, bool hasResume, const std::optional<QString> &processingStatus)
{
    if (!succeeded)
        return SummaryReadiness::Pending;
    if (!hasResume)
        return SummaryReadiness::ReadyWithoutResume;
    // A missing status counts as ready. Any other text, even one naming a failure, stays pending
    // and is polled until the attempts run out.
    if (!processingStatus || processingStatus->toLower() == QLatin1String("ready"))
        return SummaryReadiness::ReadyWithResume;
    return SummaryReadiness::Pending;
}

QCoro::Task<std::optional<int>> ResumeExperienceSuggestionLoader::load(Probe probe, int maxAttempts, Wait wait,
                                                                       CancellationToken token)
{
    // With 60 attempts there are at most 60 polls and 59 waits; with zero or fewer, nothing is
    // polled and the result is none.
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        if (token.isCancelled())
            co_return std::nullopt;
        auto poll = probe();
        const std::optional<ProbeResult> answer = co_await poll;
        // An answer that arrives after cancellation is dropped, even a final one.
        if (token.isCancelled())
            co_return std::nullopt;
        if (answer && answer->isReady) {
            const std::optional<int> years = answer->years;
            // A ready answer ends the polling even when unusable: 61 gives none, while 35 is
            // accepted and capped to 20.
            if (!years || *years < 0 || *years > 60)
                co_return std::nullopt;
            co_return std::min(*years, 20);
        }
        if (attempt == maxAttempts)
            break;
        auto pause = wait(token);
        const bool waited = co_await pause;
        if (!waited || token.isCancelled())
            co_return std::nullopt;
    }
    co_return std::nullopt;
}

ResumeExperienceSuggestionLoader::Wait ResumeExperienceSuggestionLoader::oneSecondWait(Clock &clock)
{
    // Holds the clock by reference, so it must outlive the returned wait.
    return [&clock](CancellationToken token) { return clock.sleep(1s, std::move(token)); };
}

ResumeExperienceSuggestionLoader::Probe ResumeExperienceSuggestionLoader::resumeProbe(APIClient &api)
{
    // Keeps only the client's address, so the client must outlive the probe and its polls.
    return [api = &api] { return probeResume(api); };
}

QCoro::Task<std::optional<ResumeExperienceSuggestionLoader::ProbeResult>> ResumeExperienceSuggestionLoader::probeResume(
    APIClient *api)
{
    auto summaryRequest = ResumeEndpoints::getResumeSummary(*api);
    const auto summary = co_await summaryRequest;
    if (!summary)
        co_return std::nullopt;
    const auto &reply = summary.value();
    const std::optional<QString> status = reply.resume ? reply.resume->processingStatus : std::nullopt;
    switch (summaryReadiness(reply.success, reply.resume.has_value(), status)) {
    case SummaryReadiness::Pending:
        co_return ProbeResult::pending();
    case SummaryReadiness::ReadyWithoutResume:
        co_return ProbeResult::ready(std::nullopt);
    case SummaryReadiness::ReadyWithResume:
        break;
    }
    auto insightsRequest = ResumeEndpoints::getResumeInsights(*api);
    const auto insights = co_await insightsRequest;
    if (!insights)
        co_return std::nullopt;
    // Insights not yet available count as pending, so the next attempt asks for the summary again
    // too.
    if (!insights.value().success || !insights.value().insights)
        co_return ProbeResult::pending();
    // Clamped before narrowing: 5000000000 becomes 61, which load() rejects, rather than wrapping
    // into a plausible int.
    const std::optional<qint64> total = insights.value().insights->structured.totalYearsExperience;
    // Out-of-range counts stay out of range when narrowed, so the loader still drops them.
    co_return ProbeResult::ready(total ? std::optional<int>(int(std::clamp<qint64>(*total, -1, 61))) : std::nullopt);
}
