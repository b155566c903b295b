#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One person the user knows at a job's company, as the server sends it. Strict: a missing
// id or name, or any field of another JSON type, fails the record (and with it the reply).
struct APIConnection
{
    qint64 id = 0;
    QString name;
    std::optional<QString> title;
    std::optional<QString> company;
    std::optional<QString> currentCompany;
    std::optional<QString> linkedinUrl;
    std::optional<QString> email;
    std::optional<QString> contactType;
    std::optional<QString> department;
    std::optional<QString> engagementStatus;
    std::optional<qint64> relevanceScore;
    std::optional<QString> relationshipType;
    // The server store the contact came from ("contacts", "linkedin_vault", …).
    std::optional<QString> sourceTable;
    std::optional<QString> source;
    // Begins with a "yyyy-MM-dd" day when the server knows it.
    std::optional<QString> connectedOn;

    bool operator==(const APIConnection &) const = default;
    static std::optional<APIConnection> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
