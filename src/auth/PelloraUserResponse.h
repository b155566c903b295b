/*
 * Reads the "me" reply; a missing user still gives a record, so callers must test `user` as well
 * as the returned optional.
 */
#pragma once

#include "auth/PelloraUser.h"

// The reply of "me"; `user` may be absent.
struct PelloraUserResponse
{
    bool success = false;
    std::optional<PelloraUser> user;

    static std::optional<PelloraUserResponse> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        PelloraUserResponse p{r.required<bool>(u"success"), r.optional<PelloraUser>(u"user")};
        return r.ok() ? std::optional(p) : std::nullopt;
    }
};
