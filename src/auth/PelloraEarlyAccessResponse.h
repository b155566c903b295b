/*
 * Reads the reply from JSON; both fields are required, and the record is returned only if the
 * reader reports success after both reads.
 */
#pragma once

#include "net/APIResponses.h"

#include <optional>

// The reply of an early-access request.
struct PelloraEarlyAccessResponse
{
    bool success = false;
    QString status;

    static std::optional<PelloraEarlyAccessResponse> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        PelloraEarlyAccessResponse p{r.required<bool>(u"success"), r.required<QString>(u"status")};
        return r.ok() ? std::optional(p) : std::nullopt;
    }
};
