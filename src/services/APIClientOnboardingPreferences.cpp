/*
 * Turns the saved preferences into one complete JSON body and sends it with PUT. The body is built
 * in two steps: the general fields first, then the candidate experience fields, which are added
 * only for one filter version. Lists that come from sets are sorted on the way, so equal
 * preferences give equal bodies. The upload is a coroutine that checks, after its wait, that the
 * client still exists before it touches the counts cache.
 */
#include "services/APIClient.h"

#include "models/BasicResponse.h"
#include "models/LocationRegion.h"

#include <QJsonArray>

#include <algorithm>

// Full writes of the saved preferences: the shared body and the onboarding upload.

namespace {

QJsonArray sortedArray(QStringList values)
{
    std::sort(values.begin(), values.end());
    return QJsonArray::fromStringList(values);
}

// A QSet has no fixed iteration order, so without the sort the same ranges could be sent in a
// different order each time.
QJsonArray experienceRangeArray(const QSet<ExperienceRange> &ranges)
{
    QStringList raw;
    for (ExperienceRange range : ranges)
        raw.append(ExperienceRanges::rawValue(range));
    return sortedArray(raw);
}

} // namespace

// Role booleans and the function list come from the same canonical list, so they cannot disagree
// within one body. A negative revision is sent as 0.
QJsonObject APIClient::makePreferencesUpdateBody(const JobPreferences &preferences)
{
    const QStringList functions = JobPreferences::canonicalJobFunctions(preferences.wantedJobFunctions);
    const JobPreferences::LegacyRoleBooleans roles = JobPreferences::legacyRoleBooleans(functions);
    QJsonObject body{
        {QStringLiteral("wantsPM"), roles.wantsPM},
        {QStringLiteral("wantsStrategyOps"), roles.wantsStrategyOps},
        {QStringLiteral("wantsPartnerships"), roles.wantsPartnerships},
        {QStringLiteral("locationFilter"), preferences.locationFilterStorage},
        {QStringLiteral("needsSponsorship"), preferences.needsSponsorship},
        {QStringLiteral("jobModality"), JobModalities::rawValue(preferences.jobModality)},
        {QStringLiteral("wantedJobFunctions"), QJsonArray::fromStringList(functions)},
        {QStringLiteral("favoritesDailyDigest"), preferences.favoritesDailyDigest},
        {QStringLiteral("notificationsFavoritesOnly"), preferences.notificationsFavoritesOnly},
        {QStringLiteral("notificationFrequency"), preferences.notificationFrequency},
        {QStringLiteral("expectedPreferenceRevision"), std::max<qint64>(0, preferences.discoveryPreferenceRevision)},
    };

    // The location filter decides which region lists count. Saved states stay out of the body when
    // the US is not selected: the key is still sent, with an empty array, and provinces work the
    // same way.
    const LocationRegionSet regions = LocationRegions::browseDefaults(preferences.locationFilterStorage);
    body.insert(QStringLiteral("usStates"),
                regions.contains(LocationRegion::Us)
                    ? sortedArray(JobPreferences::normalizedUSStateCodes(preferences.usStateFilters).values())
                    : QJsonArray());
    body.insert(QStringLiteral("caProvinces"),
                regions.contains(LocationRegion::Canada)
                    ? sortedArray(JobPreferences::normalizedCanadaProvinceCodes(preferences.caProvinceFilters).values())
                    : QJsonArray());

    // Without full-time work the experienceRange key is left out altogether. With it, an empty set
    // is sent as the word "all" and not as an empty array. The internship levels differ: their key
    // is present for every modality.
    if (JobModalities::includesFullTime(preferences.jobModality)) {
        body.insert(QStringLiteral("experienceRange"), preferences.experienceRanges.isEmpty()
                                                           ? QJsonValue(QStringLiteral("all"))
                                                           : QJsonValue(experienceRangeArray(preferences.experienceRanges)));
    }
    body.insert(QStringLiteral("internshipLevels"), JobModalities::includesInternships(preferences.jobModality)
                                                        ? sortedArray(preferences.internshipLevels)
                                                        : QJsonArray());
    return applyingCandidateExperienceTuple(body, preferences);
}

QJsonObject APIClient::applyingCandidateExperienceTuple(QJsonObject body, const JobPreferences &preferences)
{
    if (preferences.experienceFilterVersion != 1)
        return body;
    const std::optional<int> &years = preferences.candidateExperienceYears;
    // Years from 0 to 60 count, both ends included. With 61, -1 or no value, null is sent and the
    // filter goes out as inactive even if the preference has it switched on.
    const bool valid = years && *years >= 0 && *years <= 60;
    body.insert(QStringLiteral("candidateExperienceYears"), valid ? QJsonValue(*years) : QJsonValue(QJsonValue::Null));
    body.insert(QStringLiteral("experienceFilterVersion"), 1);
    body.insert(QStringLiteral("experienceFilterActive"), preferences.experienceFilterActive && valid);
    return body;
}

// The parameters are taken by value because a coroutine keeps its own copies across the wait,
// where references could dangle.
QCoro::Task<Result<PreferenceUploadResult, APIError>> APIClient::updatePreferencesWithMetadata(
    JobPreferences preferences, std::optional<QString> onboardingSessionId)
{
    RequestOptions options;
    options.method = QStringLiteral("PUT");
    options.body = makePreferencesUpdateBody(preferences);
    if (onboardingSessionId && !onboardingSessionId->trimmed().isEmpty())
        options.additionalHeaders.append({"X-Pellora-Onboarding-Session-Id", onboardingSessionId->toUtf8()});

    QPointer<APIClient> self(this);
    auto requestTask = makeRequestWithMetadata<BasicResponse>(QStringLiteral("/api/roleseek/preferences"), options);
    auto reply = co_await requestTask;
    if (!self)
        co_return APIError::stale();
    if (!reply.ok())
        co_return reply.error();
    // Reached only after a successful write, so a failed upload leaves the cached counts in place.
    self->invalidateCountsCache();
    co_return PreferenceUploadResult::from(reply.value().value, reply.value().requestId);
}
