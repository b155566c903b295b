#pragma once

#include "resumes/ResumeSummary.h"

// The reply of the current-resume summary; no `resume` when the user has none.
struct ResumeSummaryResponse
{
    bool success = false;
    std::optional<ResumeSummary> resume;

    static std::optional<ResumeSummaryResponse> fromJson(const QJsonObject &object);
};
