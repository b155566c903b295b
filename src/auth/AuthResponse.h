/*
 * Turns the JSON of a sign-in reply into a value, or into nothing when the reader reports a
 * failure.
 */
#pragma once

#include "auth/APIUser.h"

// The reply of every sign-in.
struct AuthResponse
{
    bool success = false;
    std::optional<QString> token;
    std::optional<QString> refreshToken;
    std::optional<APIUser> user;
    std::optional<QString> message;

    static std::optional<AuthResponse> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        AuthResponse a{r.required<bool>(u"success"), r.optional<QString>(u"token"),
                       r.optional<QString>(u"refreshToken"), r.optional<APIUser>(u"user"),
                       r.optional<QString>(u"message")};
        // Asked after the five fields were read, because ok() answers for them together.
        return r.ok() ? std::optional(a) : std::nullopt;
    }
};
