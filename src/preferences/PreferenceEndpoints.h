#pragma once

#include "preferences/DiscoveryPreferenceSaveError.h"
#include "preferences/DiscoveryPreferenceSaveResponse.h"
#include "preferences/JobPreferences.h"
#include "preferences/PreferenceUploadResult.h"
#include "net/APIClient.h"

// The preference endpoints: the revision-checked save and the onboarding upload.
namespace PreferenceEndpoints {

// The conflict a refused (409) preference save carries, or nothing when its body does
// not hold the server's preferences.
std::optional<DiscoveryPreferenceConflict> decodeDiscoveryPreferenceConflict(const QByteArray &body);
// The body of a preference save: the preference keys with the role flags derived from
// the role families, and "expectedPreferenceRevision" for the server's conflict check.
QJsonObject makePreferencesUpdateBody(const JobPreferences &preferences);
// The candidate-experience keys, sent only for the first version of the filter.
QJsonObject applyingCandidateExperienceTuple(QJsonObject body, const JobPreferences &preferences);
// The preferences to adopt from an accepted save, or the refusal it reports.
Result<JobPreferences, APIError> validateDiscoveryPreferenceSave(
    const DiscoveryPreferenceSaveResponse &response, const JobPreferences &requested, int statusCode,
    const std::optional<QString> &requestId);
// The revision-checked save: the server's copy to adopt, or a conflict carrying it when
// the preferences changed elsewhere since the revision they hold.
QCoro::Task<Result<JobPreferences, DiscoveryPreferenceSaveError>> updateDiscoveryPreferences(APIClient &api, 
    JobPreferences preferences);
// The onboarding upload of the full preferences (the same body as the save above),
// tagged with the onboarding session when there is one. A reply with "success" false
// is returned, not failed. A cancelled `cancel` aborts the request.
QCoro::Task<Result<PreferenceUploadResult, APIError>> updatePreferencesWithMetadata(APIClient &api,
    JobPreferences preferences, std::optional<QString> onboardingSessionId,
    std::optional<CancellationToken> cancel = std::nullopt);

} // namespace PreferenceEndpoints
