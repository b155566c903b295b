#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The reply of a connections upload: what the service did with the file and how it keeps
// the contacts. Only its own fields are strict; the import details never fail on a field,
// and a reply whose `success` is false is still a reply, for the caller to judge.
struct VaultImportResponse
{
    struct ImportInfo
    {
        // An integer id is kept as its decimal text.
        std::optional<QString> id;
        std::optional<qint64> totalConnections;
        std::optional<qint64> storedConnections;
        std::optional<qint64> skippedConnections;
        std::optional<QStringList> errors;

        bool operator==(const ImportInfo &) const = default;
        static std::optional<ImportInfo> fromJson(const QJsonObject &object);
    };

    struct Privacy
    {
        std::optional<bool> rawFileStored;
        std::optional<bool> encryptedContactPayloads;
        std::optional<QString> matchKeys;
        std::optional<bool> neverMessagesAnyone;

        bool operator==(const Privacy &) const = default;
        static std::optional<Privacy> fromJson(const QJsonObject &object);
    };

    std::optional<bool> success;
    std::optional<QString> message;
    std::optional<QString> error;
    std::optional<ImportInfo> importInfo;
    std::optional<Privacy> privacy;

    bool operator==(const VaultImportResponse &) const = default;
    static std::optional<VaultImportResponse> fromJson(const QJsonObject &object);

    // The stored count when sent, else the total, else 0: how every screen counts an import.
    qint64 storedCount() const;

    // A count the server may send as a number or as decimal text ("310", "+12"); anything
    // else (" 12", "12a", "1e3", past 64 bits, empty) is no count.
    static std::optional<qint64> tolerantInteger(const QJsonValue &value);
};
