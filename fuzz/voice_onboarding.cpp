// What a voice onboarding call hands over: the agent's "fill_fields" arguments, a spoken
// transcript, the summary and credential replies. The first byte picks the reader; the
// rest is its input. Beyond not crashing: company lists come back trimmed, non-empty and
// free of folded duplicates; amounts never come back with "open" set.
#include "FuzzInput.h"
#include "voice/RealtimeTokenResponse.h"
#include "voice/VoiceCompanyNames.h"
#include "voice/VoiceSummaryResponse.h"
#include "voiceonboarding/VoiceFieldFill.h"
#include "voiceonboarding/VoiceSummarySelections.h"

#include <QCoreApplication>
#include <QSet>

namespace {

void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

void checkNames(const QStringList &names)
{
    QSet<QString> keys;
    for (const QString &name : names) {
        FuzzInput::check(!name.isEmpty() && name == name.trimmed());
        const QString key = VoiceCompanyNames::comparisonKey(name);
        FuzzInput::check(!keys.contains(key));
        keys.insert(key);
    }
}

void fill(const QByteArray &input)
{
    VoiceOnboardingAnswers answers;
    // Several calls in a row, one JSON object a line, as the agent sends them.
    for (const QByteArray &line : input.split('\n')) {
        const auto arguments = FuzzInput::object(reinterpret_cast<const uint8_t *>(line.constData()), size_t(line.size()));
        if (!arguments)
            continue;
        checkNames(VoiceFieldFill::dreamCompanyNames(*arguments));
        VoiceFieldFill::apply(answers, *arguments, QStringLiteral("all"));
        if (answers.compOpen == true)
            FuzzInput::check(!answers.compFloorUsd && !answers.compTargetUsd && !answers.compCurrency);
    }
    checkNames(VoiceFieldFill::dreamCompanies(answers));
}

void transcript(const QString &text)
{
    QList<VoiceCompanyNames::TranscriptEntry> entries;
    for (const QString &line : text.split(u'\n')) {
        const bool user = line.startsWith(u'u');
        entries.append({user ? QStringLiteral("user") : QStringLiteral("assistant"), line.mid(1)});
        checkNames(VoiceCompanyNames::companyNamesFromListText(line));
        VoiceCompanyNames::correctedVoiceCompanySearchQuery(line);
    }
    checkNames(VoiceCompanyNames::dreamCompanyNames(entries));
}

void records(const QByteArray &input)
{
    const auto object = FuzzInput::object(reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    if (!object)
        return;
    if (const auto summary = VoiceSummaryResponse::fromJson(*object)) {
        const auto defaults = VoiceSummaryDefaultSelections::of(*summary);
        VoiceSummaryDefaultSelections::locationDisplayName(defaults.locationSlug);
        checkNames(VoiceCompanyNames::summaryReviewDreamCompanies(*summary, defaults.dreamCompanies));
    }
    RealtimeTokenResponse::fromJson(*object);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    qInstallMessageHandler(quietMessages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest = FuzzInput::bytes(data + 1, size - 1);
    switch (data[0] % 3) {
    case 0: fill(rest); break;
    case 1: transcript(QString::fromUtf8(rest)); break;
    default: records(rest); break;
    }
    return 0;
}
