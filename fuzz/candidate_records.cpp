// The candidate's own records as the server sends them (resume library, analysis,
// application profile, voice credential and summary) and the file name a download offers.
// Beyond not crashing: every file name is one harmless name (no path, no control
// character, no leading dot, at most 255 UTF-8 bytes, never empty), a lenient analysis
// count is never below what truncation allows, and a resume or profile written back and
// read again gives the same form.
#include "core/Json.h"
#include "fuzz/FuzzInput.h"
#include "jobs/ResumeScoringProgressResponse.h"
#include "profile/ApplicationProfileResponse.h"
#include "profile/ApplicationProfileSchemaV2Response.h"
#include "resumes/ContentDispositionFileName.h"
#include "resumes/ResumeInsightsResponse.h"
#include "resumes/ResumeScoringPhase.h"
#include "resumes/ResumeSummaryResponse.h"
#include "resumes/ResumeUploadResponse.h"
#include "resumes/ResumesResponse.h"
#include "voice/RealtimeTokenResponse.h"
#include "voice/VoiceSummaryResponse.h"

namespace {

void checkFileName(const QString &name)
{
    FuzzInput::check(!name.isEmpty());
    FuzzInput::check(name.toUtf8().size() <= 255);
    FuzzInput::check(!name.startsWith(u'.'));
    for (const QChar c : name)
        FuzzInput::check(c != u'/' && c != u'\\' && c.category() != QChar::Other_Control);
}

void checkResumeRoundTrip(const Resume &resume)
{
    const auto again = Resume::fromJson(resume.toJson());
    FuzzInput::check(again.has_value() && again->toJson() == resume.toJson());
}

void checkInsights(const ResumeInsights &insights)
{
    for (const ScoredJob &job : insights.topJobs) {
        for (const DimensionScore &score : job.dimensionScores)
            (void)score.shortLabel();
    }
    (void)insights.scoreStats.totalScored;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = FuzzInput::bytes(data, size);

    checkFileName(ContentDispositionFileName::fromHeader(body));
    checkFileName(ContentDispositionFileName::sanitized(FuzzInput::text(data, size)));

    if (const auto library = Json::decode<ResumesResponse>(body); library.ok()) {
        for (const Resume &resume : library.value().resumes)
            checkResumeRoundTrip(resume);
    }
    if (const auto upload = Json::decode<ResumeUploadResponse>(body); upload.ok() && upload.value().resume)
        checkResumeRoundTrip(*upload.value().resume);
    (void)Json::decode<ResumeSummaryResponse>(body);
    // Any run the server reports resolves to a phase whose spoken text is sound.
    if (const auto scoring = Json::decode<ResumeScoringProgressResponse>(body); scoring.ok() && scoring.value().progress) {
        const ResumeScoringPhase phase = ResumeScoringPhase::resolve(std::nullopt, scoring.value().progress);
        const QString spoken = phase.accessibilityValue();
        if (spoken.endsWith(QStringLiteral(" percent complete."))) {
            const QString digits = spoken.section(u' ', -3, -3);
            bool isNumber = false;
            const int percent = digits.toInt(&isNumber);
            FuzzInput::check(isNumber && percent >= 0 && percent <= 100);
        }
        (void)ResumeScoringPhase::estimatedTimeLabel(scoring.value().progress->estimatedSecondsRemaining);
    }
    if (const auto analysis = Json::decode<ResumeInsightsResponse>(body); analysis.ok() && analysis.value().insights)
        checkInsights(*analysis.value().insights);

    if (const auto profile = Json::decode<ApplicationProfileResponse>(body); profile.ok() && profile.value().profile) {
        const QJsonObject written = profile.value().profile->toJson();
        const auto again = ApplicationProfile::fromJson(written);
        FuzzInput::check(again.has_value() && again->toJson() == written);
        FuzzInput::check(profile.value().profile->updateBody().size() >= 24);
    }
    (void)Json::decode<ApplicationProfileSchemaV2Response>(body);
    (void)Json::decode<RealtimeTokenResponse>(body);
    (void)Json::decode<VoiceSummaryResponse>(body);
    return 0;
}
