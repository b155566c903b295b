#pragma once

#include "jobs/ResumeScoringProgress.h"

// The reply of the scoring-progress read; no `progress` when the server knows no run. A
// malformed progress fails the whole reply.
struct ResumeScoringProgressResponse
{
    bool success{};
    std::optional<ResumeScoringProgress> progress{};

    static std::optional<ResumeScoringProgressResponse> fromJson(const QJsonObject &object);

    bool operator==(const ResumeScoringProgressResponse &) const = default;
};
