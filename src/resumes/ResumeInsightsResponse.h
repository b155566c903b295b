#pragma once

#include "resumes/ResumeInsights.h"

// The reply of the analysis read; no `insights` while there is no analysis yet.
struct ResumeInsightsResponse
{
    bool success = false;
    std::optional<ResumeInsights> insights;

    static std::optional<ResumeInsightsResponse> fromJson(const QJsonObject &object);
};
