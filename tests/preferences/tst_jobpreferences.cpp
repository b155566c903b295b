/*
 * Covers reading and writing job preferences as JSON: defaults, tolerance for odd or old input,
 * normalised output and equality. Decoding rejects a value that is not an object, but inside an
 * object a bad field falls back by itself and leaves the rest usable. Older keys are still read
 * where the newer one is absent or unusable, while encoding writes the current names. The location
 * is held as text, and its coarse scope has to stay in step with that text whichever setter is
 * used.
 */
#include "harness/TestRegistry.h"
#include "preferences/JobPreferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>


namespace {

// The literal must be valid JSON with an object at the top. For other text QJsonDocument hands
// back an empty object, which decodes to the defaults instead of stopping at qFatal().
JobPreferences decode(const QByteArray &json)
{
    const auto decoded = JobPreferences::fromJsonValue(QJsonDocument::fromJson(json).object());
    if (!decoded)
        qFatal("preferences did not decode: %s", json.constData());
    return *decoded;
}

// Collects an array into a set so that a comparison does not depend on the order of the codes,
// which come from unordered sets. A value that is no array gives an empty set.
QSet<QString> codes(const QJsonValue &array)
{
    QSet<QString> out;
    for (const QJsonValue &v : array.toArray())
        out.insert(v.toString());
    return out;
}

} // namespace

class TestJobPreferences : public QObject
{
    Q_OBJECT
private slots:
    // Missing keys leave the member defaults in place, so decoding {} must equal a
    // default-constructed object. A changed default therefore also changes how older, sparser data
    // is read.
    void emptyObjectIsTheDefaults()
    {
        QCOMPARE(decode("{}"), JobPreferences{});
        const JobPreferences defaults;
        QCOMPARE(defaults.locationFilter(), LocationFilter::UsOnly);
        QCOMPARE(defaults.locationFilterStorage, "us");
        QVERIFY(defaults.favoritesDailyDigest);
        QCOMPARE(defaults.notificationFrequency, "realtime");
    }

    void onlyAnObjectDecodes()
    {
        QVERIFY(!JobPreferences::fromJsonValue(QJsonArray{}));
        QVERIFY(!JobPreferences::fromJsonValue(QJsonValue("us")));
        // A default-constructed QJsonValue is null, so absent preferences give an empty optional
        // and not a set of defaults.
        QVERIFY(!JobPreferences::fromJsonValue(QJsonValue()));
    }

    // The same text is checked in two forms: the normalised string that is stored and the coarse
    // scope derived from it. "Canada, Europe" is stored as canada,europe, but its scope is
    // Worldwide because no narrower scope covers it.
    void locationText_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("storage");
        QTest::addColumn<LocationFilter>("scope");
        QTest::newRow("region list") << "Canada, Europe" << "canada,europe" << LocationFilter::Worldwide;
        QTest::newRow("upper-case scope") << "NON_US" << "non_us" << LocationFilter::NonUS;
        QTest::newRow("unknown word") << "atlantis" << "us" << LocationFilter::UsOnly;
        QTest::newRow("all") << "all" << "all" << LocationFilter::Worldwide;
    }
    void locationText()
    {
        QFETCH(QString, sent);
        const JobPreferences p = *JobPreferences::fromJson(QJsonObject{{"locationFilter", sent}});
        QTEST(p.locationFilterStorage, "storage");
        QTEST(p.locationFilter(), "scope");
    }

    void experienceBands_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QSet<ExperienceRange>>("expected");
        QTest::newRow("new form") << QByteArray(R"({"experienceRanges":["0-2","6+"]})")
                                  << QSet<ExperienceRange>{ExperienceRange::ZeroToTwo, ExperienceRange::SixPlus};
        // One unknown element discards the whole new list, including the valid 0-2, and the single
        // old value 2-4 is used instead. Keeping a partial list would filter on bands the sender
        // did not mean.
        QTest::newRow("bad element falls back to old form")
            << QByteArray(R"({"experienceRanges":["0-2","ten"],"experienceRange":"2-4"})")
            << QSet<ExperienceRange>{ExperienceRange::TwoToFour};
        QTest::newRow("old form") << QByteArray(R"({"experienceRange":"4-6"})")
                                  << QSet<ExperienceRange>{ExperienceRange::FourToSix};
        QTest::newRow("neither") << QByteArray("{}") << QSet<ExperienceRange>{};
        // An unknown old value leaves the set empty, just like a missing key, and does not make
        // decoding fail.
        QTest::newRow("old form unknown") << QByteArray(R"({"experienceRange":"10+"})") << QSet<ExperienceRange>{};
    }
    void experienceBands()
    {
        QFETCH(QByteArray, json);
        QTEST(decode(json).experienceRanges, "expected");
    }

    // Valid years run from 0 to 60 inclusive. Values outside are dropped, not clamped, so 61
    // becomes absent and not 60. The string "5" is not converted to a number, and 0 must stay
    // distinct from absent.
    void experienceYears_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("60") << QByteArray(R"({"candidateExperienceYears":60})") << std::optional<int>(60);
        QTest::newRow("0") << QByteArray(R"({"candidateExperienceYears":0})") << std::optional<int>(0);
        QTest::newRow("61") << QByteArray(R"({"candidateExperienceYears":61})") << std::optional<int>();
        QTest::newRow("-1") << QByteArray(R"({"candidateExperienceYears":-1})") << std::optional<int>();
        QTest::newRow("text") << QByteArray(R"({"candidateExperienceYears":"5"})") << std::optional<int>();
    }
    void experienceYears()
    {
        QFETCH(QByteArray, json);
        QTEST(decode(json).candidateExperienceYears, "expected");
    }

    // When the flag is missing it is inferred from the list: a non-empty list counts as an
    // explicit choice, an empty one does not. A flag that was sent overrides that inference in
    // both directions.
    void internshipFlag_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("expected");
        QTest::newRow("levels imply explicit") << QByteArray(R"({"internshipLevels":["mba"]})") << true;
        QTest::newRow("empty levels") << QByteArray(R"({"internshipLevels":[]})") << false;
        QTest::newRow("flag wins") << QByteArray(R"({"internshipLevels":["mba"],"internshipLevelsExplicitlySet":false})")
                                   << false;
        QTest::newRow("flag alone") << QByteArray(R"({"internshipLevelsExplicitlySet":true})") << true;
        // A bare string is not accepted as a list, so there are no levels from which to infer an
        // explicit choice.
        QTest::newRow("levels not a list") << QByteArray(R"({"internshipLevels":"mba"})") << false;
    }
    void internshipFlag()
    {
        QFETCH(QByteArray, json);
        QTEST(decode(json).internshipLevelsExplicitlySet, "expected");
    }

    void stateCodes_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QSet<QString>>("states");
        QTest::addColumn<QSet<QString>>("provinces");
        // Codes are trimmed, upper-cased and then checked one by one, so unlike the experience
        // bands a bad entry costs only itself: ZZ and CALIF go, CA, NY and REMOTE stay.
        QTest::newRow("normalised") << QByteArray(R"({"usStates":[" ca","ny","Remote","ZZ","Calif"]})")
                                    << QSet<QString>{"CA", "NY", "REMOTE"} << QSet<QString>{};
        QTest::newRow("comma string is no list") << QByteArray(R"({"usStates":"CA,NY"})") << QSet<QString>{}
                                                 << QSet<QString>{};
        QTest::newRow("old key") << QByteArray(R"({"usStateFilters":["tx"],"caProvinceFilters":["on\n","QC"]})")
                                 << QSet<QString>{"TX"} << QSet<QString>{"ON", "QC"};
        // The two keys are not merged. With the new one present, the "on" under the old key is
        // ignored.
        QTest::newRow("new key wins") << QByteArray(R"({"caProvinces":["bc"],"caProvinceFilters":["on"]})")
                                      << QSet<QString>{} << QSet<QString>{"BC"};
        // Provinces are checked against their own table, so CA is dropped here although it is a
        // valid state, while REMOTE is accepted in both lists.
        QTest::newRow("state codes are no provinces") << QByteArray(R"({"caProvinces":["CA","remote"]})")
                                                      << QSet<QString>{} << QSet<QString>{"REMOTE"};
    }
    void stateCodes()
    {
        QFETCH(QByteArray, json);
        const JobPreferences p = decode(json);
        QTEST(p.usStateFilters, "states");
        QTEST(p.caProvinceFilters, "provinces");
    }

    void fallbacks()
    {
        // Each bad field has its own fallback: the negative revision becomes 0, null gives the
        // default frequency, and the text "yes" does not count as true. The number 3 spoils the
        // role list, so "product" is lost with it.
        const JobPreferences p = decode(R"({"discoveryPreferenceRevision":-5,"notificationFrequency":null,
            "wantsPM":"yes","jobModality":"FULL_TIME","wantedJobFunctions":["product",3]})");
        QCOMPARE(p.discoveryPreferenceRevision, 0);
        QCOMPARE(p.notificationFrequency, "realtime");
        QVERIFY(p.favoritesDailyDigest);
        QVERIFY(!p.wantsPM);
        QCOMPARE(p.jobModality, JobModality::FullTime);
        QVERIFY(p.wantedJobFunctions.isEmpty());
    }

    void encodingWritesTheKnownKeysOnly()
    {
        JobPreferences p;
        // toJson() has to clean what direct assignment lets through: "ca" is written as CA, XX is
        // dropped, and a revision of -3 goes out as 0.
        p.usStateFilters = {"ca", "XX"}; // assigned directly, not validated
        p.caProvinceFilters = {" on"};
        p.discoveryPreferenceRevision = -3;
        const QJsonObject json = p.toJson();
        QCOMPARE(json.value("usStates").toArray(), QJsonArray{"CA"});
        QCOMPARE(json.value("caProvinces").toArray(), QJsonArray{"ON"});
        QCOMPARE(json.value("discoveryPreferenceRevision").toInteger(), 0);
        // An unset number of years is left out entirely, not written as null.
        QVERIFY(!json.contains("candidateExperienceYears"));
        // These older names are understood when decoding but must not be written, or the old and
        // new keys could disagree in the same object.
        for (const char *readOnly : {"experienceRange", "usStateFilters", "caProvinceFilters"})
            QVERIFY2(!json.contains(readOnly), readOnly);
        // The total guards against stray keys, so it has to be updated whenever a written key is
        // added or removed. It holds for an object without candidate years.
        QCOMPARE(json.size(), 18);
    }

    // Uses values that are already clean, because encoding normalises: a lower-case state would
    // come back in capitals and fail the comparison. The role list is deliberately unsorted here,
    // and as list order counts in equality, it must survive both directions unchanged.
    void roundTrip()
    {
        JobPreferences p;
        p.wantsPM = true;
        // The setter normalises at once, so "canada,europe" is what gets stored, and decoding that
        // text again yields the same.
        p.setLocationFilterValue(u"europe, canada");
        p.needsSponsorship = true;
        p.jobModality = JobModality::All;
        p.experienceRanges = {ExperienceRange::SixPlus, ExperienceRange::ZeroToTwo};
        p.candidateExperienceYears = 7;
        p.experienceFilterVersion = 2;
        p.experienceFilterActive = true;
        p.wantedJobFunctions = {"product", "data"};
        p.internshipLevels = {"mba"};
        p.internshipLevelsExplicitlySet = true;
        p.favoritesDailyDigest = false;
        p.notificationsFavoritesOnly = true;
        p.notificationFrequency = "daily";
        p.usStateFilters = {"CA", "REMOTE"};
        p.caProvinceFilters = {"ON"};
        p.discoveryPreferenceRevision = 42;
        QCOMPARE(JobPreferences::fromJson(p.toJson()), p);
        QCOMPARE(codes(p.toJson().value("usStates")), (QSet<QString>{"CA", "REMOTE"}));
    }

    void legacyRoleFlagsRoundTrip()
    {
        // An old copy carries only the three flags; the store derives the role list from
        // them and writes both forms back.
        const JobPreferences old = decode(R"({"wantsPM":true,"wantsStrategyOps":true,"locationFilter":"us"})");
        // Decoding does not fill the role list from the flags; that conversion is a separate step.
        QVERIFY(old.wantedJobFunctions.isEmpty());
        JobPreferences upgraded = old;
        // Two flags yield three roles, since the strategy and operations flag stands for both.
        // Canonicalising then sorts product, strategy, operations into operations, product,
        // strategy, from which the same flags can be derived again.
        upgraded.wantedJobFunctions = JobPreferences::canonicalJobFunctions(
            JobPreferences::jobFunctionsFromLegacyBooleans(old.wantsPM, old.wantsStrategyOps, old.wantsPartnerships));
        QCOMPARE(upgraded.wantedJobFunctions, QStringList({"operations", "product", "strategy"}));
        const auto flags = JobPreferences::legacyRoleBooleans(upgraded.wantedJobFunctions);
        QCOMPARE(flags, (JobPreferences::LegacyRoleBooleans{true, true, false}));
        const QJsonObject json = upgraded.toJson();
        QCOMPARE(json.value("wantsPM"), QJsonValue(true));
        QCOMPARE(json.value("wantsStrategyOps"), QJsonValue(true));
        QCOMPARE(json.value("wantedJobFunctions").toArray().size(), 3);
    }

    // Roles are kept in a list, so a different order makes two objects unequal. State codes are
    // kept in a set, where order has no meaning. Code that compares preferences to detect edits
    // should canonicalise roles first.
    void equalityIsOrderSensitiveForLists()
    {
        JobPreferences a;
        JobPreferences b;
        a.wantedJobFunctions = {"data", "product"};
        b.wantedJobFunctions = {"product", "data"};
        QVERIFY(a != b);
        b.wantedJobFunctions = a.wantedJobFunctions;
        a.usStateFilters = {"CA", "NY"};
        b.usStateFilters = {"NY", "CA"};
        QVERIFY(a == b);
    }

    void locationWritesKeepBothFieldsInStep()
    {
        JobPreferences p;
        p.setLocationFilter(LocationFilter::NonUS);
        QCOMPARE(p.locationFilterStorage, "non_us");
        QVERIFY(!p.hasCustomLocationFilterValue());
        // A single region has no scope of its own, so the scope widens to Worldwide while the
        // stored text keeps the exact choice. The custom flag tells the two cases apart.
        p.setLocationFilterValue(u"Europe");
        QCOMPARE(p.locationFilterStorage, "europe");
        QCOMPARE(p.locationFilter(), LocationFilter::Worldwide);
        QVERIFY(p.hasCustomLocationFilterValue());
        // Custom refers to the form of the text, not to its meaning: the seven regions written out
        // map to the NonUS scope and still count as custom, unlike the word non_us.
        p.setLocationFilterValue(u"africa,asia,canada,europe,latam,middle_east,oceania");
        QCOMPARE(p.locationFilter(), LocationFilter::NonUS);
        QVERIFY(p.hasCustomLocationFilterValue());
    }
};

PELLORA_TEST_GUILESS_MAIN(TestJobPreferences)
#include "tst_jobpreferences.moc"
