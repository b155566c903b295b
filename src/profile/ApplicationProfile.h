#pragma once

#include "profile/EducationEntry.h"

#include <QList>

#include <variant>

// The candidate's answer sheet for job applications (the first, fixed version of the
// profile). Every field may be missing; texts are kept exactly as received or typed, and
// the record neither checks nor normalises them. A missing education list and an empty
// one are different values.
struct ApplicationProfile
{
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> linkedinUrl;
    std::optional<QString> portfolioUrl;
    std::optional<QString> workAuthorization;
    std::optional<QString> streetAddress;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> zipCode;
    std::optional<QString> country;
    std::optional<QString> pronouns;
    std::optional<QString> currentCompany;
    std::optional<QString> currentTitle;
    std::optional<QString> githubUrl;
    std::optional<bool> legallyAuthorized;
    std::optional<bool> requiresSponsorship;
    std::optional<QString> visaType;
    std::optional<qint64> desiredSalaryMin;
    std::optional<qint64> desiredSalaryMax;
    std::optional<QString> earliestStartDate;
    std::optional<QString> workArrangement;
    // Older servers sent a boolean; it is read as "Yes" or "No". Any other odd value reads
    // as missing instead of failing the profile.
    std::optional<QString> willingToRelocate;
    std::optional<QList<EducationEntry>> education;

    // The 24 scalar fields in declaration order with their keys: one table serves reading,
    // both written forms, the merge and the form's writes, so none can miss a field.
    using TextField = std::optional<QString> ApplicationProfile::*;
    using BoolField = std::optional<bool> ApplicationProfile::*;
    using IntegerField = std::optional<qint64> ApplicationProfile::*;
    struct Scalar
    {
        const char16_t *key;
        std::variant<TextField, BoolField, IntegerField> field;
    };
    static const QList<Scalar> &scalars();

    // Strict: a field of the wrong type or a bad education row fails the whole profile.
    static std::optional<ApplicationProfile> fromJson(const QJsonObject &object);
    // The record's own form: present fields only.
    QJsonObject toJson() const;
    // The body of the profile update: all 24 scalar keys, missing ones as null, and
    // "education" only when the list is present.
    QJsonObject updateBody() const;
};
