#pragma once

#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

// One education row of the application profile. `localId` is the row's identity on this
// client only: drawn fresh for every row made or decoded, never sent or read, and the only
// thing equality compares, so an edited copy is still "the same row" in a list.
struct EducationEntry
{
    std::optional<qint64> id;
    QString schoolName;
    std::optional<QString> degreeType;
    QString fieldOfStudy;
    std::optional<QString> gpa;
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    QUuid localId = QUuid::createUuid();

    // School and field of study are required (an empty text is fine); the rest optional.
    static std::optional<EducationEntry> fromJson(const QJsonObject &object);
    // The record's own form: "schoolName" and "fieldOfStudy" always, the rest when present.
    QJsonObject toJson() const;
    // The row as the profile update sends it: the same without "id".
    QJsonObject updateBody() const;

    bool operator==(const EducationEntry &other) const { return localId == other.localId; }
};
