/*
 * Converts a source reference to and from JSON and derives its joined id from three of its fields.
 * Equality and the hash go by all four fields instead, so the id is no substitute for comparing
 * references.
 */
#include "network/ConnectionActionReference.h"

#include "core/FieldHasher.h"
#include "net/APIResponses.h"
#include "core/WireJson.h"

#include <QStringList>

std::optional<ConnectionActionReference> ConnectionActionReference::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    ConnectionActionReference out{r.optional<QString>(u"title"),
                                  r.optional<QString>(u"url"),
                                  r.optional<QString>(u"hostname"),
                                  r.optional<QString>(u"description")};
    return r.ok() ? std::optional(out) : std::nullopt;
}

QString ConnectionActionReference::id() const
{
    QStringList parts;
    // Pointers let the loop visit the fields without copying the optionals. The order here sets
    // the id's order and differs from the declaration, which puts title first. With no url, title
    // "Bio" and hostname "a.example" give "Bio|a.example".
    for (const auto *part : {&url, &title, &hostname}) {
        if (*part)
            parts.append(**part);
    }
    return parts.join(u'|');
}

QJsonObject ConnectionActionReference::toJson() const
{
    QJsonObject out;
    WireJson::putIfPresent(out, "title", title);
    WireJson::putIfPresent(out, "url", url);
    WireJson::putIfPresent(out, "hostname", hostname);
    WireJson::putIfPresent(out, "description", description);
    return out;
}

size_t qHash(const ConnectionActionReference &value, size_t seed)
{
    FieldHasher h(seed);
    h << value.title << value.url << value.hostname << value.description;
    return h.result();
}
