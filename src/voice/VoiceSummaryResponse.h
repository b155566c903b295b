#pragma once

#include "voice/VoiceSummaryFilters.h"

// The summary of a voice onboarding call that the user reviews: the story told back, the
// filters it implies, sponsorship, and the companies named as dream employers.
struct VoiceSummaryResponse
{
    bool success = false;
    QString narrative;
    VoiceSummaryFilters filters;
    bool sponsorshipNeeded = false;
    std::optional<QList<QString>> dreamCompanies;

    static std::optional<VoiceSummaryResponse> fromJson(const QJsonObject &object);
};
