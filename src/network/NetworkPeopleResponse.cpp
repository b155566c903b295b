/*
 * Reads the reply through a shared reader, whose `ok` is asked once after both fields, and writes
 * it back under the same keys.
 */
#include "network/NetworkPeopleResponse.h"

#include "net/APIResponses.h"

#include <QJsonArray>

std::optional<NetworkPeopleResponse> NetworkPeopleResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    NetworkPeopleResponse reply{r.required<bool>(u"success"), r.optional<QList<NetworkPerson>>(u"contacts")};
    return r.ok() ? std::optional(reply) : std::nullopt;
}

QJsonObject NetworkPeopleResponse::toJson() const
{
    QJsonObject out{{QStringLiteral("success"), success}};
    // An absent list writes no key while an empty one writes `[]`, which keeps the two apart.
    if (contacts) {
        QJsonArray list;
        for (const NetworkPerson &person : *contacts)
            list.append(person.toJson());
        out.insert(QStringLiteral("contacts"), list);
    }
    return out;
}
