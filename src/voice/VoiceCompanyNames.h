#pragma once

#include "voice/VoiceCloseoutCheck.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct VoiceSummaryResponse;

// The companies a user names as dream employers during a voice onboarding call: read from
// the conversation itself, cleaned of filler, corrected where speech recognition mangles a
// well-known name, de-duplicated, and merged with the call summary's names for review.
// Every member is pure: it reads only its arguments and fixed tables.
class VoiceCompanyNames
{
public:
    using TranscriptEntry = VoiceCloseoutCheck::Line;

    // The names gathered over a whole call, retractions applied, in order of first mention.
    static QStringList dreamCompanyNames(const QList<TranscriptEntry> &fromTranscript);
    // The names in one spoken list ("Stripe, PayPal and Acme").
    static QStringList companyNamesFromListText(const QString &text);
    // The names a user utterance offers after a marker such as "dream companies are".
    static QStringList companyNamesFromUserCompanyStatement(const QString &utterance);
    // The well-known names a user utterance takes back ("remove PayPal").
    static QStringList companyNamesRetracted(const QString &utterance);
    // One list piece as a company name, or none when it is filler or not a name.
    static std::optional<QString> cleanedTranscriptCompanyName(const QString &piece);
    // The well-known names mentioned anywhere in the text, in table order, repeats included.
    static QStringList knownCompanyNamesMentioned(const QString &text);
    // The agent asked for company names.
    static bool isCompanyPrompt(const QString &text);
    // The text talks about favourite, dream, target or specific companies.
    static bool containsCompanyContext(const QString &text);
    // Lower-cased, scheme and "www." dropped, folded, letters and digits only.
    static QString voiceCompanySpeechCorrectionKey(const QString &text);
    // The text to search for a spoken or typed company name.
    static QString correctedVoiceCompanySearchQuery(const QString &name);
    // Trimmed, blanks dropped, the first of each case- and accent-insensitive duplicate kept.
    static QStringList normalizedDreamCompanyNames(const QStringList &names);
    // The summary's names first, then those captured from the call.
    static QStringList summaryReviewDreamCompanies(const VoiceSummaryResponse &response,
                                                   const QStringList &capturedDreamCompanyNames);

    // Case- and accent-insensitive identity of a name: trimmed, decomposed, marks dropped,
    // case-folded.
    static QString comparisonKey(const QString &name);
};
