/*
 * Converts between the job enums and the plain strings and maps that QML can hold. The option
 * getters walk the case tables and build a new list on each call, so the object keeps no state of
 * its own. The selection methods go the other way: they parse strings from a menu, apply the
 * shared toggle or summary rule, and return strings again. Text that names no known case raises no
 * error; depending on the method it is skipped, gives an empty text or leaves the selection as it
 * was.
 */
#include "preferences/FilterVocabulary.h"

#include "preferences/BrowseFunctionToggle.h"
#include "jobs/ExperienceRange.h"
#include "jobs/InternshipLevel.h"
#include "jobs/JobModality.h"
#include "jobs/JobWorkArrangement.h"
#include "jobs/LocationRegion.h"
#include "jobs/SponsorshipFilterMode.h"

#include <QVariantMap>

namespace {

// Order and repeats of the input survive, but unknown strings are skipped, so the result can be
// shorter: three strings with one unknown give two functions.
QList<JobFunction> functionsOf(const QStringList &raws)
{
    QList<JobFunction> out;
    for (const QString &raw : raws) {
        if (const auto function = JobFunctions::fromRawValue(raw))
            out.append(*function);
    }
    return out;
}

// [{value, title}] of every case, by server string and display name.
template<typename T, typename RawValue, typename DisplayName>
QVariantList vocabularyOptions(const QList<T> &cases, RawValue rawValue, DisplayName displayName)
{
    // The two callables are deduced from bare function names, so rawValue and displayName must not
    // be overloaded in the namespaces passed here, or the calls no longer compile.
    QVariantList out;
    for (const T &value : cases)
        out.append(QVariantMap{{QStringLiteral("value"), rawValue(value)}, {QStringLiteral("title"), displayName(value)}});
    return out;
}

// The keys differ from those of vocabularyOptions: a delegate that reads "value" or "title" finds
// nothing in these maps.
QVariantList stateOptions(const QList<LocationStateOption> &options)
{
    QVariantList out;
    for (const LocationStateOption &option : options)
        out.append(QVariantMap{{QStringLiteral("abbr"), option.abbr}, {QStringLiteral("name"), option.name}});
    return out;
}

} // namespace

FilterVocabulary::FilterVocabulary(QObject *parent) : QObject(parent) {}

QVariantList FilterVocabulary::regions() const
{
    return vocabularyOptions(LocationRegions::allCases(), LocationRegions::rawValue, LocationRegions::displayName);
}

QVariantList FilterVocabulary::jobModalities() const
{
    return vocabularyOptions(JobModalities::allCases(), JobModalities::rawValue, JobModalities::displayName);
}

QVariantList FilterVocabulary::workArrangements() const
{
    return vocabularyOptions(JobWorkArrangements::allCases(), JobWorkArrangements::rawValue,
                             JobWorkArrangements::displayName);
}

QVariantList FilterVocabulary::internshipLevels() const
{
    return vocabularyOptions(InternshipLevels::allCases(), InternshipLevels::rawValue, InternshipLevels::displayName);
}

QVariantList FilterVocabulary::experienceRanges() const
{
    return vocabularyOptions(ExperienceRanges::allCases(), ExperienceRanges::rawValue, ExperienceRanges::displayName);
}

QVariantList FilterVocabulary::sponsorshipModes() const
{
    return vocabularyOptions(SponsorshipFilterModes::allCases(), SponsorshipFilterModes::rawValue,
                             SponsorshipFilterModes::displayName);
}

QVariantList FilterVocabulary::usStates() const { return stateOptions(LocationRegions::usStates()); }

QVariantList FilterVocabulary::canadaProvinces() const { return stateOptions(LocationRegions::canadaProvinces()); }

QVariantList FilterVocabulary::jobFunctions() const
{
    // The shared template writes only two keys, so the extra colour needs a loop of its own. The
    // "value" here is the string that the toggle methods below parse back.
    QVariantList out;
    for (JobFunction function : JobFunctions::allCases()) {
        out.append(QVariantMap{{QStringLiteral("value"), JobFunctions::rawValue(function)},
                               {QStringLiteral("title"), JobFunctions::displayName(function)},
                               {QStringLiteral("color"), JobFunctions::color(function)}});
    }
    return out;
}

QString FilterVocabulary::regionSummary(const QStringList &regions) const
{
    // Collecting into a set makes repeats count once and drops the order of the input: two equal
    // names and one unknown name leave a single region. An empty or wholly unknown list passes an
    // empty set on to the summary.
    LocationRegionSet set;
    for (const QString &raw : regions) {
        if (const auto region = LocationRegions::fromRawValue(raw))
            set.insert(*region);
    }
    return LocationRegions::browseDisplaySummary(set);
}

QString FilterVocabulary::functionDisplayName(const QString &function) const
{
    const auto value = JobFunctions::fromRawValue(function);
    return value ? JobFunctions::displayName(*value) : QString();
}

QStringList FilterVocabulary::nextFunctions(const QStringList &current, const QString &clicked,
                                            const QStringList &catalogue) const
{
    // The strings go through as they are, without the parsing that nextFunctionSet does first.
    return BrowseFunctionToggle::next(current, clicked, catalogue);
}

QStringList FilterVocabulary::nextFunctionSet(const QStringList &current, const QString &clicked,
                                              const QStringList &catalogue) const
{
    // An unknown click returns before any filtering, so the list comes back exactly as given,
    // including repeats and entries that the catalogue lacks.
    const auto function = JobFunctions::fromRawValue(clicked);
    if (!function)
        return current;
    // Held in a named list because both iterators below must come from the same container; calling
    // functionsOf twice would pair iterators of two different temporaries.
    const QList<JobFunction> selected = functionsOf(current);
    const QSet<JobFunction> next = BrowseFunctionToggle::nextSet(QSet<JobFunction>(selected.cbegin(), selected.cend()),
                                                                 *function, functionsOf(catalogue));
    // A QSet has no dependable order, so the result is built by walking the case table. Equal
    // selections therefore give equal lists, whatever the order of the clicks.
    QStringList out;
    for (JobFunction f : JobFunctions::allCases()) {
        if (next.contains(f))
            out.append(JobFunctions::rawValue(f));
    }
    return out;
}
