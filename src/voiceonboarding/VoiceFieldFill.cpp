/*
 * Merges the agent's loosely typed arguments into the voice answers and tells whether a call
 * captured anything. apply handles each field in turn, and a missing or unfit value leaves the
 * earlier answer in place. Dream companies take a separate path: dreamCompanyNames extracts them,
 * and setDreamCompanies and dreamCompanies write and read them in the answers' extras. Order
 * matters within apply, where pay depends on the open flag and internship levels on the modality.
 */
#include "voiceonboarding/VoiceFieldFill.h"

#include "jobs/JobModality.h"
#include "voice/VoiceCompanyNames.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace VoiceFieldFill {

namespace {

// Text of spaces alone passes and is kept as it came; trimmedText is the stricter reader.
std::optional<QString> nonEmptyText(const QJsonValue &value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

std::optional<QString> trimmedText(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QString trimmed = value.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// An array of strings only; anything else does not qualify.
std::optional<QStringList> textList(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &element : value.toArray()) {
        if (!element.isString())
            return std::nullopt;
        list.append(element.toString());
    }
    return list;
}

bool hasNonEmpty(const std::optional<QString> &text)
{
    return text && !text->trimmed().isEmpty();
}

bool hasNonEmpty(const std::optional<QStringList> &list)
{
    if (!list)
        return false;
    return std::any_of(list->cbegin(), list->cend(), [](const QString &s) { return !s.trimmed().isEmpty(); });
}

bool isKnownModality(const std::optional<QString> &raw)
{
    return raw && JobModalities::fromRawValue(*raw).has_value();
}

void applyCompensation(VoiceOnboardingAnswers &answers, const QJsonObject &arguments)
{
    const QJsonValue openValue = arguments.value(u"comp_open");
    // Three cases: yes, no and not given. A value that is not a JSON boolean, such as the text
    // "true", counts as not given.
    const std::optional<bool> open = openValue.isBool() ? std::optional<bool>(openValue.toBool()) : std::nullopt;
    const auto floor = intFrom(arguments.value(u"comp_floor"));
    const auto target = intFrom(arguments.value(u"comp_target"));

    // Being open on pay wipes amounts, basis and currency from earlier calls, so the answers never
    // hold both.
    if (open == true) {
        answers.compOpen = true;
        answers.compFloorUsd.reset();
        answers.compTargetUsd.reset();
        answers.compBasis.reset();
        answers.compCurrency.reset();
    } else {
        // An amount without the flag also means not open, which lets a later call undo an earlier
        // yes. With neither, the earlier flag stands; if that was yes, a currency sent alone is
        // dropped by the return below.
        if (open == false || floor || target)
            answers.compOpen = false;
    }
    // Amounts given while the user is open on pay are dropped.
    if (answers.compOpen == true)
        return;
    if (floor) {
        answers.compFloorUsd = *floor;
        // The basis is only a default; one already set is kept.
        if (!answers.compBasis)
            answers.compBasis = QStringLiteral("total");
    }
    if (target) {
        // The target is never stored below the floor, which is read first so that one from the
        // same call counts: floor 150000 with target 120000 stores 150000 for both.
        answers.compTargetUsd = answers.compFloorUsd ? std::max(*target, *answers.compFloorUsd) : *target;
        if (!answers.compBasis)
            answers.compBasis = QStringLiteral("total");
    }
    // Three capital letters are required, so "usd" is ignored and the earlier currency stays.
    static const QRegularExpression currencyCode(QStringLiteral("^[A-Z]{3}$"));
    const QJsonValue currency = arguments.value(u"comp_currency");
    if (currency.isString() && currencyCode.match(currency.toString()).hasMatch())
        answers.compCurrency = currency.toString();
}

void applyInternshipLevels(VoiceOnboardingAnswers &answers, const QJsonObject &arguments, const QString &savedModality)
{
    const auto levels = textList(arguments.value(u"internship_levels"));
    if (!levels)
        return;
    // The answers' own modality decides when it is a known one, else the saved preference.
    const QString deciding = isKnownModality(answers.jobModality) ? *answers.jobModality : savedModality;
    const auto modality = JobModalities::fromRawValue(deciding);
    if (modality && JobModalities::includesInternships(*modality)) {
        // Sorted so that the order in which the levels were named makes no difference to the
        // stored list.
        QStringList sorted = *levels;
        std::sort(sorted.begin(), sorted.end());
        answers.internshipLevels = sorted;
    } else {
        // Levels were named but the modality has no internships, or is unknown: an empty list
        // replaces any earlier levels.
        answers.internshipLevels = QStringList{};
    }
}

// Gathers the names under all three keys, not just the first one found.
void rememberIn(QStringList &names, const QJsonObject &object)
{
    for (const char16_t *key : {u"dream_companies", u"favorite_companies", u"target_companies"})
        names.append(stringList(object.value(QStringView(key))));
}

} // namespace

std::optional<qint64> intFrom(const QJsonValue &value)
{
    if (value.isDouble()) {
        // Cut toward zero: 12.9 gives 12 and -12.9 gives -12.
        const double number = std::trunc(value.toDouble());
        // Outside the range a 64-bit integer holds: read as nothing rather than wrapped.
        if (!std::isfinite(number) || number < -9.2e18 || number > 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    if (value.isString()) {
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
        const QString text = value.toString();
        // Only plain digits with an optional sign pass, so "120,000" and "85k" give nothing.
        if (!digits.match(text).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qint64 parsed = text.toLongLong(&ok);
        // Digits too many for 64 bits fall through to no value.
        if (ok)
            return parsed;
    }
    return std::nullopt;
}

// An array must hold strings only, or the result is empty. Text is split at commas, semicolons and
// line breaks without trimming: "Foo, Bar;Baz" gives "Foo", " Bar" and "Baz".
QStringList stringList(const QJsonValue &value)
{
    if (const auto list = textList(value))
        return *list;
    if (value.isString()) {
        static const QRegularExpression separators(QStringLiteral("[,;\\n]"));
        return value.toString().split(separators, Qt::SkipEmptyParts);
    }
    return {};
}

void apply(VoiceOnboardingAnswers &answers, const QJsonObject &arguments, const QString &savedModality)
{
    // An empty list of roles does not erase earlier ones, whereas an empty list of dealbreakers
    // further down does replace them.
    if (const auto roles = textList(arguments.value(u"roles")); roles && !roles->isEmpty())
        answers.wantedJobFunctions = *roles;
    if (const auto location = nonEmptyText(arguments.value(u"location")))
        answers.locationFilter = location;
    if (const QJsonValue sponsorship = arguments.value(u"sponsorship"); sponsorship.isBool())
        answers.needsSponsorship = sponsorship.toBool();
    if (const auto remote = nonEmptyText(arguments.value(u"remote")))
        answers.remotePref = remote;
    applyCompensation(answers, arguments);
    if (const auto timeline = nonEmptyText(arguments.value(u"timeline")))
        answers.timeline = timeline;
    if (const auto dealbreakers = textList(arguments.value(u"dealbreakers")))
        answers.dealbreakers = dealbreakers;
    if (const auto summary = trimmedText(arguments.value(u"experience_summary")))
        answers.experienceSummary = summary;
    if (const auto outcome = trimmedText(arguments.value(u"search_outcome")))
        answers.searchOutcome = outcome;
    if (const QJsonValue modality = arguments.value(u"modality");
        modality.isString() && JobModalities::fromRawValue(modality.toString()))
        answers.jobModality = modality.toString();
    // Must follow the modality above, so that a modality and levels arriving in one call are
    // judged together.
    applyInternshipLevels(answers, arguments, savedModality);
}

QStringList dreamCompanyNames(const QJsonObject &arguments)
{
    QStringList names;
    rememberIn(names, arguments);
    // Names may also sit one level down; they are added to the top-level ones, not used in their
    // place.
    if (const QJsonValue nested = arguments.value(u"company_preferences"); nested.isObject())
        rememberIn(names, nested.toObject());
    return VoiceCompanyNames::normalizedDreamCompanyNames(names);
}

QStringList dreamCompanies(const VoiceOnboardingAnswers &answers)
{
    if (!answers.voicePrefsNormalized)
        return {};
    const QJsonValue value = answers.voicePrefsNormalized->value(u"dream_companies");
    QStringList names;
    // Text is taken whole as one name here, not split at separators as stringList does.
    if (value.isString()) {
        names.append(value.toString());
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray()) {
            if (element.isString())
                names.append(element.toString());
        }
    }
    return VoiceCompanyNames::normalizedDreamCompanyNames(names);
}

void setDreamCompanies(VoiceOnboardingAnswers &answers, const QStringList &names)
{
    // Works on a copy of the extras and puts it back, so other keys survive while the previous
    // dream companies are replaced, even by an empty list.
    QJsonObject normalized = answers.voicePrefsNormalized.value_or(QJsonObject{});
    normalized.insert(QStringLiteral("dream_companies"), QJsonArray::fromStringList(names));
    answers.voicePrefsNormalized = normalized;
}

bool hasCapturedVoiceAnswers(const VoiceOnboardingAnswers &a, const QStringList &capturedDreamCompanyNames)
{
    // One transcript line with more than blanks is enough, so a call in which no field was filled
    // still counts as captured.
    const bool transcriptSaid = a.transcript && std::any_of(a.transcript->cbegin(), a.transcript->cend(), [](const auto &line) {
        return !line.value(QStringLiteral("text")).trimmed().isEmpty();
    });
    // Blank texts and lists of blanks do not count, but the extras count as soon as they hold a
    // key, whatever its value.
    return hasNonEmpty(a.wantedJobFunctions) || hasNonEmpty(a.locationFilter) || a.needsSponsorship
        || hasNonEmpty(a.remotePref) || a.compFloorUsd || a.compTargetUsd || hasNonEmpty(a.compBasis)
        || hasNonEmpty(a.compCurrency) || a.compOpen || hasNonEmpty(a.companyStagePref)
        || hasNonEmpty(a.companySizePref) || a.missionWeight || a.intensityTolerance || hasNonEmpty(a.timeline)
        || hasNonEmpty(a.whyLooking) || hasNonEmpty(a.dealbreakers) || hasNonEmpty(a.jobModality)
        || hasNonEmpty(a.internshipLevels) || hasNonEmpty(a.experienceSummary) || hasNonEmpty(a.searchOutcome)
        || hasNonEmpty(a.candidateNarrative) || hasNonEmpty(std::optional<QStringList>(capturedDreamCompanyNames))
        || (a.voicePrefsNormalized && !a.voicePrefsNormalized->isEmpty()) || transcriptSaid;
}

} // namespace VoiceFieldFill
