#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A job's hiring manager as the server sends it. Strict like APIConnection.
struct APIHiringManager
{
    qint64 id = 0;
    QString name;
    std::optional<QString> title;
    std::optional<QString> linkedinUrl;
    std::optional<QString> email;
    std::optional<QString> emailConfidence;
    std::optional<QString> linkedinPostUrl;
    std::optional<QString> outreachStatus;
    std::optional<QString> createdAt;

    bool operator==(const APIHiringManager &) const = default;
    static std::optional<APIHiringManager> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
