/*
 * Reads the signed-in account from JSON and answers whether certain features are on. The id,
 * e-mail, preferences and subscription are required; the other fields are optional and keep "no
 * value" apart from false. The nested records have fromJson functions of the same shape.
 */
#pragma once

#include "auth/PelloraFeatureFlags.h"
#include "preferences/PelloraUserPreferences.h"
#include "auth/PelloraUserSubscription.h"

// The signed-in account ("me").
struct PelloraUser
{
    qint64 id = 0;
    QString email;
    std::optional<QString> name;
    std::optional<QString> picture;
    std::optional<bool> autoApplyDevEnabled;
    PelloraUserPreferences preferences;
    PelloraUserSubscription subscription;
    std::optional<bool> onboardingCompleted;
    std::optional<PelloraFeatureFlags> featureFlags;
    std::optional<bool> candidateExperienceFilterAvailable;

    // Needs both the flags record and a true value in it: a missing record, a missing flag and
    // false all give false.
    bool voiceV3Enabled() const { return featureFlags && featureFlags->voiceV3 == true; }
    bool voiceJobAssistantEnabled() const { return featureFlags && featureFlags->voiceJobAssistant == true; }
    bool isCandidateExperienceFilterAvailable() const { return candidateExperienceFilterAvailable == true; }

    static std::optional<PelloraUser> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        PelloraUser u;
        u.id = r.required<qint64>(u"id");
        u.email = r.required<QString>(u"email");
        u.name = r.optional<QString>(u"name");
        u.picture = r.optional<QString>(u"picture");
        u.autoApplyDevEnabled = r.optional<bool>(u"autoApplyDevEnabled");
        u.preferences = r.required<PelloraUserPreferences>(u"preferences");
        u.subscription = r.required<PelloraUserSubscription>(u"subscription");
        u.onboardingCompleted = r.optional<bool>(u"onboardingCompleted");
        u.featureFlags = r.optional<PelloraFeatureFlags>(u"featureFlags");
        u.candidateExperienceFilterAvailable = r.optional<bool>(u"candidateExperienceFilterAvailable");
        // One reader serves all the reads above and is asked for its verdict once, here. A new
        // field must be read before this line, or its failure would not count.
        return r.ok() ? std::optional(u) : std::nullopt;
    }
};
