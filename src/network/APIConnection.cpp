/*
 * Converts one connection record between the server's JSON and a typed value. Reading passes each
 * field through one shared reader and decides once, at the end, whether the record stands. Writing
 * starts from the two mandatory fields and adds the optional ones that hold a value.
 * Connection::fromWire takes the typed value on to the form that lists use.
 */
#include "network/APIConnection.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<APIConnection> APIConnection::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // The values fill the struct by position, so this list must keep the order in which the header
    // declares the fields. Many neighbours share a type, so two swapped lines would still compile
    // and put, say, the company under title.
    APIConnection c{r.required<qint64>(u"id"),
                    r.required<QString>(u"name"),
                    r.optional<QString>(u"title"),
                    r.optional<QString>(u"company"),
                    r.optional<QString>(u"currentCompany"),
                    r.optional<QString>(u"linkedinUrl"),
                    r.optional<QString>(u"email"),
                    r.optional<QString>(u"contactType"),
                    r.optional<QString>(u"department"),
                    r.optional<QString>(u"engagementStatus"),
                    r.optional<qint64>(u"relevanceScore"),
                    r.optional<QString>(u"relationshipType"),
                    r.optional<QString>(u"sourceTable"),
                    r.optional<QString>(u"source"),
                    r.optional<QString>(u"connectedOn")};
    return r.ok() ? std::optional(c) : std::nullopt;
}

QJsonObject APIConnection::toJson() const
{
    QJsonObject out{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}};
    WireJson::putIfPresent(out, "title", title);
    WireJson::putIfPresent(out, "company", company);
    WireJson::putIfPresent(out, "currentCompany", currentCompany);
    WireJson::putIfPresent(out, "linkedinUrl", linkedinUrl);
    WireJson::putIfPresent(out, "email", email);
    WireJson::putIfPresent(out, "contactType", contactType);
    WireJson::putIfPresent(out, "department", department);
    WireJson::putIfPresent(out, "engagementStatus", engagementStatus);
    WireJson::putIfPresent(out, "relevanceScore", relevanceScore);
    WireJson::putIfPresent(out, "relationshipType", relationshipType);
    WireJson::putIfPresent(out, "sourceTable", sourceTable);
    WireJson::putIfPresent(out, "source", source);
    WireJson::putIfPresent(out, "connectedOn", connectedOn);
    return out;
}
