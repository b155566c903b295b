// The candidate's own records as the server sends them (resume library, analysis,
// application profile, the synced profile's schema, answers and save reply, voice
// credential and summary) and the file name a download offers. Beyond not crashing: every
// file name is one harmless name (no path, no control character, no leading dot, at most
// 255 UTF-8 bytes, never empty), a lenient analysis count is never below what truncation
// allows, and a resume or profile written back and read again gives the same form. An
// answer value equals itself read back from its request form, an integral one shows as the
// digits of its integer, and the rules and editors take any text the user might type. A
// multiple choice toggled keeps offered options only, and a save of the profile as read
// sends every education row as its six columns, never its id.
#include "core/Json.h"
#include "fuzz/FuzzInput.h"
#include "jobs/ResumeScoringProgressResponse.h"
#include "profile/ApplicationProfileResponse.h"
#include "profile/ApplicationProfileChangeV2.h"
#include "profile/ApplicationProfileFieldRow.h"
#include "profile/ApplicationProfileFieldRules.h"
#include "profile/ApplicationProfileSchemaV2Response.h"
#include "profile/ApplicationProfileUpdateV2Response.h"
#include "profile/ApplicationProfileV2Response.h"
#include "profile/ApplicationProfileValueInput.h"
#include "profile/ApplyJSONValue.h"
#include "profile/ProfileEndpoints.h"
#include "resumes/ContentDispositionFileName.h"
#include "resumes/ResumeInsightsResponse.h"
#include "resumes/ResumeScoringPhase.h"
#include "resumes/ResumeSummaryResponse.h"
#include "resumes/ResumeUploadResponse.h"
#include "resumes/ResumesResponse.h"
#include "voice/RealtimeTokenResponse.h"
#include "voice/VoiceSummaryResponse.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace {

void checkAnswerValue(const ApplyJSONValue &value)
{
    const auto again = ApplyJSONValue::fromJson(value.foundationValue());
    FuzzInput::check(again.has_value() && *again == value);
    const QString shown = value.displayString();
    if (const double *number = value.numberValue(); number && std::trunc(*number) == *number
                                                     && *number >= -9223372036854775808.0
                                                     && *number < 9223372036854775808.0) {
        bool isInteger = false;
        FuzzInput::check(shown.toLongLong(&isInteger) == qint64(*number) && isInteger);
    }
}

// A toggle of a multiple choice leaves a list of offered option values only, holding the
// toggled one exactly when it was turned on.
void checkOptionToggles(const std::optional<ApplyJSONValue> &value, const ApplicationProfileFieldDefinitionV2 &field)
{
    const QList<ApplicationProfileOptionV2> options = field.options.value_or(QList<ApplicationProfileOptionV2>());
    (void)applicationProfileMultiselectIsValid(value, field.options);
    for (const ApplicationProfileOptionV2 &option : options) {
        for (const bool on : {true, false}) {
            const ApplyJSONValue toggled = ApplicationProfileValueInput::toggled(value, options, option.value, on);
            FuzzInput::check(toggled.arrayValue() != nullptr);
            int copies = 0;
            for (const ApplyJSONValue &element : *toggled.arrayValue()) {
                const QString *text = element.stringValue();
                FuzzInput::check(text && std::any_of(options.cbegin(), options.cend(),
                                                     [&](const ApplicationProfileOptionV2 &o) { return o.value == *text; }));
                copies += *text == option.value ? 1 : 0;
            }
            FuzzInput::check(on ? copies >= 1 : copies == 0);
        }
    }
}

// The request a save of the profile as read would make: its fixed keys, and every
// education row as the six columns without its id.
void checkSaveBody(const ApplicationProfileV2 &profile)
{
    ProfileEndpoints::ProfileUpdateV2 update;
    update.expectedRevision = profile.revision;
    update.education = profile.education;
    for (auto it = profile.fields.cbegin(); it != profile.fields.cend(); ++it)
        update.changes.append(ApplicationProfileChangeV2{it.key(), it->state, it->value, it->scope, it->scopeValue});
    const QJsonObject body = ProfileEndpoints::makeApplicationProfileV2Body(update);
    FuzzInput::check(body.value(QStringLiteral("changes")).toArray().size() == update.changes.size());
    FuzzInput::check(body.value(QStringLiteral("expectedRevision")).toInteger() == profile.revision);
    for (const QJsonValue &row : body.value(QStringLiteral("education")).toArray()) {
        const QJsonObject columns = row.toObject();
        FuzzInput::check(columns.size() == 6 && !columns.contains(QStringLiteral("id"))
                         && columns.value(QStringLiteral("school")).isString());
    }
}

// The synced profile's answers and a schema read from the same bytes, as the form meets
// them: every answer makes a row and a change, and its own field's message.
void checkSyncedProfile(const ApplicationProfileV2 &profile, const std::optional<ApplicationProfileSchemaV2Response> &schema)
{
    const auto again = ApplicationProfileV2::fromJson(profile.toJson());
    FuzzInput::check(again.has_value() && *again == profile);
    checkSaveBody(profile);
    for (auto it = profile.fields.cbegin(); it != profile.fields.cend(); ++it) {
        if (it->value)
            checkAnswerValue(*it->value);
        const ApplicationProfileChangeV2 change{it.key(), it->state, it->value, it->scope, it->scopeValue};
        const QJsonObject body = change.foundationValue();
        FuzzInput::check(body.value(QStringLiteral("key")).toString() == it.key());
        FuzzInput::check(body.contains(QStringLiteral("value")) == (it->state == u"answered"));
        if (!schema)
            continue;
        for (const ApplicationProfileFieldDefinitionV2 &field : schema->fields) {
            (void)applicationProfileValidationError(*it, field);
            (void)ApplicationProfileFieldRow::make(field, *it, field.category, true);
            checkOptionToggles(it->value, field);
        }
    }
}

void checkTypedText(const QString &text)
{
    (void)applicationProfileDateIsValid(text);
    for (const QString &type : {QStringLiteral("number"), QStringLiteral("date"), QStringLiteral("boolean"),
                                QStringLiteral("multiselect"), QStringLiteral("text")}) {
        (void)applicationProfileEducationValueIsValid(text, type);
        if (const auto value = ApplicationProfileValueInput::fromText(type, text))
            (void)value->displayString();
    }
}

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
    const auto schema = Json::decode<ApplicationProfileSchemaV2Response>(body);
    const auto schemaRead = schema.ok() ? std::optional(schema.value()) : std::nullopt;
    if (schemaRead) {
        for (const ApplicationProfileFieldDefinitionV2 &field : schemaRead->fields) {
            const QStringList states = applicationProfileAllowedStates(field.allowedUnansweredStates);
            FuzzInput::check(states.size() >= 2 && states.size() <= 4 && states.first() == u"unknown");
        }
    }
    if (const auto synced = Json::decode<ApplicationProfileV2Response>(body); synced.ok())
        checkSyncedProfile(synced.value().profile, schemaRead);
    (void)Json::decode<ApplicationProfileUpdateV2Response>(body);
    // The bytes as one answer value, and as text typed into the form.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]");
    if (wrapped.isArray() && wrapped.array().size() == 1) {
        if (const auto value = ApplyJSONValue::fromJson(wrapped.array().first()))
            checkAnswerValue(*value);
    }
    checkTypedText(FuzzInput::text(data, size));
    (void)Json::decode<RealtimeTokenResponse>(body);
    (void)Json::decode<VoiceSummaryResponse>(body);
    return 0;
}
