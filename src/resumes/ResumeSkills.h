#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The skills taken from the resume, in four groups; a group holding anything but text
// fails the analysis.
struct ResumeSkills
{
    std::optional<QList<QString>> soft;
    std::optional<QList<QString>> tools;
    std::optional<QList<QString>> technical;
    std::optional<QList<QString>> methodologies;

    static std::optional<ResumeSkills> fromJson(const QJsonObject &object);
};
