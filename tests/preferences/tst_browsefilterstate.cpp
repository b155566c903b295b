/*
 * Checks how the browse filters are seeded from saved preferences, edited, committed and turned
 * into request values. Each test gets a new state object that reads `m_stored` through a callback,
 * so writing to that field changes what the state finds on its next read. Two things are watched
 * throughout: the filter generation, which a commit raises by one, and the application-wide
 * notices, which only some commits post. Many tests therefore assert both, since a commit without
 * a notice is a valid outcome.
 */
#include "harness/TestRegistry.h"
#include "core/AppEvents.h"
#include "preferences/BrowseFilterState.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>


namespace {

using Levels = QSet<InternshipLevel>;
// Includes NotSpecified, so "all" means four levels, the number the QML-facing test expects.
const Levels allLevels{InternshipLevel::Undergraduate, InternshipLevel::Graduate, InternshipLevel::Mba,
                       InternshipLevel::NotSpecified};

// The flag is a separate argument because an empty list is ambiguous: it stands for all levels
// when the flag is false and for none when it is true.
JobPreferences internshipPreferences(const QStringList &levels, bool explicitlySet)
{
    JobPreferences p;
    p.jobModality = JobModality::Internship;
    p.internshipLevels = levels;
    p.internshipLevelsExplicitlySet = explicitlySet;
    return p;
}

} // namespace

class TestBrowseFilterState : public QObject
{
    Q_OBJECT

    JobPreferences m_stored; // what the application store currently holds
    std::unique_ptr<BrowseFilterState> m_state;
    QStringList m_events;    // notifications in the order they were posted
    quint64 m_generationAtBrowseNotice = 0;

    BrowseFilterState &state() { return *m_state; }

private slots:
    void initTestCase()
    {
        // Connected once for the whole run; doing this in init() would add another connection per
        // test and duplicate the entries. The handler goes through `m_state` at call time, so it
        // reads the current test's object, and it records the generation as a listener would see
        // it during the notice.
        connect(&AppEvents::shared(), &AppEvents::pelloraBrowseFiltersDidChange, this, [this] {
            m_events << "browse";
            m_generationAtBrowseNotice = m_state->filterGeneration();
        });
        connect(&AppEvents::shared(), &AppEvents::pelloraJobFeedPreferencesDidChange, this,
                [this] { m_events << "feedPreferences"; });
    }

    void init()
    {
        // The stored preferences must be in place before the state is built, because the
        // constructor reads them. The events are cleared last, so nothing from the previous test
        // or from construction is counted.
        m_stored = JobPreferences{};
        m_stored.usStateFilters = {"CA"};
        m_state = std::make_unique<BrowseFilterState>([this] { return m_stored; });
        m_events.clear();
    }

    void createdFromThePreferencesWithoutCommitting()
    {
        // A second object is needed here, since the one from init() was built before these
        // changes. No levels are saved, so modality All brings in all four.
        m_stored.setLocationFilterValue(u"canada,europe");
        m_stored.jobModality = JobModality::All;
        BrowseFilterState fresh([this] { return m_stored; });
        QCOMPARE(fresh.modality(), JobModality::All);
        QCOMPARE(fresh.locationFilters(), (LocationRegionSet{LocationRegion::Canada, LocationRegion::Europe}));
        QCOMPARE(fresh.internshipLevels(), allLevels);
        QCOMPARE(fresh.filterGeneration(), quint64(0));
        QVERIFY(m_events.isEmpty());
    }

    void seedingUnchangedPreferencesCommitsNothing()
    {
        QSignalSpy generation(&state(), &BrowseFilterState::filterGenerationChanged);
        // The second argument asks for the session-only filters to be cleared, the third for a
        // commit if something changed. Here nothing differs from what the constructor read, so
        // even a requested commit does not happen.
        state().seedFromPreferences(m_stored, false, true);
        QCOMPARE(state().filterGeneration(), quint64(0));
        QCOMPARE(generation.count(), 0);
        QVERIFY(m_events.isEmpty());
    }

    void seedingANewModalityCommitsQuietly()
    {
        QSignalSpy modality(&state(), &BrowseFilterState::modalityChanged);
        JobPreferences p = m_stored;
        p.jobModality = JobModality::All;
        state().seedFromPreferences(p, false, true);
        // A changed modality raises the generation but posts nothing; in these tests the notices
        // follow changes to the state or province codes.
        QCOMPARE(state().filterGeneration(), quint64(1));
        QCOMPARE(modality.count(), 1);
        QVERIFY(m_events.isEmpty());
    }

    void seedingNewStateCodesAnnouncesBoth()
    {
        JobPreferences p = m_stored;
        p.usStateFilters = {"CA", "NY"};
        state().seedFromPreferences(p, false, true);
        // Two notices come from a single commit, so the generation is 1 and not 2. It must be
        // raised before the first notice goes out, or a listener reloading at that moment would
        // still see the old number.
        QCOMPARE(state().filterGeneration(), quint64(1));
        QCOMPARE(m_events, QStringList({"browse", "feedPreferences"}));
        QCOMPARE(m_generationAtBrowseNotice, quint64(1)); // listeners already see the new generation
    }

    void codesThatNormaliseAlikeAreUnchanged()
    {
        JobPreferences p = m_stored;
        // " ca" is trimmed and upper-cased to "CA", and "ZZ" is dropped as unknown. What remains
        // is {"CA"}, equal to the codes from init(), so the comparison has to be made on
        // normalised codes.
        p.usStateFilters = {" ca", "ZZ"};
        state().seedFromPreferences(p, false, true);
        QCOMPARE(state().filterGeneration(), quint64(0));
        QVERIFY(m_events.isEmpty());
    }

    void seedingWithoutCommitOnlyWritesFields()
    {
        JobPreferences p = m_stored;
        p.jobModality = JobModality::Internship;
        p.usStateFilters = {"TX"};
        // Without a commit the new values still become the baseline for later comparisons. A
        // change seeded this way is not made up for by a later committing seed with the same
        // preferences.
        state().seedFromPreferences(p, false, false);
        QCOMPARE(state().modality(), JobModality::Internship);
        QCOMPARE(state().filterGeneration(), quint64(0));
        QVERIFY(m_events.isEmpty());
        // The codes were remembered, so seeding them again is no change.
        state().seedFromPreferences(p, false, true);
        QCOMPARE(state().filterGeneration(), quint64(0));
    }

    void sessionOnlyFiltersSurviveSeedingUntilAReset()
    {
        // These two filters are not taken from the preferences, so an ordinary seed has nothing to
        // replace them with and leaves them alone. Setting them does not commit either, which is
        // why the generation is still 0 below.
        state().setWorkArrangements({JobWorkArrangement::Remote});
        state().setSponsorshipFilter(SponsorshipFilterMode::OnlyYes);
        state().seedFromPreferences(m_stored, false, true);
        QCOMPARE(state().workArrangements(), QSet<JobWorkArrangement>{JobWorkArrangement::Remote});
        QCOMPARE(state().sponsorshipFilter(), SponsorshipFilterMode::OnlyYes);
        QCOMPARE(state().filterGeneration(), quint64(0));

        state().seedFromPreferences(m_stored, true, true);
        QVERIFY(state().workArrangements().isEmpty());
        QCOMPARE(state().sponsorshipFilter(), SponsorshipFilterMode::All);
        QCOMPARE(state().filterGeneration(), quint64(1)); // the clearing alone is a change
        QVERIFY(m_events.isEmpty());
    }

    void seededInternshipLevels_data()
    {
        // Saved names are matched case-sensitively. "MBA" and "phd" are both unknown, which leaves
        // nothing and falls back to all levels, while "mba" and "phd" keep the one known level.
        // Full time gives no levels even when some were explicitly saved.
        QTest::addColumn<JobPreferences>("preferences");
        QTest::addColumn<Levels>("expected");
        JobPreferences fullTime;
        fullTime.internshipLevels = {"mba"};
        fullTime.internshipLevelsExplicitlySet = true;
        QTest::newRow("full time ignores levels") << fullTime << Levels{};
        QTest::newRow("nothing saved means all") << internshipPreferences({}, false) << allLevels;
        QTest::newRow("explicitly none") << internshipPreferences({}, true) << Levels{};
        QTest::newRow("unknown only means all") << internshipPreferences({"MBA", "phd"}, false) << allLevels;
        QTest::newRow("saved levels") << internshipPreferences({"mba", "phd"}, false) << Levels{InternshipLevel::Mba};
    }
    void seededInternshipLevels()
    {
        QFETCH(JobPreferences, preferences);
        QTEST(BrowseFilterState::internshipLevelsFrom(preferences), "expected");
    }

    void setModalityKeepsLevelsConsistent()
    {
        // The state starts as full time with no levels. Internship fills an empty set with all
        // four, All keeps the chosen {Mba}, and full time empties the set. None of these setters
        // commits, so the generation stays 0.
        state().setModality(JobModality::Internship);
        QCOMPARE(state().internshipLevels(), allLevels);
        state().setInternshipLevels({InternshipLevel::Mba});
        state().setModality(JobModality::All);
        QCOMPARE(state().internshipLevels(), Levels{InternshipLevel::Mba});
        state().setModality(JobModality::FullTime);
        QVERIFY(state().internshipLevels().isEmpty());
        QCOMPARE(state().filterGeneration(), quint64(0));
    }

    void selectAllLevelsCommitsWithoutPosting()
    {
        // The modality is still full time here, so this call fills the levels regardless of it,
        // and unlike the plain setters it commits on its own.
        state().selectAllInternshipLevels();
        QCOMPARE(state().internshipLevels(), allLevels);
        QCOMPARE(state().filterGeneration(), quint64(1));
        QVERIFY(m_events.isEmpty());
    }

    void resetAlwaysCommits()
    {
        // A reset raises the generation even when nothing differs, hence 1 and then 2. Notices
        // still depend on the codes: they appear only after the stored preferences gain "ON",
        // which the reset picks up through the callback.
        state().resetToDefaults();
        QCOMPARE(state().filterGeneration(), quint64(1));
        state().resetToDefaults();
        QCOMPARE(state().filterGeneration(), quint64(2));
        QVERIFY(m_events.isEmpty());
        m_stored.caProvinceFilters = {"ON"};
        state().resetToDefaults();
        QCOMPARE(m_events, QStringList({"browse", "feedPreferences"}));
    }

    void commitAnnouncesOnlyWhenAsked()
    {
        // The argument controls the notice only. The silent call also raises the generation, so
        // the two calls together give 2.
        state().commitFilterChange(false);
        QVERIFY(m_events.isEmpty());
        state().commitFilterChange(true);
        QCOMPARE(m_events, QStringList{"browse"});
        QCOMPARE(state().filterGeneration(), quint64(2));
    }

    void requestValues()
    {
        // No value means the request carries no arrangement filter. That holds for an empty
        // selection and also for all four arrangements, as neither narrows anything.
        QVERIFY(!state().workArrangementsAPIValue());
        state().setWorkArrangements({JobWorkArrangement::Hybrid});
        QCOMPARE(state().workArrangementsAPIValue(), QString("hybrid"));
        // A QSet has no stable order, so the values are sorted before joining; otherwise the same
        // selection could give different strings.
        state().setWorkArrangements({JobWorkArrangement::Remote, JobWorkArrangement::InPerson});
        QCOMPARE(state().workArrangementsAPIValue(), QString("in_person,remote"));
        state().setWorkArrangements({JobWorkArrangement::Remote, JobWorkArrangement::Hybrid,
                                     JobWorkArrangement::InPerson, JobWorkArrangement::Unspecified});
        QVERIFY(!state().workArrangementsAPIValue());
        QCOMPARE(state().workArrangementDisplaySummary(), "Arrangement");
        state().setWorkArrangements({JobWorkArrangement::Remote, JobWorkArrangement::Hybrid,
                                     JobWorkArrangement::InPerson});
        // The summary names two entries and counts the rest: three selected less two named gives
        // "+1". With all four selected it falls back to the plain label.
        QCOMPARE(state().workArrangementDisplaySummary(), "Hybrid, In person +1");

        QVERIFY(!state().internshipLevelsAPIValue());
        state().setInternshipLevels({InternshipLevel::Undergraduate, InternshipLevel::Mba});
        QCOMPARE(state().internshipLevelsAPIValue(), QStringList({"mba", "undergraduate"}));

        state().setLocationFilters({LocationRegion::Europe, LocationRegion::Canada});
        QCOMPARE(state().locationString(), "canada,europe");
        QCOMPARE(state().locationDisplaySummary(), "Canada, Europe");
    }

    void nonDefaultFilters_data()
    {
        QTest::addColumn<JobModality>("modality");
        QTest::addColumn<LocationRegionSet>("regions");
        QTest::addColumn<Levels>("levels");
        QTest::addColumn<QString>("sponsorship");
        QTest::addColumn<bool>("expected");
        const LocationRegionSet us{LocationRegion::Us};
        // The baseline is full time, the US region alone, no levels and sponsorship "all". Regions
        // are compared as a whole set, so adding Canada to the US already counts as a difference.
        QTest::newRow("default") << JobModality::FullTime << us << Levels{} << "all" << false;
        QTest::newRow("us and canada") << JobModality::FullTime
                                       << LocationRegionSet{LocationRegion::Us, LocationRegion::Canada} << Levels{}
                                       << "all" << true;
        QTest::newRow("canada") << JobModality::FullTime << LocationRegionSet{LocationRegion::Canada} << Levels{}
                                << "all" << true;
        QTest::newRow("modality all") << JobModality::All << us << allLevels << "all" << true;
        QTest::newRow("a level on full time") << JobModality::FullTime << us << Levels{InternshipLevel::Graduate}
                                              << "all" << true;
        QTest::newRow("sponsorship") << JobModality::FullTime << us << Levels{} << "exclude_no" << true;
    }
    void nonDefaultFilters()
    {
        QFETCH(JobModality, modality);
        QFETCH(LocationRegionSet, regions);
        QFETCH(Levels, levels);
        QFETCH(QString, sponsorship);
        state().assignModality(modality);
        state().setLocationFilters(regions);
        // Written after the modality so that the row's own levels are what the check sees, even a
        // level combined with full time.
        state().setInternshipLevels(levels);
        // The optional is dereferenced unchecked, so the rows may only use raw values that the
        // parser knows.
        state().setSponsorshipFilter(*SponsorshipFilterModes::fromRawValue(sponsorship));
        QTEST(state().hasNonDefaultFilters(), "expected");
    }

    void preferenceSnapshotWritesTheSavedFilters()
    {
        state().setLocationFilters(LocationRegions::nonUSRegions());
        state().setInternshipLevels({InternshipLevel::Mba});
        JobPreferences base = m_stored;
        // The base carries levels and a state code that differ from the state object's. Full time
        // must wipe the levels and their flag, whereas "NY" must survive, because the codes come
        // from the base and not from the "CA" seeded in init().
        base.internshipLevels = {"graduate"};
        base.internshipLevelsExplicitlySet = true;
        base.usStateFilters = {"NY"};
        state().setWorkArrangements({JobWorkArrangement::Remote});

        JobPreferences snapshot = state().preferenceSnapshot(base);
        // The seven regions are stored sorted, and the same storage reads back as the single NonUS
        // choice.
        QCOMPARE(snapshot.locationFilterStorage, "africa,asia,canada,europe,latam,middle_east,oceania");
        QCOMPARE(snapshot.locationFilter(), LocationFilter::NonUS);
        QCOMPARE(snapshot.internshipLevels, QStringList{}); // full time writes no levels
        QVERIFY(!snapshot.internshipLevelsExplicitlySet);
        QCOMPARE(snapshot.usStateFilters, QSet<QString>{"NY"});

        // {Mba} is not empty, so switching to internship keeps it. The snapshot then writes it and
        // marks it as explicitly set, replacing the base's "graduate".
        state().setModality(JobModality::Internship);
        snapshot = state().preferenceSnapshot(base);
        QCOMPARE(snapshot.jobModality, JobModality::Internship);
        QCOMPARE(snapshot.internshipLevels, QStringList{"mba"});
        QVERIFY(snapshot.internshipLevelsExplicitlySet);
    }

    void feedRequestsGetTheirFilterValues()
    {
        JobPreferences p = m_stored;
        // The inputs are deliberately untidy: "Product " becomes "product", "ny" becomes "NY", and
        // functions, ranges and codes come out sorted. These come from the preferences passed in,
        // while region, arrangement, sponsorship and modality come from the state.
        p.wantedJobFunctions = {"Product ", "data"};
        p.experienceRanges = {ExperienceRange::SixPlus, ExperienceRange::ZeroToTwo};
        p.usStateFilters = {"ny", "CA"};
        p.caProvinceFilters = {"ON"};
        p.discoveryPreferenceRevision = 9;
        state().setLocationFilters({LocationRegion::Us, LocationRegion::Europe});
        state().setWorkArrangements({JobWorkArrangement::Remote});
        state().setSponsorshipFilter(SponsorshipFilterMode::OnlyYes);

        NewJobsFilterSnapshot expected;
        expected.sponsorshipFilter = SponsorshipFilterMode::OnlyYes;
        expected.locationFilter = "europe,us";
        expected.jobModality = "full_time";
        expected.jobFunctions = {"data", "product"};
        expected.workArrangements = "remote";
        expected.experienceRanges = QStringList{"0-2", "6+"};
        expected.usStates = "CA,NY";
        expected.preferenceRevision = 9;
        // The whole snapshot is compared, so fields not set on `expected` must keep their
        // defaults. The "ON" province is such a case: Canada is not among the selected regions.
        QCOMPARE(state().newJobsFilterSnapshot(p), expected);

        state().setModality(JobModality::Internship);
        const NewJobsFilterSnapshot internships = state().newJobsFilterSnapshot(p);
        // Experience ranges are left out for internships although `p` still holds two. The levels
        // were filled by setModality(), so the explicitly empty marker stays false.
        QVERIFY(!internships.experienceRanges);
        QCOMPARE(internships.internshipLevels, QStringList({"graduate", "mba", "not_specified", "undergraduate"}));
        QVERIFY(!internships.explicitlyEmptyInternshipLevels);
    }

    void qmlFacingValues()
    {
        QSignalSpy filters(&state(), &BrowseFilterState::filtersChanged);
        // The unknown "narnia" is dropped and the rest is sorted. The second write gives the same
        // set in another order, so it counts as equal.
        state().setLocationFilterValues({"europe", "narnia", "canada"});
        QCOMPARE(state().locationFilterValues(), QStringList({"canada", "europe"}));
        state().setLocationFilterValues({"canada", "europe"});
        QCOMPARE(filters.count(), 1); // an equal write does not notify
        // An unknown value raises no error and leaves the filter at All.
        state().setSponsorshipFilterValue("bogus");
        QCOMPARE(state().sponsorshipFilter(), SponsorshipFilterMode::All);
        state().selectModality("internship");
        QCOMPARE(state().internshipLevelValues().size(), 4);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestBrowseFilterState)
#include "tst_browsefilterstate.moc"
