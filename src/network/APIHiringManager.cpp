/*
 * Reads a hiring manager record from JSON through a single reader, giving either a complete value
 * or none, and writes it back with id and name in place whatever they hold.
 */
#include "network/APIHiringManager.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<APIHiringManager> APIHiringManager::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // Filled by position in the header's field order; from name on, each field is text, so the
    // compiler can't catch a swap among the optional ones.
    APIHiringManager m{r.required<qint64>(u"id"),
                       r.required<QString>(u"name"),
                       r.optional<QString>(u"title"),
                       r.optional<QString>(u"linkedinUrl"),
                       r.optional<QString>(u"email"),
                       r.optional<QString>(u"emailConfidence"),
                       r.optional<QString>(u"linkedinPostUrl"),
                       r.optional<QString>(u"outreachStatus"),
                       r.optional<QString>(u"createdAt")};
    // Wrapping m gives both branches a common optional type; a bare m beside nullopt would not
    // compile.
    return r.ok() ? std::optional(m) : std::nullopt;
}

QJsonObject APIHiringManager::toJson() const
{
    QJsonObject out{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    WireJson::putIfPresent(out, "title", title);
    WireJson::putIfPresent(out, "linkedinUrl", linkedinUrl);
    WireJson::putIfPresent(out, "email", email);
    WireJson::putIfPresent(out, "emailConfidence", emailConfidence);
    WireJson::putIfPresent(out, "linkedinPostUrl", linkedinPostUrl);
    WireJson::putIfPresent(out, "outreachStatus", outreachStatus);
    WireJson::putIfPresent(out, "createdAt", createdAt);
    return out;
}
