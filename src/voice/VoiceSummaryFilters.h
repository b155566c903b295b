#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The search filters the voice summary proposes: role families and a location.
struct VoiceSummaryFilters
{
    QList<QString> jobFunction;
    QString location;

    static std::optional<VoiceSummaryFilters> fromJson(const QJsonObject &object);
};
