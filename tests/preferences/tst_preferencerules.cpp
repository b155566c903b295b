/*
 * Tests the rules applied to preferences after they are loaded: cleaning role lists, toggling
 * roles, building state and province request values, merging local edits with server data, and the
 * onboarding summaries. An empty role list means all roles, which is why full lists collapse and
 * why the last role cannot simply be switched off. The merge compares the local copy with the
 * baseline it started from and lays just the differences over the server's copy.
 */
#include "harness/TestRegistry.h"
#include "preferences/DiscoveryChildLocations.h"
#include "jobs/JobFunction.h"
#include "preferences/JobPreferences.h"

#include <QTest>


namespace {

QStringList allKeys()
{
    QStringList out;
    for (JobFunction f : JobFunctions::allCases())
        out.append(JobFunctions::rawValue(f));
    return out;
}

// Assigns the sets directly, bypassing the clean-up that decoding performs, so tests can feed in
// codes that are padded, lower-case or unknown.
JobPreferences withStates(const QSet<QString> &states, const QSet<QString> &provinces = {})
{
    JobPreferences p;
    p.usStateFilters = states;
    p.caProvinceFilters = provinces;
    return p;
}

} // namespace

class TestPreferenceRules : public QObject
{
    Q_OBJECT
private slots:
    void canonicalJobFunctions_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");
        QStringList reversed = allKeys();
        std::reverse(reversed.begin(), reversed.end());
        // Both spellings of product end up as one entry, the trailing space after design is
        // trimmed, astronaut is dropped as unknown, and the remaining two come out sorted.
        QTest::newRow("cleaned") << QStringList{"Product", "design ", "product", "astronaut"}
                                 << QStringList{"design", "product"};
        // Naming all 14 roles says the same as naming none, so the canonical form is the empty
        // list whatever the input order.
        QTest::newRow("all fourteen") << reversed << QStringList{};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void canonicalJobFunctions()
    {
        QFETCH(QStringList, input);
        QTEST(JobPreferences::canonicalJobFunctions(input), "expected");
    }

    void legacyRoleBooleans()
    {
        using Flags = JobPreferences::LegacyRoleBooleans;
        // The full list means no restriction, so no flag is set, although it contains the roles
        // behind all three.
        QCOMPARE(JobPreferences::legacyRoleBooleans(allKeys()), (Flags{false, false, false}));
        QCOMPARE(JobPreferences::legacyRoleBooleans({"operations"}), (Flags{false, true, false}));
        QCOMPARE(JobPreferences::legacyRoleBooleans({" Product", "partnerships"}), (Flags{true, false, true}));
        // The two conversions are not exact inverses: operations alone sets the middle flag, but
        // that flag expands to both strategy and operations. The result comes in a fixed order,
        // not alphabetical, so it still has to be canonicalised.
        QCOMPARE(JobPreferences::jobFunctionsFromLegacyBooleans(true, true, true),
                 QStringList({"product", "strategy", "operations", "partnerships"}));
        QCOMPARE(JobPreferences::jobFunctionsFromLegacyBooleans(false, false, false), QStringList{});
    }

    void allRolesPicker()
    {
        QVERIFY(JobPreferences::isJobFunctionEnabledForAllRolesUI("sales", {}));
        QVERIFY(!JobPreferences::isJobFunctionEnabledForAllRolesUI("sales", {"data"}));
        // Entries in the list are cleaned before the comparison, but the key being asked about is
        // not, so callers must pass it as the exact raw key.
        QVERIFY(!JobPreferences::isJobFunctionEnabledForAllRolesUI("Data", {"data"}));
        QVERIFY(JobPreferences::isJobFunctionEnabledForAllRolesUI("data", {"Data "}));

        QStringList thirteen = allKeys();
        thirteen.removeAll("sales");
        std::sort(thirteen.begin(), thirteen.end());
        // Switching one role off while all are on has to turn the empty list into the 13 others.
        // They come back sorted, hence the sort of the expected list above.
        QCOMPARE(JobPreferences::toggledJobFunctionsForAllRolesUI({}, "sales", false), thirteen);
        // Switching off the last role is refused. Removing it would leave the empty list, which
        // would switch every role on.
        QCOMPARE(JobPreferences::toggledJobFunctionsForAllRolesUI({"data"}, "data", false), QStringList{"data"});
        // Switching on the missing role completes the 14, which collapses to the empty list.
        QCOMPARE(JobPreferences::toggledJobFunctionsForAllRolesUI(thirteen, "sales", true), QStringList{});
        // An unknown key adds nothing, yet the list is still canonicalised on the way, so Product
        // comes back in lower case.
        QCOMPARE(JobPreferences::toggledJobFunctionsForAllRolesUI({"data", "Product"}, "pilot", true),
                 QStringList({"data", "product"}));
    }

    // Codes are sent just for a country that is among the chosen regions; otherwise the value is
    // absent even though codes are stored. With canada alone, the US codes are held back and BC,ON
    // is sent.
    void stateRequestValues_data()
    {
        QTest::addColumn<QStringList>("regions");
        QTest::addColumn<std::optional<QString>>("usState");
        QTest::addColumn<std::optional<QString>>("caProvinces");
        QTest::newRow("canada only") << QStringList{"canada"} << std::optional<QString>()
                                     << std::optional<QString>("BC,ON");
        QTest::newRow("us only") << QStringList{"us"} << std::optional<QString>("CA,NY,REMOTE")
                                 << std::optional<QString>();
        QTest::newRow("both") << QStringList{"us", "canada", "europe"} << std::optional<QString>("CA,NY,REMOTE")
                              << std::optional<QString>("BC,ON");
        QTest::newRow("neither") << QStringList{"europe"} << std::optional<QString>() << std::optional<QString>();
    }
    void stateRequestValues()
    {
        QFETCH(QStringList, regions);
        LocationRegionSet set;
        for (const QString &r : regions)
            set.insert(*LocationRegions::fromRawValue(r));
        // Assigned directly, so unnormalised: requests must still get clean codes.
        const JobPreferences p = withStates({"ny", "REMOTE", " ca", "ZZ"}, {"on", "bc\n"});
        // The output is trimmed, upper-cased, filtered and sorted: ny, REMOTE, " ca" and ZZ become
        // CA,NY,REMOTE. Sorting matters because the set has no stable order.
        QTEST(p.usStateFilterAPIValue(set), "usState");
        QTEST(p.caProvinceFilterAPIValue(set), "caProvinces");
        // The child locations must agree with the two request values, so the same columns are
        // checked again.
        const auto child = DiscoveryChildLocations::from(p, set);
        QTEST(child.usState, "usState");
        QTEST(child.caProvinces, "caProvinces");
    }

    // When no valid code is left the optional itself is empty. An optional holding an empty string
    // would count as present and fail these checks.
    void invalidCodesGiveNoRequestValue()
    {
        QVERIFY(!withStates({"ZZ", "Calif"}).usStateFilterAPIValue());
        QVERIFY(!withStates({}).caProvinceFilterAPIValue());
    }

    // The local copy equals the baseline, meaning the user changed nothing, so the server's roles,
    // frequency and revision are taken over whole.
    void rebaseKeepsUnchangedServerFields()
    {
        JobPreferences baseline;
        JobPreferences server = baseline;
        server.wantedJobFunctions = {"data"};
        server.notificationFrequency = "daily";
        server.discoveryPreferenceRevision = 8;
        QCOMPARE(baseline.rebased(server, baseline), server);
    }

    void rebaseLaysLocalEditsOverTheServer()
    {
        JobPreferences baseline;
        baseline.discoveryPreferenceRevision = 3;
        JobPreferences server = baseline;
        server.wantedJobFunctions = {"data"};
        server.wantsPM = true;
        server.discoveryPreferenceRevision = 4;
        server.candidateExperienceYears = 10;
        JobPreferences local = baseline;
        local.notificationFrequency = "weekly";
        local.experienceFilterActive = true;
        local.setLocationFilterValue(u"europe");
        local.wantsPartnerships = true; // legacy flags always come from the server

        // Fields whose local value differs from the baseline win; the others come from the server,
        // here its roles, wantsPM and revision 4. Turning on the experience filter brings the
        // local empty years along, which replaces the server's 10.
        const JobPreferences result = local.rebased(server, baseline);
        JobPreferences expected = server;
        expected.notificationFrequency = "weekly";
        expected.experienceFilterActive = true;
        expected.candidateExperienceYears = std::nullopt; // the experience group travels together
        expected.setLocationFilterValue(u"europe");
        QCOMPARE(result, expected);
        QCOMPARE(result.discoveryPreferenceRevision, 4);
        QCOMPARE(result.locationFilter(), LocationFilter::Worldwide);
    }

    void rebaseNormalisesAnUnnormalisedLocalLocation()
    {
        JobPreferences baseline;
        JobPreferences local = baseline;
        // The padded text differs from the baseline, so it counts as an edit. It must be
        // normalised during the merge, or the stored text and the scope could fall out of step.
        local.locationFilterStorage = " NON_US "; // assigned directly
        const JobPreferences result = local.rebased(baseline, baseline);
        QCOMPARE(result.locationFilterStorage, "non_us");
        QCOMPARE(result.locationFilter(), LocationFilter::NonUS);
    }

    void rebaseUndoneEditDoesNotOverride()
    {
        JobPreferences baseline;
        JobPreferences server = baseline;
        server.internshipLevels = {"mba"};
        server.internshipLevelsExplicitlySet = true;
        JobPreferences local = baseline;
        local.internshipLevels = {"graduate"};
        local.internshipLevels.clear(); // edited and undone
        // What counts is the final value, not that an edit took place: the list equals the
        // baseline again, so the server's mba stays.
        QCOMPARE(local.rebased(server, baseline), server);
        // The flag alone now differs, but the list and its flag travel together, so the local
        // empty list replaces mba and records an explicit choice of no levels.
        local.internshipLevelsExplicitlySet = true;
        const JobPreferences result = local.rebased(server, baseline);
        QCOMPARE(result.internshipLevels, QStringList{});
        QVERIFY(result.internshipLevelsExplicitlySet);
    }

    // Roles are sorted by display name, and at most two are shown. Three roles therefore give two
    // names and 3 - 2 = "+1", while the region summary still lists three in full. An empty list
    // and the full list both read "All roles".
    void roleSummary_data()
    {
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three") << QStringList{"sales", "data", "partnerships"} << "BD & Partnerships, Data +1";
        QTest::newRow("empty") << QStringList{} << "All roles";
        QTest::newRow("two") << QStringList{"sales", "data"} << "Data, Sales";
        QTest::newRow("all fourteen") << allKeys() << "All roles";
    }
    void roleSummary()
    {
        QFETCH(QStringList, functions);
        JobPreferences p;
        p.wantedJobFunctions = functions;
        QTEST(p.onboardingRoleSummary(), "expected");
    }

    void locationSummary_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");
        QTest::newRow("us") << "us" << "US";
        QTest::newRow("non_us") << "non_us" << "Africa, Asia +5 more";
        QTest::newRow("all") << "all" << "All Regions";
    }
    void locationSummary()
    {
        QFETCH(QString, location);
        JobPreferences p;
        p.setLocationFilterValue(location);
        QTEST(p.onboardingLocationSummary(), "expected");
    }

    void modalitySummary_data()
    {
        QTest::addColumn<JobModality>("modality");
        QTest::addColumn<QStringList>("levels");
        QTest::addColumn<bool>("explicitlySet");
        QTest::addColumn<QString>("expected");
        // Levels are ignored when internships are not part of the modality, even if some are
        // stored.
        QTest::newRow("full time") << JobModality::FullTime << QStringList{"mba"} << true << "Full-Time";
        // An empty list without the explicit flag means every level. There are four, so two are
        // named and the other two counted.
        QTest::newRow("all levels") << JobModality::Internship << QStringList{} << false
                                    << QString::fromUtf8("Internships \xC2\xB7 Graduate, MBA +2");
        // The same empty list with the flag set is a deliberate choice of none, so no levels are
        // appended.
        QTest::newRow("explicitly none") << JobModality::Internship << QStringList{} << true << "Internships";
        QTest::newRow("one level") << JobModality::All << QStringList{"mba"} << true
                                   << QString::fromUtf8("Full-Time + Internships \xC2\xB7 MBA");
        // The list is not empty, so it does not stand for all levels, and its single entry is
        // unknown, which leaves nothing to name.
        QTest::newRow("unknown only") << JobModality::Internship << QStringList{"phd"} << false << "Internships";
    }
    void modalitySummary()
    {
        QFETCH(JobModality, modality);
        QFETCH(QStringList, levels);
        QFETCH(bool, explicitlySet);
        JobPreferences p;
        p.jobModality = modality;
        p.internshipLevels = levels;
        p.internshipLevelsExplicitlySet = explicitlySet;
        QTEST(p.onboardingModalitySummary(), "expected");
    }
};

PELLORA_TEST_GUILESS_MAIN(TestPreferenceRules)
#include "tst_preferencerules.moc"
