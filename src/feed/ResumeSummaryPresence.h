#pragma once

#include <QJsonObject>

#include <optional>

// What the job list reads of the resume summary ("GET /api/roleseek/resume"): whether the
// server answered with success, and whether it holds a resume at all.
struct ResumeSummaryPresence
{
    bool success = false;
    bool hasResume = false;

    static std::optional<ResumeSummaryPresence> fromJson(const QJsonObject &object);
};
