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

// The plain full upload: the onboarding upload without a session, its request id dropped.
QCoro::Task<Result<BasicResponse, APIError>> updatePreferences(APIClient &api, JobPreferences preferences);

// A reply whose "success" is false as the failure the user reads: the server's trimmed
// error, else `fallbackMessage`, as a detailed server error with status 200 (the status the
// refusal actually came with) and no request id.
Outcome<APIError> requireSuccessfulBasicResponse(const BasicResponse &reply, const QString &fallbackMessage);

// Exactly "notificationFrequency", "notificationsFavoritesOnly" and "favoritesDailyDigest".
QJsonObject makeNotificationPreferencesBody(const QString &notificationFrequency, bool notificationsFavoritesOnly,
                                            bool favoritesDailyDigest);
// The alert choices alone. Leaves the counts cached: alerts do not change what the feed holds.
QCoro::Task<Outcome<APIError>> updateNotificationPreferencesOnly(APIClient &api, QString notificationFrequency,
                                                                 bool notificationsFavoritesOnly,
                                                                 bool favoritesDailyDigest);

// Exactly "candidateExperienceYears" (the years when within 0 to 60, else null),
// "experienceFilterVersion" 1 and "experienceFilterActive" (whether the years were sent).
QJsonObject makeCandidateExperiencePreferencesBody(std::optional<int> years);
// The years of experience alone; the counts are cleared once the server took them.
QCoro::Task<Outcome<APIError>> updateCandidateExperience(APIClient &api, std::optional<int> years);

} // namespace PreferenceEndpoints
