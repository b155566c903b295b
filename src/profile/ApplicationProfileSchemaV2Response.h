#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

#include "profile/ApplicationEducationFieldV2.h"
#include "profile/ApplicationProfileCategoryV2.h"
#include "profile/ApplicationProfileFieldDefinitionV2.h"

// The reply of the synced profile's schema read. Its three lists are the lenient ones: an
// element that does not decode is left out, but each list's key must hold an array.
struct ApplicationProfileSchemaV2Response
{
    bool success = false;
    QString schemaVersion;
    QList<ApplicationProfileCategoryV2> categories;
    QList<ApplicationProfileFieldDefinitionV2> fields;
    QList<ApplicationEducationFieldV2> educationFields;
    bool educationRequired = false;

    static std::optional<ApplicationProfileSchemaV2Response> fromJson(const QJsonObject &object);
};
