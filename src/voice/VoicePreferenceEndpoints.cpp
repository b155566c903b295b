/*
 * Turns the captured onboarding answers into one JSON body and sends it as a PUT to the
 * preferences. saveVoicePreferences builds the body through makeVoicePreferencesBody before it
 * waits for anything, then checks the transport result, then the reply's own success, and only
 * then drops the cached counts. Whether an empty answer is sent or left out is settled field by
 * field in the body builder, so a change there alters what the server is told.
 */
#include "voice/VoicePreferenceEndpoints.h"

#include "core/ClientPlatform.h"
#include "jobs/JobModality.h"
#include "net/BasicResponse.h"
#include "preferences/PreferenceEndpoints.h"

#include <QJsonArray>
#include <QPointer>

namespace VoicePreferenceEndpoints {

namespace {

QJsonArray array(const QList<QString> &values) { return QJsonArray::fromStringList(values); }

// The levels sent with a captured modality: the captured levels when the modality is one we
// know and it takes internships, else none.
QJsonArray internshipLevelsFor(const QString &modalityText, const std::optional<QList<QString>> &levels)
{
    // A modality text that is not recognised gives an empty array, the same as a known one without
    // internships, even when levels were captured.
    const auto modality = JobModalities::fromRawValue(modalityText);
    if (!modality || !JobModalities::includesInternships(*modality))
        return {};
    return array(levels.value_or(QList<QString>()));
}

// Keeps the order of the lines and copies their keys unchecked; an empty transcript becomes an
// empty array.
QJsonArray transcriptArray(const QList<QMap<QString, QString>> &lines)
{
    QJsonArray out;
    for (const auto &line : lines) {
        QJsonObject entry;
        for (auto it = line.begin(); it != line.end(); ++it)
            entry.insert(it.key(), it.value());
        out.append(entry);
    }
    return out;
}

QJsonObject provenanceObject(const QMap<QString, QJsonObject> &provenance)
{
    QJsonObject out;
    for (auto it = provenance.begin(); it != provenance.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

} // namespace

QJsonObject makeVoicePreferencesBody(const VoiceOnboardingAnswers &a, bool completed,
                                     const std::optional<QString> &clientVersionOverride)
{
    QJsonObject body{{QStringLiteral("onboardingSource"), QStringLiteral("voice")}};
    const auto put = [&body](const char *key, const QJsonValue &value) { body.insert(QLatin1String(key), value); };
    if (completed)
        put("voiceOnboardingCompleted", true);
    // A completed save carries this key even when the question was never answered, then as an
    // empty array; an unfinished one leaves it out.
    if (a.wantedJobFunctions || completed)
        put("wantedJobFunctions", array(a.wantedJobFunctions.value_or(QList<QString>())));
    // An empty location is left out like a missing one, whereas an empty remotePref below is sent
    // as it is.
    if (a.locationFilter && !a.locationFilter->isEmpty())
        put("locationFilter", *a.locationFilter);
    if (a.needsSponsorship)
        put("needsSponsorship", *a.needsSponsorship);
    if (a.remotePref)
        put("remotePref", *a.remotePref);
    // An open compensation answer stands alone: any figures given before it are void.
    if (a.compOpen == true) {
        put("compOpen", true);
    } else {
        // Reached both when compOpen is missing and when it is false, and the false itself is not
        // written. Each figure stands by itself: a floor of 90000 without a currency sends just
        // the floor.
        if (a.compFloorUsd)
            put("compFloorUsd", *a.compFloorUsd);
        if (a.compTargetUsd)
            put("compTargetUsd", *a.compTargetUsd);
        if (a.compBasis)
            put("compBasis", *a.compBasis);
        if (a.compCurrency)
            put("compCurrency", *a.compCurrency);
    }
    if (a.companyStagePref && !a.companyStagePref->isEmpty())
        put("companyStagePref", array(*a.companyStagePref));
    if (a.companySizePref && !a.companySizePref->isEmpty())
        put("companySizePref", array(*a.companySizePref));
    if (a.missionWeight)
        put("missionWeight", *a.missionWeight);
    if (a.intensityTolerance)
        put("intensityTolerance", *a.intensityTolerance);
    if (a.timeline)
        put("timeline", *a.timeline);
    if (a.whyLooking && !a.whyLooking->isEmpty())
        put("whyLooking", array(*a.whyLooking));
    // Unlike whyLooking above, an empty list is sent here, so having no dealbreakers is told apart
    // from not having answered.
    if (a.dealbreakers)
        put("dealbreakers", array(*a.dealbreakers));
    if (a.jobModality) {
        // With a modality the levels key always goes along, empty if need be. Without one,
        // captured levels are sent unfiltered.
        put("jobModality", *a.jobModality);
        put("internshipLevels", internshipLevelsFor(*a.jobModality, a.internshipLevels));
    } else if (a.internshipLevels) {
        put("internshipLevels", array(*a.internshipLevels));
    }
    if (a.candidateNarrative && !a.candidateNarrative->isEmpty())
        put("candidateNarrative", *a.candidateNarrative);
    if (const auto normalized = a.mergedVoicePrefsNormalized())
        put("voicePrefsNormalized", *normalized);
    if (a.voiceFieldProvenance)
        put("voiceFieldProvenance", provenanceObject(*a.voiceFieldProvenance));
    if (a.transcript)
        put("voiceOnboardingTranscript", transcriptArray(*a.transcript));
    // Only a missing override falls back to the client's own version; an empty text that was
    // passed in is used as it is.
    put("voiceOnboardingVersion", clientVersionOverride.value_or(ClientPlatform::voiceClientVersion()));
    return body;
}

QCoro::Task<Outcome<APIError>> saveVoicePreferences(APIClient &api, VoiceOnboardingAnswers answers, bool completed,
                                                    std::optional<QString> clientVersionOverride)
{
    // The client is held by reference only and may be destroyed while the reply is awaited; this
    // pointer then turns null.
    QPointer<APIClient> self(&api);
    APIClient::RequestOptions options;
    options.method = QStringLiteral("PUT");
    options.body = makeVoicePreferencesBody(answers, completed, clientVersionOverride);
    auto requestTask = api.makeRequest<BasicResponse>(QStringLiteral("/api/roleseek/preferences"), std::move(options));
    const auto reply = co_await requestTask;
    // Has to precede the success check, which reads a reply value that a failed request does not
    // have.
    if (!reply.ok())
        co_return reply.error();
    auto accepted = PreferenceEndpoints::requireSuccessfulBasicResponse(
        reply.value(), QStringLiteral("Voice preferences were not saved."));
    // A refused save leaves the cached counts alone. If the client is gone there is no cache to
    // clear, and the outcome is still returned.
    if (self && accepted.ok())
        self->invalidateCountsCache();
    co_return accepted;
}

} // namespace VoicePreferenceEndpoints
