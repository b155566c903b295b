#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A heading of the synced profile's schema under which fields are grouped.
struct ApplicationProfileCategoryV2
{
    QString key;
    QString label;

    static std::optional<ApplicationProfileCategoryV2> fromJson(const QJsonObject &object);
};
