#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// One imported contact. Its row identity is `stableRowID`: two contacts with the same id
// from different stores are different rows.
struct NetworkPerson
{
    qint64 id = 0;
    QString name;
    std::optional<QString> title;
    std::optional<QString> company;
    std::optional<QString> email;
    // The contact's profile page, as sent; only NetworkPersonText::profileLink may open it.
    std::optional<QString> linkedinUrl;
    std::optional<QString> engagementStatus;
    // The store the contact came from ("linkedin_vault", "linkedin_import_contacts", …).
    QString sourceTable;

    // "linkedin_vault-42".
    QString stableRowID() const { return sourceTable + u'-' + QString::number(id); }

    bool operator==(const NetworkPerson &) const = default;
    static std::optional<NetworkPerson> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
