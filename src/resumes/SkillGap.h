#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A skill that job requirements ask for and the resume lacks, with how often it was asked.
struct SkillGap
{
    QString skill;
    qint64 frequency = 0;

    static std::optional<SkillGap> fromJson(const QJsonObject &object);
};
