#pragma once

#include "net/AuthenticationSessionGeneration.h"

#include <QString>

#include <optional>

// Taken by a sign-in flow before it asks the server, and handed back when the tokens are
// installed: they are installed only if neither the session nor the stored sign-in moved.
struct SharedAuthPersistenceSnapshot
{
    AuthenticationSessionGeneration generation;
    std::optional<QString> revisionID;

    bool operator==(const SharedAuthPersistenceSnapshot &) const = default;
};
