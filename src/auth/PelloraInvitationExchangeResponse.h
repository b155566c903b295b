#pragma once

#include "net/APIResponses.h"

#include <optional>

// The reply of an invitation exchange: the sign-up intent it grants.
struct PelloraInvitationExchangeResponse
{
    bool success = false;
    QString signupIntent;
    QString expiresAt; // as sent

    static std::optional<PelloraInvitationExchangeResponse> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        PelloraInvitationExchangeResponse p{r.required<bool>(u"success"), r.required<QString>(u"signupIntent"),
                                            r.required<QString>(u"expiresAt")};
        return r.ok() ? std::optional(p) : std::nullopt;
    }
};
