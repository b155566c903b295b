#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

#include "profile/ApplicationProfileV2.h"

// The reply of the synced profile read.
struct ApplicationProfileV2Response
{
    bool success = false;
    ApplicationProfileV2 profile;

    static std::optional<ApplicationProfileV2Response> fromJson(const QJsonObject &object);
};
