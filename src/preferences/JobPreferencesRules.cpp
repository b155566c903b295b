// The pure operations over preferences and role lists: canonical role lists and the
// legacy role flags, state and province request values, the three-way rebase and the
// onboarding summaries.
#include "jobs/InternshipLevel.h"
#include "jobs/JobFunction.h"
#include "preferences/JobPreferences.h"

#include <algorithm>

namespace {

// QSet has no fixed iteration order, so the sort is what gives the same list for the same values
// on every run.
QStringList sortedUnique(const QSet<QString> &values)
{
    QStringList out = values.values();
    std::sort(out.begin(), out.end());
    return out;
}

QStringList allFunctionKeys()
{
    QStringList keys;
    for (JobFunction function : JobFunctions::allCases())
        keys.append(JobFunctions::rawValue(function));
    return keys;
}

// Folds a full selection into the empty list, which the role methods here read as "all roles". The
// test compares counts alone, so callers must pass nothing but known role keys.
QStringList canonicalOf(const QSet<QString> &known)
{
    if (known.size() == JobFunctions::allCases().size())
        return {};
    return sortedUnique(known);
}

// The codes "NY" and "CA" become "CA,NY". An empty set becomes nullopt rather than an empty
// string, so a caller can tell that there is no filter.
std::optional<QString> joinedCodes(const QSet<QString> &codes)
{
    if (codes.isEmpty())
        return std::nullopt;
    return sortedUnique(codes).join(u',');
}

// The names sorted: "A", "A, B" or "A, B +n".
QString shortList(QStringList names)
{
    std::sort(names.begin(), names.end());
    if (names.size() <= 2)
        return names.join(QStringLiteral(", "));
    // Five names A to E give "A, B +3": the first two after sorting, then the count of the rest.
    return QStringLiteral("%1, %2 +%3").arg(names[0], names[1]).arg(names.size() - 2);
}

// An empty level list has two meanings, and internshipLevelsExplicitlySet tells them apart.
// Without the flag it stands for every level; with it, for none, and the returned set is empty.
QSet<InternshipLevel> summaryLevels(const JobPreferences &p)
{
    if (p.internshipLevels.isEmpty() && !p.internshipLevelsExplicitlySet) {
        const auto &all = InternshipLevels::allCases();
        return {all.cbegin(), all.cend()};
    }
    QSet<InternshipLevel> levels;
    for (const QString &raw : p.internshipLevels) {
        // Stored text that matches no known level is skipped, so a list holding nothing else also
        // yields an empty set.
        if (const auto level = InternshipLevels::fromRawValue(raw))
            levels.insert(*level);
    }
    return levels;
}

} // namespace

QStringList JobPreferences::canonicalJobFunctions(const QStringList &functions)
{
    return JobFunctions::canonicalList(functions);
}

// Loses detail: "strategy" alone and "operations" alone both set the middle flag. An empty list
// gives three false flags, although the role UI reads it as all roles.
JobPreferences::LegacyRoleBooleans JobPreferences::legacyRoleBooleans(const QStringList &functions)
{
    const QStringList canonical = canonicalJobFunctions(functions);
    return {canonical.contains(u"product"), canonical.contains(u"strategy") || canonical.contains(u"operations"),
            canonical.contains(u"partnerships")};
}

// Goes back from the flags to role keys. Since one flag covers two roles, a list of just
// "strategy" that passes through legacyRoleBooleans returns with "operations" added. Three false
// flags give an empty list.
QStringList JobPreferences::jobFunctionsFromLegacyBooleans(bool wantsPM, bool wantsStrategyOps, bool wantsPartnerships)
{
    QStringList out;
    if (wantsPM)
        out.append(QStringLiteral("product"));
    if (wantsStrategyOps)
        out << QStringLiteral("strategy") << QStringLiteral("operations");
    if (wantsPartnerships)
        out.append(QStringLiteral("partnerships"));
    return out;
}

bool JobPreferences::isJobFunctionEnabledForAllRolesUI(const QString &function, const QStringList &functions)
{
    const QStringList canonical = canonicalJobFunctions(functions);
    // An empty list means no restriction, so every role shows as enabled.
    return canonical.isEmpty() || canonical.contains(function);
}

QStringList JobPreferences::toggledJobFunctionsForAllRolesUI(const QStringList &functions, const QString &function,
                                                             bool enabled)
{
    const QStringList canonical = canonicalJobFunctions(functions);
    // An unknown key must not reach the set: it would raise the count that canonicalOf compares
    // with the number of known roles.
    if (!JobFunctions::fromRawValue(function))
        return canonical;
    // "All roles" is stored as an empty list, so it is spelled out before one role can be taken
    // away. Switching "product" off from there leaves every other key; switching it on again
    // completes the set, and canonicalOf folds it back to empty.
    const QStringList start = canonical.isEmpty() ? allFunctionKeys() : canonical;
    QSet<QString> selected(start.cbegin(), start.cend());
    if (enabled)
        selected.insert(function);
    else if (selected.size() >= 2) // the last role cannot be switched off
        selected.remove(function);
    return canonicalOf(selected);
}

std::optional<QString> JobPreferences::usStateFilterAPIValue() const
{
    return joinedCodes(normalizedUSStateCodes(usStateFilters));
}

std::optional<QString> JobPreferences::caProvinceFilterAPIValue() const
{
    return joinedCodes(normalizedCanadaProvinceCodes(caProvinceFilters));
}

// Withholds the codes when the region is not among those given. The stored filters stay as they
// are, so the codes are there again once the region is chosen.
std::optional<QString> JobPreferences::usStateFilterAPIValue(const LocationRegionSet &regions) const
{
    if (!regions.contains(LocationRegion::Us))
        return std::nullopt;
    return usStateFilterAPIValue();
}

std::optional<QString> JobPreferences::caProvinceFilterAPIValue(const LocationRegionSet &regions) const
{
    if (!regions.contains(LocationRegion::Canada))
        return std::nullopt;
    return caProvinceFilterAPIValue();
}

// Merges field by field: a value changed locally since the baseline wins, and otherwise the
// server's stays. With a baseline of 3 years, local 5 and server 4 give 5, while local 3 and
// server 4 give 4. Lists are taken whole, so roles added on both sides are not combined.
JobPreferences JobPreferences::rebased(const JobPreferences &server, const JobPreferences &baseline) const
{
    const JobPreferences &local = *this;
    JobPreferences out = server; // the legacy flags and the revision always come from here
    if (local.wantedJobFunctions != baseline.wantedJobFunctions)
        out.wantedJobFunctions = local.wantedJobFunctions;
    if (local.locationFilterStorage != baseline.locationFilterStorage)
        out.setLocationFilterValue(local.locationFilterStorage);
    if (local.jobModality != baseline.jobModality)
        out.jobModality = local.jobModality;
    if (local.needsSponsorship != baseline.needsSponsorship)
        out.needsSponsorship = local.needsSponsorship;
    if (local.experienceRanges != baseline.experienceRanges)
        out.experienceRanges = local.experienceRanges;
    // These three fields describe one filter and move as a group. Copying just the changed one
    // could pair local years with the server's version or active flag.
    if (local.candidateExperienceYears != baseline.candidateExperienceYears
        || local.experienceFilterVersion != baseline.experienceFilterVersion
        || local.experienceFilterActive != baseline.experienceFilterActive) {
        out.candidateExperienceYears = local.candidateExperienceYears;
        out.experienceFilterVersion = local.experienceFilterVersion;
        out.experienceFilterActive = local.experienceFilterActive;
    }
    // The flag decides what an empty list means, so list and flag must come from the same side.
    if (local.internshipLevels != baseline.internshipLevels
        || local.internshipLevelsExplicitlySet != baseline.internshipLevelsExplicitlySet) {
        out.internshipLevels = local.internshipLevels;
        out.internshipLevelsExplicitlySet = local.internshipLevelsExplicitlySet;
    }
    if (local.favoritesDailyDigest != baseline.favoritesDailyDigest)
        out.favoritesDailyDigest = local.favoritesDailyDigest;
    if (local.notificationsFavoritesOnly != baseline.notificationsFavoritesOnly)
        out.notificationsFavoritesOnly = local.notificationsFavoritesOnly;
    if (local.notificationFrequency != baseline.notificationFrequency)
        out.notificationFrequency = local.notificationFrequency;
    if (local.usStateFilters != baseline.usStateFilters)
        out.usStateFilters = local.usStateFilters;
    if (local.caProvinceFilters != baseline.caProvinceFilters)
        out.caProvinceFilters = local.caProvinceFilters;
    return out;
}

QString JobPreferences::onboardingRoleSummary() const
{
    const QStringList canonical = canonicalJobFunctions(wantedJobFunctions);
    if (canonical.isEmpty())
        return QStringLiteral("All roles");
    QStringList titles;
    // The result of fromRawValue is dereferenced unchecked, which relies on canonicalJobFunctions
    // returning recognised keys only.
    for (const QString &key : canonical)
        titles.append(JobFunctions::displayName(*JobFunctions::fromRawValue(key)));
    return shortList(titles);
}

QString JobPreferences::onboardingLocationSummary() const
{
    // The save body uses the same browseDefaults conversion to decide whether state and province
    // codes are sent.
    return LocationRegions::browseDisplaySummary(LocationRegions::browseDefaults(locationFilterStorage));
}

QString JobPreferences::onboardingModalitySummary() const
{
    if (jobModality == JobModality::FullTime)
        return QStringLiteral("Full-Time");
    const QString base = jobModality == JobModality::All ? QStringLiteral("Full-Time + Internships")
                                                         : QStringLiteral("Internships");
    QStringList names;
    // The set's order does not matter here, because shortList sorts the display names.
    for (InternshipLevel level : summaryLevels(*this))
        names.append(InternshipLevels::displayName(level));
    // Reached with no names when the user explicitly chose no level or no stored level was
    // recognised; the separator is then left off as well.
    if (names.isEmpty())
        return base;
    return base + QStringLiteral(" \u00B7 ") + shortList(names);
}
