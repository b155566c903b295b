#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Where one per-contact action stands on the server. Kept as sent: the vocabulary and the
// times' format are the server's.
struct ConnectionActionStatus
{
    std::optional<QString> status;
    std::optional<QString> provider;
    std::optional<QString> updatedAt;
    std::optional<QString> expiresAt;
    std::optional<QString> errorCode;

    bool operator==(const ConnectionActionStatus &) const = default;
    static std::optional<ConnectionActionStatus> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};

size_t qHash(const ConnectionActionStatus &value, size_t seed = 0);
