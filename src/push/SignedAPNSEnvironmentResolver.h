#pragma once

#include "push/SignedAPNSEnvironmentError.h"
#include "core/Result.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Which push environment ("sandbox" or "production") this build's device tokens belong to,
// read from the environment entitlement the build was signed with.
struct SignedAPNSEnvironmentResolver
{
    // The raw entitlement value, or none.
    using EntitlementReader = std::function<std::optional<QVariant>()>;

    // Linux builds are not signed with a push environment, and no push service hands
    // this platform device tokens, so by default there is none.
    static std::optional<QVariant> readSignedEntitlement() { return std::nullopt; }

    EntitlementReader readEntitlement = readSignedEntitlement;

    Result<QString, SignedAPNSEnvironmentError> resolve() const;
};
