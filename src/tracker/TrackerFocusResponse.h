#pragma once

#include "tracker/TrackerFocusItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The focus queue, in the service's priority order. One bad item fails the whole reply.
struct TrackerFocusResponse
{
    bool success = false;
    std::optional<QList<TrackerFocusItem>> items;
    std::optional<qint64> total;
    std::optional<QString> error;

    static std::optional<TrackerFocusResponse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
