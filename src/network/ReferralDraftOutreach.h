#pragma once

#include "network/OutreachContent.h"

// The message of a referral draft: the keys of a drafted message, as a record of its own.
struct ReferralDraftOutreach : OutreachContent
{
    static std::optional<ReferralDraftOutreach> fromJson(const QJsonObject &object)
    {
        auto content = OutreachContent::fromJson(object);
        return content ? std::optional(ReferralDraftOutreach{std::move(*content)}) : std::nullopt;
    }
};
