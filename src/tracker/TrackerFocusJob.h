#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The job a focus item is about: a reduced tracked job.
struct TrackerFocusJob
{
    qint64 id = 0;
    QString title;
    QString companyName;
    std::optional<QString> userStatus;
    std::optional<QString> trackerStage;
    std::optional<QString> autoApplyStatus;

    static std::optional<TrackerFocusJob> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
