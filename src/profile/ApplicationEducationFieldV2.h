#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One column of the education rows of the synced profile's schema.
struct ApplicationEducationFieldV2
{
    QString key;
    QString label;
    QString inputType;
    bool required = false;

    static std::optional<ApplicationEducationFieldV2> fromJson(const QJsonObject &object);
};
