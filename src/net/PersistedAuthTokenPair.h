#pragma once

#include <QString>

#include <optional>

// The sign-in found in the keychain at start-up.
struct PersistedAuthTokenPair
{
    QString accessToken;
    QString refreshToken;
    std::optional<QString> sessionID;
    std::optional<QString> revisionID;
};
