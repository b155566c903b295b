#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A follow-up reminder on a tracked job. `status` is the service's word, kept as sent.
struct TrackerReminder
{
    qint64 id = 0;
    std::optional<QString> title;
    std::optional<QString> dueAt;
    QString status;
    std::optional<QString> snoozedUntil;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static std::optional<TrackerReminder> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
