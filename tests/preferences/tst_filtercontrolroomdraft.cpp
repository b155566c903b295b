/*
 * Exercises a draft of job-feed filters as a plain value: it is filled from stored preferences and
 * session filters, edited, normalised, compared, counted and turned into a commit plan. Nearly
 * every case starts from one baseline draft with only the US selected, and a small lambda changes
 * the fields that matter, so a row shows just its difference from the defaults. Qt Test pairs each
 * slot with the slot of the same name ending in _data, which supplies its rows. The test class has
 * no fields, so no state passes from one test to the next.
 */
#include "harness/TestRegistry.h"
#include "jobs/JobFunction.h"
#include "preferences/BrowseFilterState.h"
#include "preferences/FilterCommitPlan.h"
#include "preferences/FilterControlRoomDraft.h"

#include <QTest>

using DraftField = FilterControlRoomDraft::FilterField;
using DraftFields = FilterControlRoomDraft::FieldSet;

namespace {

// Choosing all four levels narrows nothing: the reset cases expect this set for job types that
// include internships, and the badge count treats it as 0.
const QSet<InternshipLevel> everyInternshipLevel{InternshipLevel::Undergraduate, InternshipLevel::Graduate,
                                                 InternshipLevel::Mba, InternshipLevel::NotSpecified};

// A draft as a stored account of the full-time US defaults would seed it.
FilterControlRoomDraft usDraft()
{
    // Only the region is set by hand, so every other field keeps its member default. Many expected
    // values are simply usDraft(), which makes those defaults part of what is tested: changing one
    // in the draft type can alter results here without any edit to this function.
    FilterControlRoomDraft draft;
    draft.locationFilters = {LocationRegion::Us};
    return draft;
}

// The draft is taken by value and the default argument is evaluated anew on each call, so an edit
// cannot leak into another row. The edit's result is ignored; it has to work through the reference
// it is given, which is why the lambdas take auto &d and not auto d.
template<typename F>
FilterControlRoomDraft edited(F edit, FilterControlRoomDraft draft = usDraft())
{
    edit(draft);
    return draft;
}

// Turns the plan variant into text so that a data row can name its expected plan and a failed
// comparison prints something readable. std::get_if returns null when the variant holds another
// alternative, so the checks fall through in turn. Anything that is neither of the two tested
// types reads as "nothing", so a new alternative needs its own branch here.
QString describedPlan(const FilterCommitPlan &plan)
{
    if (const auto *browse = std::get_if<FilterCommitPlans::BrowseOnly>(&plan))
        return browse->shouldRefresh ? QStringLiteral("browse, refresh") : QStringLiteral("browse");
    if (const auto *save = std::get_if<FilterCommitPlans::SavePreferences>(&plan))
        return save->shouldRefresh ? QStringLiteral("save, refresh") : QStringLiteral("save");
    return QStringLiteral("nothing");
}

// Roles are held in the draft as raw strings, not enum values, so the whole catalogue has to be
// converted before it can be assigned. The order is that of allCases().
QStringList everyFunction()
{
    QStringList out;
    for (JobFunction function : JobFunctions::allCases())
        out.append(JobFunctions::rawValue(function));
    return out;
}

} // namespace

// The filter control room's draft: what changed, consistency, reset, the experience and
// role edits, the badge counts, the conflict rebase, the write-back into preferences, and
// the smallest commit those changes need.
class TestFilterControlRoomDraft : public QObject
{
    Q_OBJECT

private slots:
    void seedCopiesBothSourcesAsTheyAre()
    {
        // The values are untidy on purpose: a leading space, an unknown role and a lower-case
        // state code. Seeding has to carry them over untouched, since cleaning up is the separate
        // job of normalizeForConsistency().
        JobPreferences preferences;
        preferences.wantedJobFunctions = {QStringLiteral(" Sales"), QStringLiteral("bogus")};
        preferences.candidateExperienceYears = 4;
        preferences.experienceFilterVersion = 2;
        preferences.usStateFilters = {QStringLiteral("ny")};
        preferences.notificationFrequency = QStringLiteral("daily");
        preferences.notificationsFavoritesOnly = true;
        // The location goes in as one comma-separated string and is expected back from the draft
        // as a set of two regions.
        preferences.setLocationFilterValue(u"canada,europe");
        // The lambda captures a copy of the preferences as they are at this point, so the browse
        // state would not see an edit made to them further down. Keep all preference setup above
        // this line.
        BrowseFilterState filters([preferences] { return preferences; });
        // Work arrangement and sponsorship filter come from the browse state, not from the
        // preferences; they are the second source that seed() merges in.
        filters.setWorkArrangements({JobWorkArrangement::Remote});
        filters.setSponsorshipFilter(SponsorshipFilterMode::OnlyYes);

        const FilterControlRoomDraft draft = FilterControlRoomDraft::seed(preferences, filters);
        QCOMPARE(draft.wantedJobFunctions, preferences.wantedJobFunctions); // not normalised
        QCOMPARE(draft.locationFilters, (LocationRegionSet{LocationRegion::Canada, LocationRegion::Europe}));
        QCOMPARE(draft.usStateFilters, QSet<QString>{QStringLiteral("ny")});
        // QCOMPARE wants both sides to have the same type, hence the explicit optional here and
        // the qint64 on the next line.
        QCOMPARE(draft.candidateExperienceYears, std::optional<int>(4));
        QCOMPARE(draft.experienceFilterVersion, qint64(2));
        QVERIFY(draft.notificationsFavoritesOnly);
        QCOMPARE(draft.workArrangements, QSet<JobWorkArrangement>{JobWorkArrangement::Remote});
        QCOMPARE(draft.sponsorshipFilter, SponsorshipFilterMode::OnlyYes);
    }

    // The expected field set and the expected equality are separate columns because the two
    // comparisons differ: operator== is stricter than changedFields(), so an empty field set does
    // not imply equal drafts.
    void changedFields_data()
    {
        QTest::addColumn<FilterControlRoomDraft>("draft");
        QTest::addColumn<FilterControlRoomDraft>("other");
        QTest::addColumn<DraftFields>("expected");
        QTest::addColumn<bool>("equal");

        QTest::newRow("the same") << usDraft() << usDraft() << DraftFields{} << true;
        QTest::newRow("roles are not trimmed or folded")
            << edited([](auto &d) { d.wantedJobFunctions = {QStringLiteral(" Sales")}; })
            << edited([](auto &d) { d.wantedJobFunctions = {QStringLiteral("sales")}; }) << DraftFields{DraftField::Roles}
            << false;
        // Roles are compared without regard to order when looking for changes, but in order by
        // operator==. With data, sales against sales, data the draft is therefore not dirty and
        // still not equal. Code that asks whether there is something to save should use isDirty().
        QTest::newRow("reordered roles are no change, yet not equal")
            << edited([](auto &d) { d.wantedJobFunctions = {QStringLiteral("data"), QStringLiteral("sales")}; })
            << edited([](auto &d) { d.wantedJobFunctions = {QStringLiteral("sales"), QStringLiteral("data")}; })
            << DraftFields{} << false;
        // The years are an optional, so an answer of 0 has to stay distinct from no answer; a test
        // for a non-zero value would miss this change.
        QTest::newRow("experience 0 against none")
            << edited([](auto &d) { d.candidateExperienceYears = 0; }) << usDraft() << DraftFields{DraftField::Experience}
            << false;
        // Years, version and legacy ranges all report the single Experience field. This row and
        // its neighbours change one of them at a time, so each has to be noticed by itself.
        QTest::newRow("the experience version alone")
            << edited([](auto &d) { d.experienceFilterVersion = 1; }) << usDraft() << DraftFields{DraftField::Experience}
            << false;
        QTest::newRow("a legacy range") << edited([](auto &d) { d.legacyExperienceRanges = {ExperienceRange::SixPlus}; })
                                        << usDraft() << DraftFields{DraftField::Experience} << false;
        // Six edits must give exactly six fields, one for each member. Setting
        // favoritesDailyDigest to false counts as a change because it is on by default.
        QTest::newRow("session and alert fields")
            << edited([](auto &d) {
                   d.workArrangements = {JobWorkArrangement::Hybrid};
                   d.sponsorshipFilter = SponsorshipFilterMode::ExcludeNo;
                   d.notificationFrequency = QStringLiteral("off");
                   d.notificationsFavoritesOnly = true;
                   d.favoritesDailyDigest = false;
                   d.needsSponsorship = true;
               })
            << usDraft()
            << DraftFields{DraftField::WorkArrangement, DraftField::SponsorshipFilter, DraftField::NotificationFrequency,
                           DraftField::NotificationFavoritesOnly, DraftField::NotificationDailyDigest,
                           DraftField::Sponsorship}
            << false;
        // These five fields, the six of the row above, and Roles and Experience from the earlier
        // rows make up the 13 that fieldVocabulary() expects. A new field needs a row here as
        // well.
        QTest::newRow("regions, codes, type and levels")
            << edited([](auto &d) {
                   d.locationFilters = {LocationRegion::Canada};
                   d.usStateFilters = {QStringLiteral("NY")};
                   d.caProvinceFilters = {QStringLiteral("ON")};
                   d.jobModality = JobModality::All;
                   d.internshipLevels = {InternshipLevel::Mba};
               })
            << usDraft()
            << DraftFields{DraftField::Location, DraftField::UsStates, DraftField::CaProvinces, DraftField::Modality,
                           DraftField::Internship}
            << false;
    }
    void changedFields()
    {
        QFETCH(FilterControlRoomDraft, draft);
        QFETCH(FilterControlRoomDraft, other);
        QFETCH(DraftFields, expected);
        QFETCH(bool, equal);
        // Both directions are checked because the result names fields that differ, not values that
        // were added or removed, so swapping the two drafts must not matter.
        QCOMPARE(draft.changedFields(other), expected);
        QCOMPARE(other.changedFields(draft), expected); // symmetric
        QCOMPARE(draft.isDirty(other), !expected.isEmpty());
        QCOMPARE(draft == other, equal);
    }

    void trimmedRolesAgreeOnceNormalised()
    {
        // Counterpart of the row where " Sales" and "sales" count as a change: the raw lists
        // differ, but both normalise to "sales", so the drafts then match under the strict
        // operator== too.
        FilterControlRoomDraft spaced = edited([](auto &d) { d.wantedJobFunctions = {QStringLiteral(" Sales")}; });
        FilterControlRoomDraft plain = edited([](auto &d) { d.wantedJobFunctions = {QStringLiteral("sales")}; });
        spaced.normalizeForConsistency();
        plain.normalizeForConsistency();
        QCOMPARE(spaced, plain);
    }

    // The results are compared with operator==, which sees the order of roles, so each expected
    // draft has to be written in canonical form and not merely hold the same choices.
    void normalizeForConsistency_data()
    {
        QTest::addColumn<FilterControlRoomDraft>("draft");
        QTest::addColumn<FilterControlRoomDraft>("expected");

        // An empty region set and the full set mean the same thing, and normalising picks the full
        // one. Work arrangements in the next row go the other way: all four chosen become the
        // empty set.
        const FilterControlRoomDraft everywhere = edited([](auto &d) { d.locationFilters = LocationRegions::allRegions(); });
        QTest::newRow("no region is every region") << edited([](auto &d) { d.locationFilters.clear(); }) << everywhere;
        QTest::newRow("every arrangement is none")
            << edited([](auto &d) {
                   d.workArrangements = {JobWorkArrangement::Remote, JobWorkArrangement::Hybrid,
                                         JobWorkArrangement::InPerson, JobWorkArrangement::Unspecified};
               })
            << usDraft();
        // Of the three codes, " ny" becomes NY, XX is dropped as unknown, and remote becomes
        // REMOTE, which is accepted although it is not a state.
        QTest::newRow("codes trimmed, upper-cased, known or REMOTE")
            << edited([](auto &d) {
                   d.usStateFilters = {QStringLiteral(" ny"), QStringLiteral("XX"), QStringLiteral("remote")};
               })
            << edited([](auto &d) { d.usStateFilters = {QStringLiteral("NY"), QStringLiteral("REMOTE")}; });
        // The baseline draft is full-time, so a level left over from another job type has to go.
        QTest::newRow("no levels without internships")
            << edited([](auto &d) { d.internshipLevels = {InternshipLevel::Mba}; }) << usDraft();
        QTest::newRow("levels kept with internships")
            << edited([](auto &d) {
                   d.jobModality = JobModality::Internship;
                   d.internshipLevels = {InternshipLevel::Mba};
               })
            << edited([](auto &d) {
                   d.jobModality = JobModality::Internship;
                   d.internshipLevels = {InternshipLevel::Mba};
               });
        // The codes are tied to their region: without the US the valid code NY is removed, while
        // on survives as ON because Canada is selected.
        QTest::newRow("no US codes without the US, even typed ones")
            << edited([](auto &d) {
                   d.locationFilters = {LocationRegion::Canada};
                   d.usStateFilters = {QStringLiteral("NY")};
                   d.caProvinceFilters = {QStringLiteral("on")};
               })
            << edited([](auto &d) {
                   d.locationFilters = {LocationRegion::Canada};
                   d.caProvinceFilters = {QStringLiteral("ON")};
               });
        QTest::newRow("no provinces without Canada")
            << edited([](auto &d) { d.caProvinceFilters = {QStringLiteral("ON")}; }) << usDraft();
        QTest::newRow("favourite-only alerts off outside real time")
            << edited([](auto &d) {
                   d.notificationFrequency = QStringLiteral("daily");
                   d.notificationsFavoritesOnly = true;
               })
            << edited([](auto &d) { d.notificationFrequency = QStringLiteral("daily"); });
        // The frequency is not set here, so the row also relies on real time being the default
        // frequency.
        QTest::newRow("favourite-only alerts kept in real time")
            << edited([](auto &d) { d.notificationsFavoritesOnly = true; })
            << edited([](auto &d) { d.notificationsFavoritesOnly = true; });
        // Each entry shows one rule: " Data" is trimmed and lower-cased, the second sales is a
        // duplicate, and bogus is not in the catalogue. What is left is put in a fixed order, data
        // before sales, whatever order it was chosen in.
        QTest::newRow("roles canonical")
            << edited([](auto &d) {
                   d.wantedJobFunctions = {QStringLiteral("sales"), QStringLiteral(" Data"), QStringLiteral("sales"),
                                           QStringLiteral("bogus")};
               })
            << edited([](auto &d) { d.wantedJobFunctions = {QStringLiteral("data"), QStringLiteral("sales")}; });
        // An empty role list stands for every role, so listing the whole catalogue collapses to
        // it. Otherwise two drafts with the same meaning would differ.
        QTest::newRow("all fourteen roles are every role")
            << edited([](auto &d) { d.wantedJobFunctions = everyFunction(); }) << usDraft();
    }
    void normalizeForConsistency()
    {
        QFETCH(FilterControlRoomDraft, draft);
        QFETCH(FilterControlRoomDraft, expected);
        draft.normalizeForConsistency();
        QCOMPARE(draft, expected);
    }

    // Two results depend on the state before the reset. The experience version stays 0 if it was
    // 0, and otherwise ends at 1, even from 3. The levels become empty for full-time and the
    // complete set for the job types that include internships.
    void resetClearsOnlyTheNarrowingFilters_data()
    {
        QTest::addColumn<JobModality>("modality");
        QTest::addColumn<qint64>("version");
        QTest::addColumn<QSet<InternshipLevel>>("levels");
        QTest::addColumn<qint64>("resetVersion");
        QTest::newRow("full-time, no experience choice yet") << JobModality::FullTime << qint64(0)
                                                             << QSet<InternshipLevel>{} << qint64(0);
        QTest::newRow("all jobs, a later experience version") << JobModality::All << qint64(3) << everyInternshipLevel
                                                              << qint64(1);
        QTest::newRow("internships") << JobModality::Internship << qint64(1) << everyInternshipLevel << qint64(1);
    }
    void resetClearsOnlyTheNarrowingFilters()
    {
        QFETCH(JobModality, modality);
        QFETCH(qint64, version);
        QFETCH(QSet<InternshipLevel>, levels);
        QFETCH(qint64, resetVersion);
        // Every narrowing filter gets a value that differs from its reset value, so a filter the
        // reset forgets shows up in the comparison. Job type, sponsorship need and the alert
        // settings are changed as well, to show that they survive.
        FilterControlRoomDraft draft = edited([&](auto &d) {
            d.wantedJobFunctions = {QStringLiteral("sales")};
            d.locationFilters = {LocationRegion::Europe, LocationRegion::Us};
            d.usStateFilters = {QStringLiteral("NY")};
            d.workArrangements = {JobWorkArrangement::Remote};
            d.candidateExperienceYears = 5;
            d.experienceFilterVersion = version;
            d.experienceFilterActive = true;
            d.legacyExperienceRanges = {ExperienceRange::ZeroToTwo};
            d.jobModality = modality;
            d.internshipLevels = {InternshipLevel::Mba};
            d.sponsorshipFilter = SponsorshipFilterMode::OnlyYes;
            d.needsSponsorship = true;
            d.notificationFrequency = QStringLiteral("off");
            d.favoritesDailyDigest = false;
        });
        draft.resetNarrowingFilters();
        // Starting from the baseline states the rule: everything returns to it, with the region
        // back to the US alone, except the fields assigned below.
        FilterControlRoomDraft expected = usDraft();
        expected.experienceFilterVersion = resetVersion;
        expected.jobModality = modality;
        expected.internshipLevels = levels;
        expected.needsSponsorship = true;
        expected.notificationFrequency = QStringLiteral("off");
        expected.favoritesDailyDigest = false;
        QCOMPARE(draft, expected);
        // Ties the reset to the badge: no filter may still be counted once the narrowing filters
        // are cleared.
        QCOMPARE(draft.activeNarrowingCount(), 0);
    }

    // Years from 0 to 60 are accepted. Anything else, such as 61 or -1, is stored as no answer and
    // not clamped to the nearest limit. Only an accepted answer replaces the legacy ranges;
    // without one they stay in force.
    void selectCandidateExperienceYears_data()
    {
        QTest::addColumn<std::optional<int>>("years");
        QTest::addColumn<std::optional<int>>("stored");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("legacyKept");
        QTest::newRow("0 is an answer") << std::optional<int>(0) << std::optional<int>(0) << true << false;
        QTest::newRow("60 is the last") << std::optional<int>(60) << std::optional<int>(60) << true << false;
        QTest::newRow("61 is none") << std::optional<int>(61) << std::optional<int>() << false << true;
        QTest::newRow("negative is none") << std::optional<int>(-1) << std::optional<int>() << false << true;
        QTest::newRow("prefer not to say") << std::optional<int>() << std::optional<int>() << false << true;
    }
    void selectCandidateExperienceYears()
    {
        QFETCH(std::optional<int>, years);
        QFETCH(std::optional<int>, stored);
        QFETCH(bool, active);
        QFETCH(bool, legacyKept);
        // The draft starts with 7 years, an active filter and a legacy range, so each row has to
        // overwrite or keep something real. In the rows without a valid answer, the old 7 must be
        // gone.
        FilterControlRoomDraft draft = edited([](auto &d) {
            d.candidateExperienceYears = 7;
            d.experienceFilterActive = true;
            d.legacyExperienceRanges = {ExperienceRange::TwoToFour};
        });
        draft.selectCandidateExperienceYears(years);
        QCOMPARE(draft.candidateExperienceYears, stored);
        QCOMPARE(draft.experienceFilterActive, active);
        // The version becomes 1 in every row, also when the answer is none: declining to say is
        // recorded as a choice too.
        QCOMPARE(draft.experienceFilterVersion, qint64(1));
        QCOMPARE(draft.legacyExperienceRanges.isEmpty(), !legacyKept);
    }

    // The empty list stands for every role, which gives the toggle its edge cases. A click on an
    // empty list selects just that role, removing the last role leads back to the empty list, and
    // adding the last missing role does the same.
    void roleToggle_data()
    {
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("expected");
        QStringList thirteen = everyFunction();
        thirteen.removeAll(QStringLiteral("other"));
        QTest::newRow("from every role to one") << QStringList{} << "sales" << QStringList{"sales"};
        QTest::newRow("the last one back to every role") << QStringList{"sales"} << "sales" << QStringList{};
        // Seeding does not remove duplicates, so a stored list may hold a role twice. Removing
        // only the first copy would leave the role selected after the click.
        QTest::newRow("every copy removed") << QStringList{"data", "sales", "sales"} << "sales" << QStringList{"data"};
        // A new role goes to the end and the list is not sorted: the result is sales, data, while
        // normalising would give data, sales.
        QTest::newRow("appended") << QStringList{"sales"} << "data" << QStringList{"sales", "data"};
        QTest::newRow("the fourteenth collapses to every role") << thirteen << "other" << QStringList{};
        // A full list is treated like the empty one, so the click leaves only legal. Plain removal
        // would have left the other thirteen.
        QTest::newRow("from the whole catalogue to one") << everyFunction() << "legal" << QStringList{"legal"};
    }
    void roleToggle()
    {
        QFETCH(QStringList, current);
        QFETCH(QString, clicked);
        QFETCH(QStringList, expected);
        FilterControlRoomDraft draft = usDraft();
        draft.wantedJobFunctions = current;
        draft.toggleWantedJobFunction(clicked);
        QCOMPARE(draft.wantedJobFunctions, expected);
    }

    // Each group of filters adds at most one, however many values it holds. The draft is not
    // normalised first, so the count itself has to ignore leftovers that have no effect.
    void activeNarrowingCount_data()
    {
        QTest::addColumn<FilterControlRoomDraft>("draft");
        QTest::addColumn<int>("count");
        // The US alone is the baseline region and counts 0, as do no region and every region;
        // another selection, such as Canada alone, counts 1.
        QTest::newRow("the US alone") << usDraft() << 0;
        QTest::newRow("no region") << edited([](auto &d) { d.locationFilters.clear(); }) << 0;
        QTest::newRow("every region") << edited([](auto &d) { d.locationFilters = LocationRegions::allRegions(); }) << 0;
        QTest::newRow("Canada") << edited([](auto &d) { d.locationFilters = {LocationRegion::Canada}; }) << 1;
        QTest::newRow("Canada with a province") << edited([](auto &d) {
            d.locationFilters = {LocationRegion::Canada};
            d.caProvinceFilters = {QStringLiteral("ON")};
        }) << 2;
        // Only the US is selected, so NY adds 1 and the leftover ON adds nothing.
        QTest::newRow("US codes count, province codes without Canada do not") << edited([](auto &d) {
            d.usStateFilters = {QStringLiteral("NY")};
            d.caProvinceFilters = {QStringLiteral("ON")};
        }) << 1;
        QTest::newRow("roles, canonically") << edited([](auto &d) { d.wantedJobFunctions = {QStringLiteral("Sales ")}; })
                                            << 1;
        QTest::newRow("all fourteen roles do not") << edited([](auto &d) { d.wantedJobFunctions = everyFunction(); }) << 0;
        QTest::newRow("every level does not") << edited([](auto &d) {
            d.jobModality = JobModality::Internship;
            d.internshipLevels = everyInternshipLevel;
        }) << 0;
        QTest::newRow("one level") << edited([](auto &d) {
            d.jobModality = JobModality::All;
            d.internshipLevels = {InternshipLevel::Mba};
        }) << 1;
        QTest::newRow("levels never count for full-time") << edited([](auto &d) { d.internshipLevels = {InternshipLevel::Mba}; })
                                                          << 0;
        // Years count only together with the active flag and only where the job type is not
        // internships; the two rows below remove one condition each. A legacy range needs no
        // active flag.
        QTest::newRow("years, for full-time") << edited([](auto &d) {
            d.candidateExperienceYears = 3;
            d.experienceFilterActive = true;
        }) << 1;
        QTest::newRow("years do not count for internships") << edited([](auto &d) {
            d.jobModality = JobModality::Internship;
            d.candidateExperienceYears = 3;
            d.experienceFilterActive = true;
        }) << 0;
        QTest::newRow("years switched off do not") << edited([](auto &d) { d.candidateExperienceYears = 3; }) << 0;
        QTest::newRow("a legacy range") << edited([](auto &d) { d.legacyExperienceRanges = {ExperienceRange::SixPlus}; })
                                        << 1;
        QTest::newRow("sponsorship need, job type and alerts never count") << edited([](auto &d) {
            d.needsSponsorship = true;
            d.jobModality = JobModality::All;
            d.internshipLevels = everyInternshipLevel;
            d.notificationFrequency = QStringLiteral("off");
            d.notificationsFavoritesOnly = true;
        }) << 0;
        // The eight are roles, regions, US codes, province codes, work arrangement, experience,
        // levels and sponsorship filter. The job type is All so that both experience and levels
        // can count; full-time would drop the levels and internships the years.
        QTest::newRow("all eight") << edited([](auto &d) {
            d.wantedJobFunctions = {QStringLiteral("data")};
            d.locationFilters = {LocationRegion::Us, LocationRegion::Canada};
            d.usStateFilters = {QStringLiteral("CA")};
            d.caProvinceFilters = {QStringLiteral("BC")};
            d.workArrangements = {JobWorkArrangement::Remote};
            d.jobModality = JobModality::All;
            d.legacyExperienceRanges = {ExperienceRange::ZeroToTwo};
            d.internshipLevels = {InternshipLevel::Graduate};
            d.sponsorshipFilter = SponsorshipFilterMode::ExcludeNo;
        }) << 8;
    }
    void activeNarrowingCount()
    {
        QFETCH(FilterControlRoomDraft, draft);
        QFETCH(int, count);
        QCOMPARE(draft.activeNarrowingCount(), count);
    }

    // The draft has one filter of its own, so 1 is the floor and each switch that is on adds one.
    // An absent second switch adds nothing, the same as one that is off: true with no value gives
    // 1 + 1 = 2.
    void activeFilterCountAddsTheFeedSwitches_data()
    {
        QTest::addColumn<std::optional<JobFeedOptions>>("options");
        QTest::addColumn<int>("count");
        QTest::newRow("no switches") << std::optional<JobFeedOptions>() << 1;
        QTest::newRow("both off") << std::optional<JobFeedOptions>(JobFeedOptions{false, false}) << 1;
        QTest::newRow("no best match order") << std::optional<JobFeedOptions>(JobFeedOptions{true, std::nullopt}) << 2;
        QTest::newRow("both on") << std::optional<JobFeedOptions>(JobFeedOptions{true, true}) << 3;
    }
    void activeFilterCountAddsTheFeedSwitches()
    {
        QFETCH(std::optional<JobFeedOptions>, options);
        QFETCH(int, count);
        const FilterControlRoomDraft draft = edited([](auto &d) { d.workArrangements = {JobWorkArrangement::Remote}; });
        QCOMPARE(draft.activeFilterCount(options), count);
    }

    void rebaseKeepsTheUsersEditsOnTheServersCopy()
    {
        // Three drafts take part: the one being edited, the server's newer copy and the reference
        // the edit began from. Fields in which the edit differs from the reference win; the rest
        // come from the server. Passing server and reference in the wrong order would change which
        // fields count as edited.
        const FilterControlRoomDraft reference = usDraft();
        const FilterControlRoomDraft server = edited([](auto &d) {
            d.jobModality = JobModality::All;
            d.internshipLevels = everyInternshipLevel;
            d.wantedJobFunctions = {QStringLiteral("legal")};
            d.candidateExperienceYears = 9;
            d.experienceFilterVersion = 2;
            d.experienceFilterActive = true;
        });
        const FilterControlRoomDraft rolesOnly = edited([](auto &d) {
            d.wantedJobFunctions = {QStringLiteral("sales"), QStringLiteral("data")};
        });
        FilterControlRoomDraft expected = server;
        // The server's legal is replaced, not merged with the user's roles, and the result comes
        // out in canonical order.
        expected.wantedJobFunctions = {QStringLiteral("data"), QStringLiteral("sales")}; // normalised
        QCOMPARE(rolesOnly.rebased(server, reference), expected);

        // An experience edit carries all four experience fields, the legacy ranges too.
        const FilterControlRoomDraft legacy = edited([](auto &d) {
            d.legacyExperienceRanges = {ExperienceRange::FourToSix};
            d.experienceFilterVersion = 1;
        });
        // The user touched only the ranges and the version, yet the server's 9 years and active
        // flag must go too. Mixing the two sides would create an experience setting that neither
        // of them held. The roles fall back to the server's legal, as they were not edited here.
        expected = server;
        expected.candidateExperienceYears.reset();
        expected.experienceFilterVersion = 1;
        expected.experienceFilterActive = false;
        expected.legacyExperienceRanges = {ExperienceRange::FourToSix};
        QCOMPARE(legacy.rebased(server, reference), expected);
    }

    // The explicit flag follows the job type, not the number of levels: the last row picks none
    // and still expects true, while full-time expects false. Levels live in an unordered set, so
    // they are sorted when written to give a stable list.
    void applyingWritesTheSavedFields_data()
    {
        QTest::addColumn<FilterControlRoomDraft>("draft");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<bool>("levelsExplicit");
        QTest::newRow("full-time drops the levels it still holds")
            << edited([](auto &d) { d.internshipLevels = {InternshipLevel::Mba}; }) << "us" << QStringList{} << false;
        QTest::newRow("internship levels sorted by server string") << edited([](auto &d) {
            d.jobModality = JobModality::Internship;
            d.internshipLevels = {InternshipLevel::NotSpecified, InternshipLevel::Graduate, InternshipLevel::Mba};
            d.locationFilters = {LocationRegion::Us, LocationRegion::Europe};
        }) << "europe,us" << QStringList{"graduate", "mba", "not_specified"} << true;
        QTest::newRow("every region is all") << edited([](auto &d) {
            d.jobModality = JobModality::All;
            d.locationFilters = LocationRegions::allRegions();
        }) << "all" << QStringList{} << true;
    }
    void applyingWritesTheSavedFields()
    {
        QFETCH(FilterControlRoomDraft, draft);
        QFETCH(QString, location);
        QFETCH(QStringList, levels);
        QFETCH(bool, levelsExplicit);
        // The first two values are not part of the draft and must come through unchanged, which
        // shows that applying() edits the given preferences and does not build new ones. The
        // stored undergraduate level has to be replaced in every row.
        JobPreferences stored;
        stored.wantsPM = true;
        stored.discoveryPreferenceRevision = 41;
        stored.internshipLevels = {QStringLiteral("undergraduate")};
        // The mixed case and order are deliberate: data, sales is expected back, so the roles are
        // normalised on the way out even though the draft was not normalised beforehand.
        draft.wantedJobFunctions = {QStringLiteral("Sales"), QStringLiteral("data")};
        draft.needsSponsorship = true;
        draft.candidateExperienceYears = 6;
        draft.experienceFilterVersion = 1;
        draft.experienceFilterActive = true;
        draft.legacyExperienceRanges = {ExperienceRange::SixPlus};
        draft.notificationFrequency = QStringLiteral("daily_digest");
        draft.favoritesDailyDigest = false;
        draft.usStateFilters = {QStringLiteral("NY")};
        draft.workArrangements = {JobWorkArrangement::Remote};
        draft.sponsorshipFilter = SponsorshipFilterMode::OnlyYes;

        const JobPreferences written = draft.applying(stored);
        QVERIFY(written.wantsPM);
        QCOMPARE(written.discoveryPreferenceRevision, qint64(41));
        QCOMPARE(written.wantedJobFunctions, (QStringList{"data", "sales"}));
        QCOMPARE(written.locationFilterStorage, location);
        QCOMPARE(written.jobModality, draft.jobModality);
        QVERIFY(written.needsSponsorship);
        QCOMPARE(written.candidateExperienceYears, std::optional<int>(6));
        QCOMPARE(written.experienceFilterVersion, qint64(1));
        QVERIFY(written.experienceFilterActive);
        // The draft's legacy ranges are stored under the plain name experienceRanges.
        QCOMPARE(written.experienceRanges, QSet<ExperienceRange>{ExperienceRange::SixPlus});
        QCOMPARE(written.notificationFrequency, QStringLiteral("daily_digest"));
        QVERIFY(!written.favoritesDailyDigest);
        QCOMPARE(written.usStateFilters, QSet<QString>{QStringLiteral("NY")});
        QCOMPARE(written.internshipLevels, levels);
        QCOMPARE(written.internshipLevelsExplicitlySet, levelsExplicit);
    }

    // The counts act as a reminder: adding a field breaks them until someone decides whether it is
    // saved and whether it affects the feed. Raw names must survive a round trip, and an unknown,
    // wrongly capitalised or empty name gives no value instead of a default.
    void fieldVocabulary()
    {
        QCOMPARE(FilterFields::allCases().size(), 13);
        for (DraftField field : FilterFields::allCases())
            QCOMPARE(FilterFields::fromRawValue(FilterFields::rawValue(field)), std::optional<DraftField>(field));
        QCOMPARE(FilterFields::rawValue(DraftField::NotificationDailyDigest), QStringLiteral("notificationDailyDigest"));
        QVERIFY(!FilterFields::fromRawValue(u"Roles"));
        QVERIFY(!FilterFields::fromRawValue(u""));
        QCOMPARE(FilterFields::feedAffecting().size(), 9);
        QVERIFY(!FilterFields::feedAffecting().contains(DraftField::Sponsorship));
        // 11 is the 13 fields less the two session filters, work arrangement and sponsorship
        // filter, which are not written to the preferences.
        QCOMPARE(FilterFields::persisted().size(), 11);
        QVERIFY(!FilterFields::persisted().contains(DraftField::WorkArrangement));
        QVERIFY(!FilterFields::persisted().contains(DraftField::SponsorshipFilter));
    }

    // Two questions decide the plan: does a changed field have to be saved, and does one affect
    // the feed? Session filters only refresh, and the alert frequency only saves.
    void commitPlan_data()
    {
        QTest::addColumn<FilterControlRoomDraft>("draft");
        QTest::addColumn<QString>("plan");
        QTest::newRow("nothing") << usDraft() << "nothing";
        QTest::newRow("session filters alone") << edited([](auto &d) {
            d.workArrangements = {JobWorkArrangement::Remote};
            d.sponsorshipFilter = SponsorshipFilterMode::OnlyYes;
        }) << "browse, refresh";
        QTest::newRow("roles") << edited([](auto &d) { d.wantedJobFunctions = {QStringLiteral("data")}; })
                               << "save, refresh";
        QTest::newRow("alert frequency alone") << edited([](auto &d) { d.notificationFrequency = QStringLiteral("off"); })
                                               << "save";
        // Each field supplies half of the answer: the sponsorship need has to be saved but does
        // not affect the feed, and the work arrangement refreshes it but is not saved. A single
        // save with a refresh covers both.
        QTest::newRow("sponsorship need with a session filter") << edited([](auto &d) {
            d.needsSponsorship = true;
            d.workArrangements = {JobWorkArrangement::Hybrid};
        }) << "save, refresh";
    }
    void commitPlan()
    {
        QFETCH(FilterControlRoomDraft, draft);
        QFETCH(QString, plan);
        // The starting draft comes first and the edited one second.
        QCOMPARE(describedPlan(FilterCommitPlan::make(usDraft(), draft)), plan);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// below, after the full class definition.
PELLORA_TEST_APPLESS_MAIN(TestFilterControlRoomDraft)
#include "tst_filtercontrolroomdraft.moc"
