/*
 * Builds the JSON bodies for preference writes, sends them with PUT and turns the replies into
 * results or errors. The discovery save sends the full body with the revision it expects, reads a
 * 409 as a possible conflict and validates any other reply before returning the preferences to
 * adopt. The onboarding and plain uploads share that body but hand the server's success flag back
 * to the caller. The narrow writes send just their own keys and turn a false success flag into an
 * error. All but the notification write clear the client's cached counts afterwards.
 */
#include "preferences/PreferenceEndpoints.h"

#include "core/Json.h"

#include "preferences/DiscoveryPreferenceSaveResponse.h"

#include <QJsonArray>
#include <QPointer>

#include <algorithm>

namespace PreferenceEndpoints {

namespace {

const QString changedElsewhere = QStringLiteral("Your preferences changed on another device.");

// The JSON type depends on the selection: the string "all" when no range is chosen, else an array,
// sorted because the set has no fixed order.
QJsonValue experienceRangeValue(const QSet<ExperienceRange> &ranges)
{
    if (ranges.isEmpty())
        return QStringLiteral("all");
    QStringList raw;
    for (ExperienceRange range : ranges)
        raw.append(ExperienceRanges::rawValue(range));
    return Json::sortedArray(raw);
}

// The candidate's years as the server takes them: 0 to 60, anything else as no answer.
std::optional<int> validExperienceYears(std::optional<int> years)
{
    // Zero is a real answer and is kept, as is 60; -1 and 61 both become nullopt.
    return years && *years >= 0 && *years <= 60 ? years : std::nullopt;
}

// No answer is written as an explicit null, so the key is still present in the body.
QJsonValue yearsValue(std::optional<int> years)
{
    return years ? QJsonValue(*years) : QJsonValue(QJsonValue::Null);
}

const QString preferencesPath = QStringLiteral("/api/roleseek/preferences");

// A narrow write: the reply must say "success", else it fails with the server's words.
QCoro::Task<Outcome<APIError>> putRequiringSuccess(APIClient &api, QJsonObject body, QString fallbackMessage)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("PUT");
    options.body = std::move(body);
    auto requestTask = api.makeRequest<BasicResponse>(preferencesPath, std::move(options));
    // The body and message are by-value parameters, so they live in the coroutine frame and the
    // message is still valid after this wait.
    const auto reply = co_await requestTask;
    if (!reply.ok())
        co_return reply.error();
    co_return requireSuccessfulBasicResponse(reply.value(), fallbackMessage);
}

std::optional<QString> requestIdOf(const APIClient::DataResponse &response)
{
    const QByteArray id = response.header("X-Request-Id");
    if (id.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(id);
}

} // namespace

// Returns nothing for a body that does not parse, is not an object or does not decode;
// updateDiscoveryPreferences then reports a plain 409 error instead.
std::optional<DiscoveryPreferenceConflict> decodeDiscoveryPreferenceConflict(const QByteArray &body)
{
    QString parseError;
    const QJsonValue value = Json::parse(body, &parseError);
    if (!parseError.isEmpty() || !value.isObject())
        return std::nullopt;
    const auto reply = DiscoveryPreferenceSaveResponse::decode(value.toObject());
    if (!reply.ok())
        return std::nullopt;
    const std::optional<QString> &message = reply.value().message;
    // The bare conflict code is not meant for reading, so it is replaced by the same sentence as a
    // missing message. Any other server text passes through unchanged.
    const QString text = !message || *message == u"preference_revision_conflict" ? changedElsewhere : *message;
    return DiscoveryPreferenceConflict{text, reply.value().authoritativePreferences};
}

QJsonObject makePreferencesUpdateBody(const JobPreferences &preferences)
{
    // The list is made canonical once and used for both the role flags and "wantedJobFunctions",
    // so the two cannot disagree within a body.
    const QStringList functions = JobPreferences::canonicalJobFunctions(preferences.wantedJobFunctions);
    const auto roles = JobPreferences::legacyRoleBooleans(functions);
    const JobModality modality = preferences.jobModality;
    // A negative revision is sent as 0. The internshipLevelsExplicitlySet flag has no key here,
    // which is why validateDiscoveryPreferenceSave has to restore it from the request.
    QJsonObject body{
        {QStringLiteral("wantsPM"), roles.wantsPM},
        {QStringLiteral("wantsStrategyOps"), roles.wantsStrategyOps},
        {QStringLiteral("wantsPartnerships"), roles.wantsPartnerships},
        {QStringLiteral("locationFilter"), preferences.locationFilterStorage},
        {QStringLiteral("needsSponsorship"), preferences.needsSponsorship},
        {QStringLiteral("jobModality"), JobModalities::rawValue(modality)},
        {QStringLiteral("wantedJobFunctions"), QJsonArray::fromStringList(functions)},
        {QStringLiteral("favoritesDailyDigest"), preferences.favoritesDailyDigest},
        {QStringLiteral("notificationsFavoritesOnly"), preferences.notificationsFavoritesOnly},
        {QStringLiteral("notificationFrequency"), preferences.notificationFrequency},
        {QStringLiteral("expectedPreferenceRevision"), std::max<qint64>(preferences.discoveryPreferenceRevision, 0)},
    };

    // State and province codes only travel with the region they belong to.
    const LocationRegionSet regions = LocationRegions::browseDefaults(preferences.locationFilterStorage);
    // When the region is not selected the key is still sent, with an empty array, even if codes
    // remain stored locally.
    body.insert(QStringLiteral("usStates"),
                regions.contains(LocationRegion::Us)
                    ? Json::sortedArray(JobPreferences::normalizedUSStateCodes(preferences.usStateFilters).values())
                    : QJsonArray());
    body.insert(QStringLiteral("caProvinces"),
                regions.contains(LocationRegion::Canada)
                    ? Json::sortedArray(JobPreferences::normalizedCanadaProvinceCodes(preferences.caProvinceFilters).values())
                    : QJsonArray());
    // With internships alone this key is left out entirely, whereas "internshipLevels" below is
    // sent as an empty array when the modality has no internships.
    if (JobModalities::includesFullTime(modality))
        body.insert(QStringLiteral("experienceRange"), experienceRangeValue(preferences.experienceRanges));
    body.insert(QStringLiteral("internshipLevels"), JobModalities::includesInternships(modality)
                                                        ? Json::sortedArray(preferences.internshipLevels)
                                                        : QJsonArray());
    return applyingCandidateExperienceTuple(body, preferences);
}

// Works on its own copy of the body and returns it unchanged for any filter version other than 1.
QJsonObject applyingCandidateExperienceTuple(QJsonObject body, const JobPreferences &preferences)
{
    if (preferences.experienceFilterVersion != 1)
        return body;
    const std::optional<int> years = validExperienceYears(preferences.candidateExperienceYears);
    body.insert(QStringLiteral("candidateExperienceYears"), yearsValue(years));
    body.insert(QStringLiteral("experienceFilterVersion"), 1);
    // The filter cannot be active without usable years: a stored 75 with the flag on is sent as
    // null years and false.
    body.insert(QStringLiteral("experienceFilterActive"), preferences.experienceFilterActive && years.has_value());
    return body;
}

Result<JobPreferences, APIError> validateDiscoveryPreferenceSave(
    const DiscoveryPreferenceSaveResponse &response, const JobPreferences &requested, int statusCode,
    const std::optional<QString> &requestId)
{
    // The transport may have succeeded while the server still refused, so the flag is checked
    // before any preferences are adopted.
    if (!response.success) {
        return APIError::serverErrorDetailed(
            statusCode, response.message.value_or(QStringLiteral("Unable to save preferences.")), requestId);
    }
    JobPreferences adopted = response.authoritativePreferences;
    // An explicit choice of no internship level survives a server that cannot say so.
    if (JobModalities::includesInternships(requested.jobModality) && requested.internshipLevelsExplicitlySet &&
        requested.internshipLevels.isEmpty() && adopted.internshipLevels.isEmpty()) {
        // Applies only when the server's list is empty too; if it returned levels, they are
        // adopted with the flag as decoded.
        adopted.internshipLevelsExplicitlySet = true;
    }
    return adopted;
}

QCoro::Task<Result<JobPreferences, DiscoveryPreferenceSaveError>> updateDiscoveryPreferences(APIClient &api, 
    JobPreferences preferences)
{
    // Becomes null if the client is destroyed during the wait, which the plain reference could not
    // show.
    QPointer<APIClient> self(&api);
    APIClient::DataRequestOptions options;
    options.method = QStringLiteral("PUT");
    options.body = makePreferencesUpdateBody(preferences);
    // Lets a 409 arrive as a reply with its body, which the conflict branch below needs in order
    // to read the server's preferences.
    options.acceptedStatusCodes = {409};
    auto requestTask = api.makeDataRequest(QStringLiteral("/api/roleseek/preferences"), options);
    const auto reply = co_await requestTask;
    // Must come before any further use of api, since the reference may dangle by now.
    if (!self)
        co_return DiscoveryPreferenceSaveError(APIError::stale());
    if (!reply.ok())
        co_return DiscoveryPreferenceSaveError(reply.error());

    const APIClient::DataResponse &response = reply.value();
    const std::optional<QString> requestId = requestIdOf(response);
    if (response.statusCode == 409) {
        if (auto conflict = decodeDiscoveryPreferenceConflict(response.body))
            co_return DiscoveryPreferenceSaveError(*conflict);
        co_return DiscoveryPreferenceSaveError(APIError::serverErrorDetailed(409, changedElsewhere, requestId));
    }

    QString parseError;
    const QJsonValue value = Json::parse(response.body, &parseError);
    if (!parseError.isEmpty() || !value.isObject())
        co_return DiscoveryPreferenceSaveError(APIError::decodingError(parseError));
    const auto decoded = DiscoveryPreferenceSaveResponse::decode(value.toObject());
    if (!decoded.ok())
        co_return DiscoveryPreferenceSaveError(APIError::decodingError(decoded.error().message));
    // Compares against the preferences this call sent, kept in the coroutine's own parameter, not
    // against whatever the user has changed since.
    auto validated = validateDiscoveryPreferenceSave(decoded.value(), preferences, response.statusCode, requestId);
    if (!validated.ok())
        co_return DiscoveryPreferenceSaveError(validated.error());
    // Reached only for a validated save, so a conflict or refusal leaves the counts cached.
    // Nothing suspends after the check of self, so api is still valid.
    api.invalidateCountsCache();
    co_return std::move(validated).value();
}

// The onboarding upload of the full preferences; the body is the revision-checked save's.

QCoro::Task<Result<PreferenceUploadResult, APIError>> updatePreferencesWithMetadata(APIClient &api,
    JobPreferences preferences, std::optional<QString> onboardingSessionId, std::optional<CancellationToken> cancel)
{
    APIClient::RequestOptions options;
    options.method = QStringLiteral("PUT");
    options.cancel = std::move(cancel);
    options.body = makePreferencesUpdateBody(preferences);
    // An id of nothing but spaces counts as no session and adds no header. Trimming serves this
    // test alone; the header carries the id as given.
    if (onboardingSessionId && !onboardingSessionId->trimmed().isEmpty())
        options.additionalHeaders.append({"X-Pellora-Onboarding-Session-Id", onboardingSessionId->toUtf8()});

    QPointer<APIClient> self(&api);
    auto requestTask = api.makeRequestWithMetadata<BasicResponse>(QStringLiteral("/api/roleseek/preferences"), options);
    auto reply = co_await requestTask;
    if (!self)
        co_return APIError::stale();
    if (!reply.ok())
        co_return reply.error();
    // Runs for every reply that arrived without an error; the success flag is passed on in the
    // result without being examined here.
    self->invalidateCountsCache();
    co_return PreferenceUploadResult::from(reply.value().value, reply.value().requestId);
}

QCoro::Task<Result<BasicResponse, APIError>> updatePreferences(APIClient &api, JobPreferences preferences)
{
    auto uploadTask = updatePreferencesWithMetadata(api, std::move(preferences), std::nullopt);
    const auto uploaded = co_await uploadTask;
    if (!uploaded.ok())
        co_return uploaded.error();
    // A refusal by the server is still an ok result here, so callers must look at success
    // themselves.
    co_return BasicResponse{uploaded.value().success, uploaded.value().error};
}

Outcome<APIError> requireSuccessfulBasicResponse(const BasicResponse &reply, const QString &fallbackMessage)
{
    if (reply.success)
        return Done{};
    const QString trimmed = reply.error.value_or(QString()).trimmed();
    return APIError::serverErrorDetailed(200, trimmed.isEmpty() ? fallbackMessage : trimmed, std::nullopt);
}

QJsonObject makeNotificationPreferencesBody(const QString &notificationFrequency, bool notificationsFavoritesOnly,
                                            bool favoritesDailyDigest)
{
    return QJsonObject{{QStringLiteral("notificationFrequency"), notificationFrequency},
                       {QStringLiteral("notificationsFavoritesOnly"), notificationsFavoritesOnly},
                       {QStringLiteral("favoritesDailyDigest"), favoritesDailyDigest}};
}

QCoro::Task<Outcome<APIError>> updateNotificationPreferencesOnly(APIClient &api, QString notificationFrequency,
                                                                 bool notificationsFavoritesOnly,
                                                                 bool favoritesDailyDigest)
{
    // Hands back the helper's task directly, with no step of its own after the write.
    return putRequiringSuccess(
        api, makeNotificationPreferencesBody(notificationFrequency, notificationsFavoritesOnly, favoritesDailyDigest),
        QStringLiteral("Notification preferences were not saved."));
}

// The active flag follows from the years alone: 5 gives true, while 61 or no answer gives null
// years and false. Unlike the full save, no stored flag is consulted.
QJsonObject makeCandidateExperiencePreferencesBody(std::optional<int> years)
{
    const std::optional<int> valid = validExperienceYears(years);
    return QJsonObject{{QStringLiteral("candidateExperienceYears"), yearsValue(valid)},
                       {QStringLiteral("experienceFilterVersion"), 1},
                       {QStringLiteral("experienceFilterActive"), valid.has_value()}};
}

QCoro::Task<Outcome<APIError>> updateCandidateExperience(APIClient &api, std::optional<int> years)
{
    QPointer<APIClient> self(&api);
    auto writeTask = putRequiringSuccess(api, makeCandidateExperiencePreferencesBody(years),
                                         QStringLiteral("Experience was not saved."));
    auto written = co_await writeTask;
    // written.ok() already means that the server reported success. If the client is gone, just the
    // cache step is skipped, and the outcome is still returned rather than a stale error.
    if (self && written.ok())
        self->invalidateCountsCache();
    co_return written;
}

} // namespace PreferenceEndpoints
