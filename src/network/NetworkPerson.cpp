/*
 * Converts one contact from and to JSON, with the id, name and source store required and the other
 * texts optional.
 */
#include "network/NetworkPerson.h"

#include "net/APIResponses.h"

std::optional<NetworkPerson> NetworkPerson::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // The values fill the struct by position. Five neighbours share the type
    // `std::optional<QString>`, so reordering those fields in the header without doing so here
    // would swap texts with no compile error.
    NetworkPerson person{r.required<qint64>(u"id"),
                         r.required<QString>(u"name"),
                         r.optional<QString>(u"title"),
                         r.optional<QString>(u"company"),
                         r.optional<QString>(u"email"),
                         r.optional<QString>(u"linkedinUrl"),
                         r.optional<QString>(u"engagementStatus"),
                         r.required<QString>(u"sourceTable")};
    return r.ok() ? std::optional(person) : std::nullopt;
}

QJsonObject NetworkPerson::toJson() const
{
    QJsonObject out{{QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("sourceTable"), sourceTable}};
    const auto put = [&out](const char *key, const std::optional<QString> &value) {
        // A present but empty text is still written; only an absent one drops its key.
        if (value)
            out.insert(QLatin1String(key), *value);
    };
    put("title", title);
    put("company", company);
    put("email", email);
    put("linkedinUrl", linkedinUrl);
    put("engagementStatus", engagementStatus);
    return out;
}
