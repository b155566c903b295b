/*
 * Turns a call summary into the review's starting choices and lays the reviewed choices back over
 * the call's answers. `of` reads the response into a set of role families, a location and cleaned
 * company names, the display helpers render such values as text, and `applyApprovedSummary` writes
 * the final choices into the caller's answers. Nothing is kept between calls: all data passes
 * through arguments and return values.
 */
#include "voiceonboarding/VoiceSummarySelections.h"

#include "core/DistinctNames.h"

#include "jobs/LocationRegion.h"
#include "voiceonboarding/VoiceFieldFill.h"

QStringList VoiceSummaryDefaultSelections::slugs(const QSet<JobFunction> &functions)
{
    QStringList raw;
    for (JobFunction function : functions)
        raw.append(JobFunctions::rawValue(function));
    // QSet has no defined iteration order, so this sort is what makes equal sets give equal lists.
    raw.sort();
    return raw;
}

QStringList VoiceSummaryDefaultSelections::jobFunctionSlugs() const
{
    return slugs(jobFunctions);
}

VoiceSummaryDefaultSelections VoiceSummaryDefaultSelections::of(const VoiceSummaryResponse &response)
{
    VoiceSummaryDefaultSelections selections;
    for (const QString &raw : response.filters.jobFunction) {
        // A response with only unknown values leaves the set empty, which `functionsDisplay` shows
        // as "All roles".
        if (const auto function = JobFunctions::fromRawValue(raw))
            selections.jobFunctions.insert(*function);
    }
    selections.locationSlug = response.filters.location;
    selections.dreamCompanies = normalizedDreamCompanies(response.dreamCompanies);
    return selections;
}

QStringList VoiceSummaryDefaultSelections::normalizedDreamCompanies(const std::optional<QStringList> &names)
{
    return DistinctNames::caseInsensitive(names.value_or(QStringList{}));
}

QString VoiceSummaryDefaultSelections::locationDisplayName(const QString &location)
{
    const QString value = LocationRegions::normalizedAPIValue(location);
    if (value == u"us")
        return QStringLiteral("US");
    if (value == u"non_us")
        return QStringLiteral("Non-US");
    if (value == u"all")
        return QStringLiteral("All");
    return LocationRegions::browseDisplaySummary(LocationRegions::browseDefaults(QStringView(value)));
}

QString VoiceSummaryDefaultSelections::functionsDisplay(const QSet<JobFunction> &functions)
{
    if (functions.isEmpty())
        return QStringLiteral("All roles");
    QStringList names;
    for (JobFunction function : functions)
        names.append(JobFunctions::displayName(function));
    // Sorted by the names the user reads, so the order can differ from that of `slugs`.
    names.sort();
    return names.join(QStringLiteral(", "));
}

void VoiceSummaryDefaultSelections::applyApprovedSummary(VoiceOnboardingAnswers &answers,
                                                         const VoiceSummaryResponse &response,
                                                         const QStringList &selectedJobFunctions,
                                                         const QString &locationSlug,
                                                         const std::optional<QStringList> &selectedDreamCompanies)
{
    QStringList functions = selectedJobFunctions;
    functions.sort();
    answers.wantedJobFunctions = functions;
    answers.locationFilter = locationSlug;
    answers.needsSponsorship = response.sponsorshipNeeded;
    const QString narrative = response.narrative.trimmed();
    // A narrative of nothing but whitespace clears the stored one instead of leaving an empty
    // string.
    answers.candidateNarrative = narrative.isEmpty() ? std::nullopt : std::optional<QString>(narrative);
    if (selectedDreamCompanies)
        VoiceFieldFill::setDreamCompanies(answers, *selectedDreamCompanies);
}
