#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

#include "profile/ApplicationProfileOptionV2.h"

// One field of the synced profile's schema. Its option and state lists are strict: one bad
// entry fails the definition (and the schema then leaves the definition out).
struct ApplicationProfileFieldDefinitionV2
{
    QString key;
    QString category;
    QString label;
    QString inputType;
    QString sensitivity;
    bool requiredForOnboarding = false;
    QString storage;
    std::optional<QString> helpText;
    std::optional<QList<ApplicationProfileOptionV2>> options;
    std::optional<QList<QString>> allowedUnansweredStates;

    static std::optional<ApplicationProfileFieldDefinitionV2> fromJson(const QJsonObject &object);
};
