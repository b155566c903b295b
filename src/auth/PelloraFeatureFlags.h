/*
 * Holds the account's feature flags as optional booleans, so that a flag without a value stays
 * distinct from one sent as false.
 */
#pragma once

#include "net/APIResponses.h"

#include <optional>

struct PelloraFeatureFlags
{
    std::optional<bool> networkingV1;
    std::optional<bool> voiceV3;
    std::optional<bool> voiceJobAssistant;

    /* An empty optional compares unequal to true, so a missing flag counts as off. */
    bool voiceJobAssistantEnabled() const { return voiceJobAssistant == true; }

    static std::optional<PelloraFeatureFlags> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        PelloraFeatureFlags f{r.optional<bool>(u"networkingV1"), r.optional<bool>(u"voiceV3"),
                              r.optional<bool>(u"voiceJobAssistant")};
        return r.ok() ? std::optional(f) : std::nullopt;
    }
};
