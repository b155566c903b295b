#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// Whether the user consented to encrypted storage of the synced profile's sensitive
// answers, and when (kept as sent).
struct SensitiveStorageV2
{
    bool consented = false;
    std::optional<QString> consentedAt;

    static std::optional<SensitiveStorageV2> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
    bool operator==(const SensitiveStorageV2 &) const = default;
};
