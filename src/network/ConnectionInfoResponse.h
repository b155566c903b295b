#pragma once

#include "network/ConnectionActionReference.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The researched brief of a contact and the sources it rests on. Strict, the references
// whole: one malformed reference fails the reply.
struct ConnectionInfoResponse
{
    bool success = false;
    std::optional<QString> status;
    std::optional<QString> summary;
    std::optional<QList<ConnectionActionReference>> references;
    std::optional<bool> cached;
    std::optional<qint64> creditsUsed;
    std::optional<QString> error;

    static std::optional<ConnectionInfoResponse> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
