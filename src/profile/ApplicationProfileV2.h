#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The synced profile as stored, of which the save path needs the revision it starts from
// and whether the profile was ever confirmed; the answers themselves stay in `raw` until
// the synced profile editor reads them.
struct ApplicationProfileV2
{
    QString schemaVersion;
    qint64 revision = 0;
    std::optional<QString> confirmedAt;
    QJsonObject raw;

    static std::optional<ApplicationProfileV2> fromJson(const QJsonObject &object);
};
