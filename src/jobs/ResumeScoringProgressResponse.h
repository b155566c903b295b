#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Progress of the resume scoring run, kept as sent for the scoring coordinator.
struct ResumeScoringProgressResponse
{
    bool success{};
    std::optional<QJsonObject> progress{};

    static std::optional<ResumeScoringProgressResponse> fromJson(const QJsonObject &object);
};
