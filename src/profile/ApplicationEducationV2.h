#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One education row of the synced profile; `id` is missing for a row not stored yet.
struct ApplicationEducationV2
{
    std::optional<qint64> id;
    QString school;
    std::optional<QString> degree;
    std::optional<QString> fieldOfStudy;
    std::optional<QString> gpa;
    std::optional<QString> startDate;
    std::optional<QString> endDate;

    static std::optional<ApplicationEducationV2> fromJson(const QJsonObject &object);
    // The row as read: every field under its key, the missing ones left out.
    QJsonObject toJson() const;
    // The row as a save sends it: exactly "school", "degree", "fieldOfStudy", "gpa",
    // "startDate" and "endDate", missing ones as null; never the id.
    QJsonObject foundationValue() const;
    bool operator==(const ApplicationEducationV2 &) const = default;
};
