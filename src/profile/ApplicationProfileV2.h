#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

#include "profile/ApplicationEducationV2.h"
#include "profile/ApplicationProfileCompletenessV2.h"
#include "profile/ApplicationProfileFieldValueV2.h"
#include "profile/SensitiveStorageV2.h"

// The synced profile as stored: the revision a save starts from, the answers under their
// field keys, the education rows and the progress figures. Strict throughout: one bad
// answer or row fails the whole profile. It holds sensitive answers and so lives only in
// memory.
struct ApplicationProfileV2
{
    QString schemaVersion;
    qint64 revision = 0;
    std::optional<QString> confirmedAt;
    SensitiveStorageV2 sensitiveStorage;
    // Field keys are data: taken exactly as sent ("work_authorization_us" stays so).
    QMap<QString, ApplicationProfileFieldValueV2> fields;
    QList<ApplicationEducationV2> education;
    ApplicationProfileCompletenessV2 completeness;

    static std::optional<ApplicationProfileV2> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const ApplicationProfileV2 &) const = default;
};
