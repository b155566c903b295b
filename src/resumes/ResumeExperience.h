#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One position read from the resume. The dates are free text as extracted ("Spring 2021",
// "present"), never parsed.
struct ResumeExperience
{
    std::optional<QString> title;
    std::optional<QString> company;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<QString> description;

    static std::optional<ResumeExperience> fromJson(const QJsonObject &object);
};
