#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The state of the user's connections vault. Strict: a missing or mistyped required field
// fails the reply.
struct VaultImportStatusResponse
{
    bool active = false;
    qint64 totalConnections = 0;
    std::optional<QString> encryptionProvider;
    // As sent; no screen reads it as a date.
    std::optional<QString> importedAt;

    bool hasConnections() const { return active && totalConnections > 0; }

    bool operator==(const VaultImportStatusResponse &) const = default;
    static std::optional<VaultImportStatusResponse> fromJson(const QJsonObject &object);
};
