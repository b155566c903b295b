#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// How far the synced profile is filled in, and the keys of the fields still missing.
struct ApplicationProfileCompletenessV2
{
    qint64 completed = 0;
    qint64 total = 0;
    qint64 percent = 0;
    QList<QString> missingKeys;

    static std::optional<ApplicationProfileCompletenessV2> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const ApplicationProfileCompletenessV2 &) const = default;
};
