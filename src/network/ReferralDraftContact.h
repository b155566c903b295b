#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The person a referral draft addresses, as the service knows them.
struct ReferralDraftContact
{
    std::optional<QString> name;
    std::optional<QString> title;
    std::optional<QString> email;
    std::optional<QString> engagementStatus;

    static std::optional<ReferralDraftContact> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
