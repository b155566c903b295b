/*
 * Carries the outreach service's contact between JSON and a typed value, and hashes it for use as
 * a key. No field is mandatory, so a contact may come out with nothing set.
 */
#include "network/ConnectionActionContact.h"

#include "core/FieldHasher.h"
#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<ConnectionActionContact> ConnectionActionContact::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    // Listed in the header's declaration order, because the struct is filled by position. The
    // sourceId is read as text: "42" is accepted, while the number 42 fails the whole contact.
    ConnectionActionContact out{r.optional<qint64>(u"id"),
                                r.optional<QString>(u"name"),
                                r.optional<QString>(u"title"),
                                r.optional<QString>(u"companyName"),
                                r.optional<QString>(u"linkedinUrl"),
                                r.optional<QString>(u"email"),
                                r.optional<QString>(u"source"),
                                r.optional<QString>(u"sourceId")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject ConnectionActionContact::toJson() const
{
    // Starts empty, unlike the records with a mandatory id: here even id may be absent, and a
    // contact with no field set becomes {}.
    QJsonObject out;
    WireJson::putIfPresent(out, "id", id);
    WireJson::putIfPresent(out, "name", name);
    WireJson::putIfPresent(out, "title", title);
    WireJson::putIfPresent(out, "companyName", companyName);
    WireJson::putIfPresent(out, "linkedinUrl", linkedinUrl);
    WireJson::putIfPresent(out, "email", email);
    WireJson::putIfPresent(out, "source", source);
    WireJson::putIfPresent(out, "sourceId", sourceId);
    return out;
}

size_t qHash(const ConnectionActionContact &value, size_t seed)
{
    FieldHasher h(seed);
    // The same eight fields that equality compares, so equal contacts hash alike under the same
    // seed.
    h << value.id << value.name << value.title << value.companyName << value.linkedinUrl << value.email << value.source << value.sourceId;
    return h.result();
}
