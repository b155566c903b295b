#pragma once

#include "network/ConnectionActionStatus.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One status per per-contact action: the brief, the alumni check, the e-mail lookup and
// the drafted message.
struct ConnectionActionStatuses
{
    std::optional<ConnectionActionStatus> info;
    std::optional<ConnectionActionStatus> alumniCheck;
    std::optional<ConnectionActionStatus> findEmail;
    std::optional<ConnectionActionStatus> outreachDraft;

    bool operator==(const ConnectionActionStatuses &) const = default;
    static std::optional<ConnectionActionStatuses> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};

size_t qHash(const ConnectionActionStatuses &value, size_t seed = 0);
