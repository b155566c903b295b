#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A free-text note the user keeps on a tracked job.
struct TrackerNote
{
    qint64 id = 0;
    QString noteText;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static std::optional<TrackerNote> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
