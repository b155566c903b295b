#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The reply of a synced profile save: the new revision and the keys the server changed.
struct ApplicationProfileUpdateV2Response
{
    bool success = false;
    qint64 revision = 0;
    QList<QString> changedKeys;

    static std::optional<ApplicationProfileUpdateV2Response> fromJson(const QJsonObject &object);
};
