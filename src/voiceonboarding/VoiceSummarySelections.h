#pragma once

#include "jobs/JobFunction.h"
#include "voice/VoiceOnboardingAnswers.h"
#include "voice/VoiceSummaryResponse.h"

#include <QSet>
#include <QStringList>

// What the review of a voice call summary starts from, and how an approved review is
// folded into the call's answers.
struct VoiceSummaryDefaultSelections
{
    QSet<JobFunction> jobFunctions;
    QString locationSlug;
    QStringList dreamCompanies;

    // The raw values of the role families, sorted.
    QStringList jobFunctionSlugs() const;
    bool operator==(const VoiceSummaryDefaultSelections &) const = default;

    // Role families matched exactly (unknown values dropped), the location as sent, and
    // the summary's companies with case-only duplicates dropped.
    static VoiceSummaryDefaultSelections of(const VoiceSummaryResponse &response);
    // Trimmed, blanks dropped, the first of each case-insensitive duplicate kept.
    static QStringList normalizedDreamCompanies(const std::optional<QStringList> &names);
    // "US", "Non-US", "All", or the region set's summary.
    static QString locationDisplayName(const QString &location);
    // "All roles" for none; otherwise display names, sorted, joined with ", ".
    static QString functionsDisplay(const QSet<JobFunction> &functions);
    static QStringList slugs(const QSet<JobFunction> &functions);

    // The review's choices laid over the call's answers; `selectedDreamCompanies` replaces
    // the stored companies when given, even when empty.
    static void applyApprovedSummary(VoiceOnboardingAnswers &answers, const VoiceSummaryResponse &response,
                                     const QStringList &selectedJobFunctions, const QString &locationSlug,
                                     const std::optional<QStringList> &selectedDreamCompanies);
};
