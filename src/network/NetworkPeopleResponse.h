#pragma once

#include "network/NetworkPerson.h"

#include <QList>

// The imported people, optionally filtered by a search. Strict: one malformed person fails
// the reply. `success` is carried, never judged: a reply that says false but lists people
// still lists them.
struct NetworkPeopleResponse
{
    bool success = false;
    std::optional<QList<NetworkPerson>> contacts;

    bool operator==(const NetworkPeopleResponse &) const = default;
    static std::optional<NetworkPeopleResponse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
