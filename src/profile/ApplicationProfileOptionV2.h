#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One choice of a select field of the synced profile's schema.
struct ApplicationProfileOptionV2
{
    QString value;
    QString label;

    static std::optional<ApplicationProfileOptionV2> fromJson(const QJsonObject &object);
};
