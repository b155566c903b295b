#pragma once

#include "jobs/ExperienceRange.h"
#include "jobs/InternshipLevel.h"
#include "jobs/JobFeedOptions.h"
#include "jobs/JobModality.h"
#include "jobs/JobWorkArrangement.h"
#include "jobs/LocationRegion.h"
#include "jobs/SponsorshipFilterMode.h"
#include "preferences/JobPreferences.h"

#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class BrowseFilterState;

// Everything the filter control room edits, from the saved preferences and the session
// browse filters alike, as one plain value: seeded from both, compared field by field
// with where it started, kept consistent, rebased after a save conflict, and written back
// into preferences. No side effects; cheap enough for every redraw.
struct FilterControlRoomDraft
{
    // The editable fields, as a vocabulary for diffs and for choosing the smallest commit.
    enum class FilterField {
        Roles,
        Location,
        UsStates,
        CaProvinces,
        Modality,
        Internship,
        WorkArrangement,
        Experience,
        Sponsorship,
        SponsorshipFilter,
        NotificationFrequency,
        NotificationFavoritesOnly,
        NotificationDailyDigest,
    };
    using FieldSet = QSet<FilterField>;

    QStringList wantedJobFunctions; // role families as stored; empty means every role
    LocationRegionSet locationFilters;
    bool needsSponsorship = false;
    SponsorshipFilterMode sponsorshipFilter = SponsorshipFilterMode::All; // session only
    JobModality jobModality = JobModality::FullTime;
    std::optional<int> candidateExperienceYears;
    qint64 experienceFilterVersion = 0; // 0 until an experience choice has been made
    bool experienceFilterActive = false;
    QSet<ExperienceRange> legacyExperienceRanges;
    QSet<InternshipLevel> internshipLevels;
    QString notificationFrequency = QStringLiteral("realtime");
    bool notificationsFavoritesOnly = false;
    bool favoritesDailyDigest = true;
    QSet<JobWorkArrangement> workArrangements; // session only; empty means any
    QSet<QString> usStateFilters;
    QSet<QString> caProvinceFilters;

    // The draft of `preferences` and `browseFilters`, copied as they are (not normalised).
    static FilterControlRoomDraft seed(const JobPreferences &preferences, const BrowseFilterState &browseFilters);

    // The fields that differ from `other`; roles compare as sets, nothing is trimmed or
    // folded. Symmetric.
    FieldSet changedFields(const FilterControlRoomDraft &other) const;
    bool isDirty(const FilterControlRoomDraft &other) const { return !changedFields(other).isEmpty(); }

    // Brings the fields into agreement with each other: no empty region set, "any" work
    // arrangement as the empty set, valid codes only and only for selected countries, no
    // levels without internships, favourite-only alerts only in real time, canonical roles.
    void normalizeForConsistency();
    // Clears every narrowing filter; the job type, sponsorship need and alerts stay.
    void resetNarrowingFilters();
    // A value from 0 to 60 turns the years filter on and clears the legacy ranges; any
    // other (or none) clears the years and turns it off. Either way the version becomes 1.
    void selectCandidateExperienceYears(std::optional<int> years);
    // The role click of the browse rule: from "every role" to the clicked one, and back.
    void toggleWantedJobFunction(const QString &function);

    bool hasActiveExperienceFilter() const;
    // How many filter groups narrow the results (at most 8); the badge of the Filters button.
    int activeNarrowingCount() const;
    // The same, plus one for favourite companies only and one for best-match ordering.
    int activeFilterCount(const std::optional<JobFeedOptions> &feedOptions) const;

    // This draft's edits since `reference`, laid over `base` (the server's copy after a
    // conflict), normalised. A changed experience carries all four experience fields.
    FilterControlRoomDraft rebased(const FilterControlRoomDraft &base, const FilterControlRoomDraft &reference) const;
    // `preferences` with this draft's saved fields written into them; the session-only
    // filters are left out.
    JobPreferences applying(const JobPreferences &preferences) const;

    bool operator==(const FilterControlRoomDraft &) const = default;

private:
    void copyField(FilterField field, const FilterControlRoomDraft &from);
};

inline size_t qHash(FilterControlRoomDraft::FilterField field, size_t seed = 0) { return qHash(int(field), seed); }

// The field vocabulary: raw values equal to the case names, and the two sets the commit
// decision reads.
namespace FilterFields {

const QList<FilterControlRoomDraft::FilterField> &allCases();
QString rawValue(FilterControlRoomDraft::FilterField field);
std::optional<FilterControlRoomDraft::FilterField> fromRawValue(QStringView raw);
// Every field but the sponsorship need and the three alert fields.
const FilterControlRoomDraft::FieldSet &feedAffecting();
// Every field but the two session-only ones: what lives in the saved preferences.
const FilterControlRoomDraft::FieldSet &persisted();

} // namespace FilterFields
