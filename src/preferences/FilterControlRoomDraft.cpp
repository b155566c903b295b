/*
 * Holds an editable copy of the saved preferences and the session browse filters while they are
 * being changed. A draft is seeded from both sources, edited, normalized, compared field by field
 * with another draft, and its saved part written back into a JobPreferences. One table says which
 * fields affect the feed and which are saved, and the commit plan relies on it. The comparison
 * also drives rebasing, which carries one draft's edits over to a newer base. A new field has to
 * be added to the table, the comparison and the copy switch together.
 */
#include "preferences/FilterControlRoomDraft.h"

#include "jobs/JobFunction.h"
#include "preferences/BrowseFilterState.h"
#include "preferences/BrowseFunctionToggle.h"

#include <algorithm>
#include <array>

using DraftField = FilterControlRoomDraft::FilterField;

namespace {

// Both limits are inclusive: 0 and 60 are accepted, 61 is not.
constexpr int draftMinimumYears = 0;
constexpr int draftMaximumYears = 60;

struct DraftFieldInfo
{
    DraftField field;
    QLatin1StringView rawValue;
    bool feedAffecting;
    bool persisted;
};

// Each row must sit at the index equal to its enum value, because rawValue() looks it up by
// position. A field marked as not persisted must also stay out of applying(), as workArrangement
// and sponsorshipFilter do; otherwise a change to it would be planned as a session-only commit
// although it belongs to the saved preferences.
constexpr std::array<DraftFieldInfo, 13> draftFieldTable{{
    {DraftField::Roles, QLatin1StringView("roles"), true, true},
    {DraftField::Location, QLatin1StringView("location"), true, true},
    {DraftField::UsStates, QLatin1StringView("usStates"), true, true},
    {DraftField::CaProvinces, QLatin1StringView("caProvinces"), true, true},
    {DraftField::Modality, QLatin1StringView("modality"), true, true},
    {DraftField::Internship, QLatin1StringView("internship"), true, true},
    {DraftField::WorkArrangement, QLatin1StringView("workArrangement"), true, false},
    {DraftField::Experience, QLatin1StringView("experience"), true, true},
    {DraftField::Sponsorship, QLatin1StringView("sponsorship"), false, true},
    {DraftField::SponsorshipFilter, QLatin1StringView("sponsorshipFilter"), true, false},
    {DraftField::NotificationFrequency, QLatin1StringView("notificationFrequency"), false, true},
    {DraftField::NotificationFavoritesOnly, QLatin1StringView("notificationFavoritesOnly"), false, true},
    {DraftField::NotificationDailyDigest, QLatin1StringView("notificationDailyDigest"), false, true},
}};

template<typename Keep>
FilterControlRoomDraft::FieldSet draftFieldsWhere(Keep keep)
{
    FilterControlRoomDraft::FieldSet out;
    for (const DraftFieldInfo &info : draftFieldTable) {
        if (keep(info))
            out.insert(info.field);
    }
    return out;
}

const QStringList &draftFunctionCatalogue()
{
    static const QStringList catalogue = [] {
        QStringList out;
        for (JobFunction function : JobFunctions::allCases())
            out.append(JobFunctions::rawValue(function));
        return out;
    }();
    return catalogue;
}

template<typename T>
QSet<T> everyCaseOf(const QList<T> &cases)
{
    return QSet<T>(cases.cbegin(), cases.cend());
}

// Nothing selected and everything selected both mean no restriction; of 4 choices, only 1 to 3
// selected narrow.
bool narrowsWithinAll(qsizetype selected, qsizetype all) { return selected != 0 && selected != all; }

// Roles are kept as a list but compared as a set, so their order and repeats don't count as an
// edit.
QSet<QString> roleSetOf(const QStringList &list) { return QSet<QString>(list.cbegin(), list.cend()); }

} // namespace

// Regions, modality, internship levels, work arrangements and the sponsorship filter come from the
// session state, the rest from the saved preferences. The state and province codes are therefore
// copied without checking that their region is selected; normalizeForConsistency() does that
// check.
FilterControlRoomDraft FilterControlRoomDraft::seed(const JobPreferences &preferences,
                                                    const BrowseFilterState &browseFilters)
{
    FilterControlRoomDraft draft;
    draft.wantedJobFunctions = preferences.wantedJobFunctions;
    draft.locationFilters = browseFilters.locationFilters();
    draft.needsSponsorship = preferences.needsSponsorship;
    draft.sponsorshipFilter = browseFilters.sponsorshipFilter();
    draft.jobModality = browseFilters.modality();
    draft.candidateExperienceYears = preferences.candidateExperienceYears;
    draft.experienceFilterVersion = preferences.experienceFilterVersion;
    draft.experienceFilterActive = preferences.experienceFilterActive;
    draft.legacyExperienceRanges = preferences.experienceRanges;
    draft.internshipLevels = browseFilters.internshipLevels();
    draft.notificationFrequency = preferences.notificationFrequency;
    draft.notificationsFavoritesOnly = preferences.notificationsFavoritesOnly;
    draft.favoritesDailyDigest = preferences.favoritesDailyDigest;
    draft.workArrangements = browseFilters.workArrangements();
    draft.usStateFilters = preferences.usStateFilters;
    draft.caProvinceFilters = preferences.caProvinceFilters;
    return draft;
}

// The result is the same whichever of the two drafts is the receiver. Values are compared as they
// stand, so a draft that selects every work arrangement differs from one with none until both are
// normalized.
FilterControlRoomDraft::FieldSet FilterControlRoomDraft::changedFields(const FilterControlRoomDraft &other) const
{
    FieldSet changed;
    const auto note = [&changed](bool differs, DraftField field) {
        if (differs)
            changed.insert(field);
    };
    note(roleSetOf(wantedJobFunctions) != roleSetOf(other.wantedJobFunctions), DraftField::Roles);
    note(locationFilters != other.locationFilters, DraftField::Location);
    note(usStateFilters != other.usStateFilters, DraftField::UsStates);
    note(caProvinceFilters != other.caProvinceFilters, DraftField::CaProvinces);
    note(jobModality != other.jobModality, DraftField::Modality);
    note(internshipLevels != other.internshipLevels, DraftField::Internship);
    note(workArrangements != other.workArrangements, DraftField::WorkArrangement);
    // The four experience members count as one field, so a change to one of them makes copyField()
    // carry all four and they can't be mixed from two drafts.
    note(candidateExperienceYears != other.candidateExperienceYears
             || experienceFilterVersion != other.experienceFilterVersion
             || experienceFilterActive != other.experienceFilterActive
             || legacyExperienceRanges != other.legacyExperienceRanges,
         DraftField::Experience);
    note(needsSponsorship != other.needsSponsorship, DraftField::Sponsorship);
    note(sponsorshipFilter != other.sponsorshipFilter, DraftField::SponsorshipFilter);
    note(notificationFrequency != other.notificationFrequency, DraftField::NotificationFrequency);
    note(notificationsFavoritesOnly != other.notificationsFavoritesOnly, DraftField::NotificationFavoritesOnly);
    note(favoritesDailyDigest != other.favoritesDailyDigest, DraftField::NotificationDailyDigest);
    return changed;
}

// Brings the draft into one canonical form, so that equal choices compare equal and no dependent
// filter outlives the choice it depends on.
void FilterControlRoomDraft::normalizeForConsistency()
{
    // This has to come before the state and province checks, which look at the regions: with an
    // empty set they would drop every code although no region was excluded.
    if (locationFilters.isEmpty())
        locationFilters = LocationRegions::allRegions();
    // Selecting every arrangement restricts nothing, so it is stored as the empty set, which
    // activeNarrowingCount() takes as no filter.
    if (workArrangements.size() == JobWorkArrangements::allCases().size())
        workArrangements.clear();
    usStateFilters = JobPreferences::normalizedUSStateCodes(usStateFilters);
    caProvinceFilters = JobPreferences::normalizedCanadaProvinceCodes(caProvinceFilters);
    if (!JobModalities::includesInternships(jobModality))
        internshipLevels.clear();
    if (!locationFilters.contains(LocationRegion::Us))
        usStateFilters.clear();
    if (!locationFilters.contains(LocationRegion::Canada))
        caProvinceFilters.clear();
    // The favorites-only choice survives only with realtime notifications; the daily digest flag
    // is left alone.
    if (notificationFrequency != u"realtime")
        notificationsFavoritesOnly = false;
    wantedJobFunctions = JobPreferences::canonicalJobFunctions(wantedJobFunctions);
}

// Clears what narrows the feed but keeps the modality, the sponsorship need and the notification
// settings. Regions go back to the US alone rather than to all, and activeNarrowingCount() treats
// that as not narrowing.
void FilterControlRoomDraft::resetNarrowingFilters()
{
    wantedJobFunctions.clear();
    locationFilters = {LocationRegion::Us};
    usStateFilters.clear();
    caProvinceFilters.clear();
    workArrangements.clear();
    candidateExperienceYears.reset();
    // A version of 0 stays 0, while a higher one such as 3 becomes 1, so the reset by itself
    // doesn't move a draft off version 0.
    if (experienceFilterVersion > 0)
        experienceFilterVersion = 1;
    experienceFilterActive = false;
    legacyExperienceRanges.clear();
    // The levels depend on the modality kept above: all of them when it includes internships, none
    // otherwise. Either way they don't count as narrowing.
    internshipLevels = JobModalities::includesInternships(jobModality) ? everyCaseOf(InternshipLevels::allCases())
                                                                      : QSet<InternshipLevel>();
    sponsorshipFilter = SponsorshipFilterMode::All;
}

// A choice of years replaces the legacy ranges. No value and a value out of range take the same
// path: 61 clears the years and turns the filter off instead of being clamped to 60.
void FilterControlRoomDraft::selectCandidateExperienceYears(std::optional<int> years)
{
    experienceFilterVersion = 1;
    if (years && *years >= draftMinimumYears && *years <= draftMaximumYears) {
        candidateExperienceYears = years;
        experienceFilterActive = true;
        legacyExperienceRanges.clear();
        return;
    }
    candidateExperienceYears.reset();
    experienceFilterActive = false;
}

// The empty list stands for every role, so the first click on an unfiltered draft narrows it to
// that role. The stored order is the order of clicks until normalizing or applying makes it
// canonical.
void FilterControlRoomDraft::toggleWantedJobFunction(const QString &function)
{
    wantedJobFunctions = BrowseFunctionToggle::next(wantedJobFunctions, function, draftFunctionCatalogue());
}

// The active flag alone isn't enough: it needs a number of years with it. Legacy ranges count by
// themselves, whatever the flag says.
bool FilterControlRoomDraft::hasActiveExperienceFilter() const
{
    return (experienceFilterActive && candidateExperienceYears) || !legacyExperienceRanges.isEmpty();
}

// Counts filter groups, not selected values: the US and Canada with two states and one province
// give 3, one each for regions, states and provinces.
int FilterControlRoomDraft::activeNarrowingCount() const
{
    // The US alone is the reset state, so it adds nothing here, though states chosen within it
    // still count. An empty or complete region set adds nothing either.
    const bool onlyUs = locationFilters == LocationRegionSet{LocationRegion::Us};
    const bool regionsNarrow = !onlyUs && narrowsWithinAll(locationFilters.size(), LocationRegions::allCases().size());
    const bool levelsNarrow = narrowsWithinAll(internshipLevels.size(), InternshipLevels::allCases().size());
    // Saved values that can't apply are skipped: states without the US, experience without
    // full-time jobs, levels without internships. The array size must match the number of
    // conditions, since a missing one would silently count as false.
    const std::array<bool, 8> narrowing{
        !JobPreferences::canonicalJobFunctions(wantedJobFunctions).isEmpty(),
        regionsNarrow,
        locationFilters.contains(LocationRegion::Us) && !usStateFilters.isEmpty(),
        locationFilters.contains(LocationRegion::Canada) && !caProvinceFilters.isEmpty(),
        !workArrangements.isEmpty(),
        JobModalities::includesFullTime(jobModality) && hasActiveExperienceFilter(),
        JobModalities::includesInternships(jobModality) && levelsNarrow,
        sponsorshipFilter != SponsorshipFilterMode::All,
    };
    return int(std::count(narrowing.cbegin(), narrowing.cend(), true));
}

// Adds the two feed switches to the narrowing filters, so the result is at most 2 higher. Absent
// options add nothing, and an unset best-match flag counts as off.
int FilterControlRoomDraft::activeFilterCount(const std::optional<JobFeedOptions> &feedOptions) const
{
    int count = activeNarrowingCount();
    if (feedOptions && feedOptions->favoriteCompaniesOnly)
        ++count;
    if (feedOptions && feedOptions->bestMatch.value_or(false))
        ++count;
    return count;
}

// Must cover the same members per field as changedFields(); a member compared there but not copied
// here would be lost when rebasing.
void FilterControlRoomDraft::copyField(DraftField field, const FilterControlRoomDraft &from)
{
    switch (field) {
    case DraftField::Roles: wantedJobFunctions = from.wantedJobFunctions; break;
    case DraftField::Location: locationFilters = from.locationFilters; break;
    case DraftField::UsStates: usStateFilters = from.usStateFilters; break;
    case DraftField::CaProvinces: caProvinceFilters = from.caProvinceFilters; break;
    case DraftField::Modality: jobModality = from.jobModality; break;
    case DraftField::Internship: internshipLevels = from.internshipLevels; break;
    case DraftField::WorkArrangement: workArrangements = from.workArrangements; break;
    case DraftField::Experience:
        candidateExperienceYears = from.candidateExperienceYears;
        experienceFilterVersion = from.experienceFilterVersion;
        experienceFilterActive = from.experienceFilterActive;
        legacyExperienceRanges = from.legacyExperienceRanges;
        break;
    case DraftField::Sponsorship: needsSponsorship = from.needsSponsorship; break;
    case DraftField::SponsorshipFilter: sponsorshipFilter = from.sponsorshipFilter; break;
    case DraftField::NotificationFrequency: notificationFrequency = from.notificationFrequency; break;
    case DraftField::NotificationFavoritesOnly: notificationsFavoritesOnly = from.notificationsFavoritesOnly; break;
    case DraftField::NotificationDailyDigest: favoritesDailyDigest = from.favoritesDailyDigest; break;
    }
}

// A three-way merge: fields where this draft differs from `reference` keep this draft's value, all
// others take the one in `base`. If only the roles were edited here and `base` has a new modality,
// the result has both.
FilterControlRoomDraft FilterControlRoomDraft::rebased(const FilterControlRoomDraft &base,
                                                       const FilterControlRoomDraft &reference) const
{
    FilterControlRoomDraft out = base;
    for (DraftField field : changedFields(reference))
        out.copyField(field, *this);
    // Fields from two drafts may not fit together: states edited here are dropped if the regions
    // taken from `base` lack the US.
    out.normalizeForConsistency();
    return out;
}

// Starts from a copy, so preferences the draft doesn't hold, such as the revision, pass through.
// Work arrangements and the sponsorship filter are not written, as they live only for the session.
// States and provinces are copied as they are, so the draft should be normalized first.
JobPreferences FilterControlRoomDraft::applying(const JobPreferences &preferences) const
{
    JobPreferences out = preferences;
    out.wantedJobFunctions = JobPreferences::canonicalJobFunctions(wantedJobFunctions);
    out.setLocationFilterValue(LocationRegions::apiBrowseValue(locationFilters));
    out.needsSponsorship = needsSponsorship;
    out.jobModality = jobModality;
    out.candidateExperienceYears = candidateExperienceYears;
    out.experienceFilterVersion = experienceFilterVersion;
    out.experienceFilterActive = experienceFilterActive;
    out.experienceRanges = legacyExperienceRanges;
    out.notificationFrequency = notificationFrequency;
    out.notificationsFavoritesOnly = notificationsFavoritesOnly;
    out.favoritesDailyDigest = favoritesDailyDigest;
    out.usStateFilters = usStateFilters;
    out.caProvinceFilters = caProvinceFilters;
    // The old list is dropped in every case; without internships in the modality it stays empty
    // and is marked as not explicitly set.
    out.internshipLevels.clear();
    out.internshipLevelsExplicitlySet = JobModalities::includesInternships(jobModality);
    if (out.internshipLevelsExplicitlySet) {
        for (InternshipLevel level : internshipLevels)
            out.internshipLevels.append(InternshipLevels::rawValue(level));
        // A QSet has no fixed iteration order, so without sorting the same levels could produce
        // different lists from one save to the next.
        std::sort(out.internshipLevels.begin(), out.internshipLevels.end());
    }
    return out;
}

namespace FilterFields {

const QList<DraftField> &allCases()
{
    static const QList<DraftField> cases = [] {
        QList<DraftField> out;
        for (const DraftFieldInfo &info : draftFieldTable)
            out.append(info.field);
        return out;
    }();
    return cases;
}

// Indexes the table without a bounds check, so the field must be a declared enum value with a row
// of its own.
QString rawValue(DraftField field) { return draftFieldTable[std::size_t(field)].rawValue; }

// The match is exact and case-sensitive; an unknown string gives no value rather than a default
// field.
std::optional<DraftField> fromRawValue(QStringView raw)
{
    for (const DraftFieldInfo &info : draftFieldTable) {
        if (raw == info.rawValue)
            return info.field;
    }
    return std::nullopt;
}

const FilterControlRoomDraft::FieldSet &feedAffecting()
{
    // Built from the table on the first call and shared afterwards, so the returned reference
    // stays valid for later callers.
    static const FilterControlRoomDraft::FieldSet fields = draftFieldsWhere([](const DraftFieldInfo &info) { return info.feedAffecting; });
    return fields;
}

const FilterControlRoomDraft::FieldSet &persisted()
{
    static const FilterControlRoomDraft::FieldSet fields = draftFieldsWhere([](const DraftFieldInfo &info) { return info.persisted; });
    return fields;
}

} // namespace FilterFields
