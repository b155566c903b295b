#pragma once

#include "profile/ApplicationProfile.h"

// The reply of the profile read; no profile when the user has not filled one in.
struct ApplicationProfileResponse
{
    bool success = false;
    std::optional<ApplicationProfile> profile;

    static std::optional<ApplicationProfileResponse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
