/*
 * Checks the plain text that SettingsDiscoverySummary builds from a filter draft. Tests start from
 * a draft limited to the US, set the fields that feed one line, construct a summary and compare
 * that line with exact wording. Row tables cover roles, location, job type and additional details,
 * including the order of the parts. A QSet has no order of its own, so the order in the expected
 * text has to come from the summary.
 */
#include "harness/TestRegistry.h"
#include "state/SettingsDiscoverySummary.h"

#include <QTest>

namespace {

// The common starting point: the US as the one region and the draft's own defaults elsewhere. The
// first test relies on this counting as no active filter.
FilterControlRoomDraft summaryDraft()
{
    FilterControlRoomDraft draft;
    draft.locationFilters = {LocationRegion::Us};
    return draft;
}

} // namespace

// A filter control room draft read back as plain lines.
class TestSettingsDiscoverySummary : public QObject
{
    Q_OBJECT

private slots:
    void theDefaultsReadPlainly()
    {
        const SettingsDiscoverySummary summary(summaryDraft());
        QCOMPARE(summary.activeFilterCount, 0);
        QCOMPARE(summary.roles, QStringLiteral("All roles"));
        QCOMPARE(summary.location, QStringLiteral("US"));
        QCOMPARE(summary.jobType, QStringLiteral("Full-Time"));
        QVERIFY(summary.additionalDetails.isEmpty());
    }

    void roles_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("line");
        // Given as sales, data and read back as "Data, Sales": the line does not follow the order
        // of the input.
        QTest::newRow("sorted display names") << QStringList{"sales", "data"} << "Data, Sales";
        // Stray spaces and capitals are tolerated, an unknown role is left out, and "partnerships"
        // reads as "BD & Partnerships".
        QTest::newRow("canonical first") << QStringList{" Sales", "bogus", "partnerships"} << "BD & Partnerships, Sales";
        QTest::newRow("none") << QStringList{} << "All roles";
    }
    void roles()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, line);
        FilterControlRoomDraft draft = summaryDraft();
        draft.wantedJobFunctions = roles;
        QCOMPARE(SettingsDiscoverySummary(draft).roles, line);
    }

    void location_data()
    {
        QTest::addColumn<LocationRegionSet>("regions");
        QTest::addColumn<QSet<QString>>("states");
        QTest::addColumn<QSet<QString>>("provinces");
        QTest::addColumn<QString>("line");
        // Europe is named first here and NY before CA, yet the line reads US before Europe and CA
        // before NY.
        QTest::newRow("regions in order, codes sorted")
            << LocationRegionSet{LocationRegion::Europe, LocationRegion::Us} << QSet<QString>{"NY", "CA"} << QSet<QString>{}
            << QStringLiteral("US + Europe \u00b7 CA, NY");
        // The lower-case "wa" is shown as WA. States stay ahead of provinces, so WA precedes BC;
        // sorting applies within each group.
        QTest::newRow("US codes, then provinces")
            << LocationRegionSet{LocationRegion::Canada, LocationRegion::Us} << QSet<QString>{"wa"} << QSet<QString>{"ON", "BC"}
            << QStringLiteral("US + Canada \u00b7 WA, BC, ON");
        // The draft still holds NY and ON, but with neither the US nor Canada chosen they must not
        // show.
        QTest::newRow("codes of a country not chosen are left out")
            << LocationRegionSet{LocationRegion::Asia} << QSet<QString>{"NY"} << QSet<QString>{"ON"} << "Asia";
        // An empty region set reads the same as a full one.
        QTest::newRow("no region") << LocationRegionSet{} << QSet<QString>{} << QSet<QString>{} << "All Regions";
        // The region names fold into "All Regions", but the US is among them, so its code still
        // follows.
        QTest::newRow("every region, with codes") << LocationRegions::allRegions() << QSet<QString>{"TX"} << QSet<QString>{}
                                                  << QStringLiteral("All Regions \u00b7 TX");
    }
    void location()
    {
        QFETCH(LocationRegionSet, regions);
        QFETCH(QSet<QString>, states);
        QFETCH(QSet<QString>, provinces);
        QFETCH(QString, line);
        FilterControlRoomDraft draft = summaryDraft();
        draft.locationFilters = regions;
        draft.usStateFilters = states;
        draft.caProvinceFilters = provinces;
        QCOMPARE(SettingsDiscoverySummary(draft).location, line);
    }

    void jobType_data()
    {
        QTest::addColumn<JobModality>("modality");
        QTest::addColumn<QSet<InternshipLevel>>("levels");
        QTest::addColumn<QString>("line");
        // Levels left in the draft have no effect while the modality is full-time.
        QTest::newRow("full-time, whatever the levels") << JobModality::FullTime << QSet<InternshipLevel>{InternshipLevel::Mba}
                                                        << "Full-Time";
        // With no level chosen, the separator goes too and the modality stands alone.
        QTest::newRow("internships, no level") << JobModality::Internship << QSet<InternshipLevel>{} << "Internships";
        QTest::newRow("all, no level") << JobModality::All << QSet<InternshipLevel>{} << "All";
        QTest::newRow("levels sorted") << JobModality::Internship
                                       << QSet<InternshipLevel>{InternshipLevel::Mba, InternshipLevel::Graduate}
                                       << QStringLiteral("Internships \u00b7 Graduate, MBA");
    }
    void jobType()
    {
        QFETCH(JobModality, modality);
        QFETCH(QSet<InternshipLevel>, levels);
        QFETCH(QString, line);
        FilterControlRoomDraft draft = summaryDraft();
        draft.jobModality = modality;
        draft.internshipLevels = levels;
        QCOMPARE(SettingsDiscoverySummary(draft).jobType, line);
    }

    void additionalDetails_data()
    {
        QTest::addColumn<JobModality>("modality");
        QTest::addColumn<QStringList>("details");
        // Fixes the order of the groups as well as the wording: arrangements, the candidate's
        // years, ranges from low to high, then sponsorship.
        QTest::newRow("full-time: arrangements, years, ranges, sponsorship")
            << JobModality::FullTime
            << QStringList{"In person", "Remote", "1 year", "0-2 years", "6+ years", QStringLiteral("Only \u201cSponsors visa\u201d")};
        // The draft is the same but for its modality; its years and ranges remain set and yield no
        // lines.
        QTest::newRow("internships: no experience")
            << JobModality::Internship << QStringList{"In person", "Remote", QStringLiteral("Only \u201cSponsors visa\u201d")};
    }
    void additionalDetails()
    {
        QFETCH(JobModality, modality);
        QFETCH(QStringList, details);
        FilterControlRoomDraft draft = summaryDraft();
        draft.jobModality = modality;
        // Arrangements and ranges are written in the reverse of the expected order, so the lines
        // cannot pass by merely echoing this code.
        draft.workArrangements = {JobWorkArrangement::Remote, JobWorkArrangement::InPerson};
        draft.candidateExperienceYears = 1;
        draft.experienceFilterActive = true;
        draft.legacyExperienceRanges = {ExperienceRange::SixPlus, ExperienceRange::ZeroToTwo};
        draft.sponsorshipFilter = SponsorshipFilterMode::OnlyYes;
        const SettingsDiscoverySummary summary(draft);
        QCOMPARE(summary.additionalDetails, details);
        // The count comes from the draft's own tally and need not equal the number of lines.
        QCOMPARE(summary.activeFilterCount, draft.activeNarrowingCount());
    }

    void yearsReadAsThePickerSaysThem()
    {
        FilterControlRoomDraft draft = summaryDraft();
        draft.candidateExperienceYears = 45;
        draft.experienceFilterActive = true;
        // Years are capped in the text: 45 reads as "20+ years", where 1 in the table above reads
        // as "1 year".
        QCOMPARE(SettingsDiscoverySummary(draft).additionalDetails, QStringList{"20+ years"});
        draft.experienceFilterActive = false; // switched off: not a filter
        // The 45 years are still in the draft; the switch alone decides whether they show.
        QVERIFY(SettingsDiscoverySummary(draft).additionalDetails.isEmpty());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestSettingsDiscoverySummary)
#include "tst_settingsdiscoverysummary.moc"
