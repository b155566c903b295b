#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The reminder a focus item is about.
struct TrackerFocusReminder
{
    qint64 id = 0;
    std::optional<QString> title;
    std::optional<QString> dueAt;

    static std::optional<TrackerFocusReminder> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
