#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One education entry read from the resume. The graduation year is read leniently
// (InsightNumbers::truncatedOrEmpty) and never fails the entry.
struct ResumeEducation
{
    std::optional<QString> field;
    std::optional<QString> degree;
    std::optional<QString> school;
    std::optional<qint64> graduationYear;

    static std::optional<ResumeEducation> fromJson(const QJsonObject &object);
};
