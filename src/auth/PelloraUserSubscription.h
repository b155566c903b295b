/*
 * Reads the subscription part of the account; the status is required, and both texts are kept as
 * strings without being interpreted.
 */
#pragma once

#include "net/APIResponses.h"

#include <optional>

struct PelloraUserSubscription
{
    QString status;
    std::optional<QString> expiresAt;

    static std::optional<PelloraUserSubscription> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        PelloraUserSubscription s{r.required<QString>(u"status"), r.optional<QString>(u"expiresAt")};
        return r.ok() ? std::optional(s) : std::nullopt;
    }
};
