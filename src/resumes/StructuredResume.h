#pragma once

#include "resumes/ResumeEducation.h"
#include "resumes/ResumeExperience.h"
#include "resumes/ResumeSkills.h"

#include <QList>
#include <QMap>

// What the service read out of the resume. The seniority map's keys are job functions as
// data ("data_science"), kept exactly as sent.
struct StructuredResume
{
    std::optional<ResumeSkills> skills;
    std::optional<QList<ResumeEducation>> education;
    std::optional<QList<ResumeExperience>> experience;
    std::optional<QList<QString>> industries;
    std::optional<QList<QString>> certifications;
    std::optional<QMap<QString, QString>> seniorityByFunction;
    std::optional<qint64> totalYearsExperience;

    static std::optional<StructuredResume> fromJson(const QJsonObject &object);
};
