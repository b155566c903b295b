#pragma once

#include "net/AuthenticationSessionGeneration.h"

#include <QString>

#include <optional>

// The client's view of the sign-in at one instant. Every authorised request keeps it, so
// that a 401, a refresh or a sign-out can be checked against the session it was sent with.
struct AuthenticationSessionSnapshot
{
    AuthenticationSessionGeneration generation;
    std::optional<QString> accessToken;
    std::optional<QString> refreshToken;

    bool operator==(const AuthenticationSessionSnapshot &) const = default;
};
