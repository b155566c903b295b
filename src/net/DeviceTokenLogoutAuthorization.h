#pragma once

#include "net/AuthenticationSessionGeneration.h"

#include <QString>

#include <optional>

// The session's credentials taken at sign-out, before the local session is cleared, so
// that the push clean-up can still speak for the account.
struct DeviceTokenLogoutAuthorization
{
    QString accessToken; // never empty
    std::optional<QString> refreshToken;
    AuthenticationSessionGeneration generation;
};
