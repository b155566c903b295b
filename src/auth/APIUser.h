/*
 * Reads the user from JSON and checks the reader only after all four fields, so a failed required
 * read yields no user instead of one with default values.
 */
#pragma once

#include "net/APIResponses.h"

#include <optional>

// The user a sign-in reply names.
struct APIUser
{
    qint64 id = 0;
    QString email;
    std::optional<QString> name;
    std::optional<QString> picture;

    static std::optional<APIUser> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        APIUser u{r.required<qint64>(u"id"), r.required<QString>(u"email"), r.optional<QString>(u"name"),
                  r.optional<QString>(u"picture")};
        return r.ok() ? std::optional(u) : std::nullopt;
    }
};
