#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// A company the server resolved from a pasted name: enough to show and favourite it.
struct BulkCompanyIdentity
{
    qint64 id = 0;
    QString name;
    std::optional<QString> domain;

    // Strict: "id" and "name" are required; a missing or null domain is absent.
    static std::optional<BulkCompanyIdentity> fromJson(const QJsonObject &object);

    bool operator==(const BulkCompanyIdentity &) const = default;
};
