#pragma once

#include "network/ReferralDraftContact.h"
#include "network/ReferralDraftOutreach.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// The reply of a referral draft. Strict; "success" false is a reply, not an error.
struct ReferralDraftResponse
{
    bool success = false;
    std::optional<ReferralDraftOutreach> outreach;
    std::optional<ReferralDraftContact> contact;
    std::optional<QString> error;

    static std::optional<ReferralDraftResponse> fromJson(const QJsonObject &object);
    // Under the same keys; absent fields left out.
    QJsonObject toJson() const;
};
