/*
 * Reads a reply's success flag and optional error text.
 */
#pragma once

#include "net/APIResponses.h"

#include <optional>

// The plain success reply of several endpoints.
struct BasicResponse
{
    bool success = false;
    std::optional<QString> error;

    static std::optional<BasicResponse> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        BasicResponse b{r.required<bool>(u"success"), r.optional<QString>(u"error")};
        // Asked after both reads, so a reply without "success" gives nullopt rather than a false
        // success value.
        return r.ok() ? std::optional(b) : std::nullopt;
    }
};
