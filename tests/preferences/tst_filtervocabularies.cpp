/*
 * Pins down the filter vocabularies: region tables and their text forms, server strings, summaries
 * of child locations, the role toggle and the diff of feed options. Most tests are table-driven:
 * Qt Test calls the function ending in _data first, then runs its partner once for each row, and
 * QFETCH reads the row's columns by name. Two conventions recur in the expected values. An empty
 * selection stands for everything, and a complete selection is folded back into that same meaning.
 */
#include "harness/TestRegistry.h"
#include "preferences/BrowseFunctionToggle.h"
#include "preferences/DiscoveryChildLocations.h"
#include "jobs/InternshipLevel.h"
#include "jobs/JobFeedOptionsChange.h"
#include "jobs/JobModality.h"
#include "jobs/JobWorkArrangement.h"
#include "jobs/LocationRegion.h"
#include "jobs/SponsorshipFilterMode.h"

#include <QTest>

using Regions = LocationRegionSet;

namespace {

// The result of fromRawValue() is dereferenced unchecked, so callers must pass exact raw region
// keys. Duplicates would collapse in the set.
Regions regionsOf(const QStringList &raws)
{
    Regions out;
    for (const QString &raw : raws)
        out.insert(*LocationRegions::fromRawValue(raw));
    return out;
}

// Gives the keys in catalogue order, which the toggle tests pass as the complete list of roles.
QStringList allFunctionKeys()
{
    QStringList out;
    for (JobFunction f : JobFunctions::allCases())
        out.append(JobFunctions::rawValue(f));
    return out;
}

} // namespace

class TestFilterVocabularies : public QObject
{
    Q_OBJECT
private slots:
    void stateAndProvinceTables()
    {
        const auto &states = LocationRegions::usStates();
        QCOMPARE(states.size(), 52);
        QCOMPARE(states.first(), (LocationStateOption{"AL", "Alabama"}));
        // D.C. sits among the states at index 7, so Wyoming lands at 50 and not 49, and Puerto
        // Rico follows at 51, which makes 52 entries.
        QCOMPARE(states.at(7), (LocationStateOption{"DC", "D.C."}));
        QCOMPARE(states.at(50), (LocationStateOption{"WY", "Wyoming"}));
        QCOMPARE(states.last(), (LocationStateOption{"PR", "Puerto Rico"}));
        QCOMPARE(LocationRegions::usStateCodes().size(), 52);

        const auto &provinces = LocationRegions::canadaProvinces();
        QCOMPARE(provinces.size(), 13);
        QCOMPARE(provinces.at(7), (LocationStateOption{"PE", "P.E.I."}));
        QCOMPARE(provinces.last(), (LocationStateOption{"YT", "Yukon"}));
        QCOMPARE(LocationRegions::canadaProvinceCodes().size(), 13);
        QVERIFY(!LocationRegions::usStateCodes().contains("ON"));

        QCOMPARE(LocationRegions::stateOptions(LocationRegion::Us), states);
        QCOMPARE(LocationRegions::stateOptions(LocationRegion::Canada), provinces);
        // Regions without a table of states give an empty optional, which callers can tell apart
        // from an empty list.
        QVERIFY(!LocationRegions::stateOptions(LocationRegion::Europe));
    }

    // The order checked here is the declared one, starting with us. It is not alphabetical, so
    // code that builds API values or summaries has to sort for itself.
    void regionOrderAndNames()
    {
        QStringList names;
        for (LocationRegion r : LocationRegions::allCases())
            names << LocationRegions::rawValue(r) + "=" + LocationRegions::displayName(r);
        QCOMPARE(names, QStringList({"us=US", "canada=Canada", "latam=Latin America", "europe=Europe",
                                     "middle_east=Middle East", "africa=Africa", "asia=Asia", "oceania=Oceania"}));
        QCOMPARE(LocationRegions::nonUSRegions().size(), 7);
        QVERIFY(!LocationRegions::nonUSRegions().contains(LocationRegion::Us));
    }

    // Both the empty set and the full set become "all". Other sets are written as raw keys in
    // alphabetical order, so the same selection gives the same text however it was built: europe
    // and canada become "canada,europe".
    void apiBrowseValue_data()
    {
        QTest::addColumn<Regions>("regions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << Regions{} << "all";
        QTest::newRow("all eight") << LocationRegions::allRegions() << "all";
        QTest::newRow("us") << regionsOf({"us"}) << "us";
        QTest::newRow("sorted") << regionsOf({"europe", "canada"}) << "canada,europe";
        // A set holding the seven regions outside the US is spelled out here, not shortened to
        // non_us. The shorthand survives only when it arrives as text, as normalizedAPIValue()
        // shows.
        QTest::newRow("seven non-US are listed") << LocationRegions::nonUSRegions()
                                                 << "africa,asia,canada,europe,latam,middle_east,oceania";
    }
    void apiBrowseValue()
    {
        QFETCH(Regions, regions);
        QFETCH(QString, expected);
        QCOMPARE(LocationRegions::apiBrowseValue(regions), expected);
    }

    // Names are sorted by display name. Up to three are listed in full; from four on, the first
    // two are shown with a count of the rest, so four regions give 4 - 2 = "+2 more" and seven
    // give "+5 more".
    void browseDisplaySummary_data()
    {
        QTest::addColumn<Regions>("regions");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << Regions{} << "All Regions";
        QTest::newRow("all") << LocationRegions::allRegions() << "All Regions";
        QTest::newRow("three") << regionsOf({"us", "asia", "canada"}) << "Asia, Canada, US";
        QTest::newRow("four") << regionsOf({"us", "canada", "europe", "asia"}) << "Asia, Canada +2 more";
        QTest::newRow("seven") << LocationRegions::nonUSRegions() << "Africa, Asia +5 more";
    }
    void browseDisplaySummary()
    {
        QFETCH(Regions, regions);
        QFETCH(QString, expected);
        QCOMPARE(LocationRegions::browseDisplaySummary(regions), expected);
    }

    // Text is split at commas, trimmed and compared without regard to case, and blank pieces are
    // skipped. Empty text means all regions, whereas an unknown word falls back to the US, so the
    // two must not be treated alike.
    void browseDefaultsOfText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Regions>("expected");
        QTest::newRow("non_us padded") << " NON_US " << LocationRegions::nonUSRegions();
        QTest::newRow("list with blanks") << "Canada, ,europe" << regionsOf({"canada", "europe"});
        QTest::newRow("unknown word") << "mars" << regionsOf({"us"});
        QTest::newRow("empty") << "" << LocationRegions::allRegions();
        QTest::newRow("all") << "All" << LocationRegions::allRegions();
        QTest::newRow("us with newline") << "us\n" << regionsOf({"us"});
    }
    void browseDefaultsOfText()
    {
        QFETCH(QString, text);
        QFETCH(Regions, expected);
        QCOMPARE(LocationRegions::browseDefaults(text), expected);
    }

    // The three coarse scopes expand to the same sets that the words us, non_us and all give as
    // text.
    void browseDefaultsOfScope()
    {
        QCOMPARE(LocationRegions::browseDefaults(LocationFilter::UsOnly), regionsOf({"us"}));
        QCOMPARE(LocationRegions::browseDefaults(LocationFilter::NonUS), LocationRegions::nonUSRegions());
        QCOMPARE(LocationRegions::browseDefaults(LocationFilter::Worldwide), LocationRegions::allRegions());
    }

    // Parses the text and writes it back in one canonical form, so equal selections compare equal
    // as strings. Listing the eight regions one by one folds to "all", an unknown word becomes
    // "us", and the shorthand non_us is kept and merely lower-cased.
    void normalizedAPIValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ALL") << "ALL" << "all";
        QTest::newRow("reordered") << "europe,canada" << "canada,europe";
        QTest::newRow("spaced") << "  Europe, Canada " << "canada,europe";
        QTest::newRow("unknown") << "narnia" << "us";
        QTest::newRow("empty") << "" << "all";
        QTest::newRow("eight listed") << "us,canada,latam,europe,middle_east,africa,asia,oceania" << "all";
        QTest::newRow("NON_US") << "NON_US" << "non_us";
    }
    void normalizedAPIValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(LocationRegions::normalizedAPIValue(text), expected);
    }

    // Squeezes text into the three coarse scopes. A list that no scope matches widens to
    // Worldwide, so canada alone does too, while the seven regions outside the US map to NonUS in
    // whatever order they come.
    void legacyFilter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<LocationFilter>("expected");
        QTest::newRow("canada") << "canada" << LocationFilter::Worldwide;
        QTest::newRow("seven shuffled") << "oceania,africa,asia,canada,europe,latam,middle_east" << LocationFilter::NonUS;
        QTest::newRow("unknown") << "mars" << LocationFilter::UsOnly;
        QTest::newRow("non_us") << " NON_US" << LocationFilter::NonUS;
        QTest::newRow("all") << "all" << LocationFilter::Worldwide;
    }
    void legacyFilter()
    {
        QFETCH(QString, text);
        QFETCH(LocationFilter, expected);
        QCOMPARE(LocationRegions::legacyFilter(text), expected);
    }

    // Raw values are matched with exact case and punctuation, unlike the region text, which is
    // trimmed and case-folded. A display spelling such as "In person" is therefore no substitute
    // for in_person.
    void serverStringsMatchExactly()
    {
        QCOMPARE(JobModalities::fromRawValue(u"full_time"), JobModality::FullTime);
        QVERIFY(!JobModalities::fromRawValue(u"FULL_TIME"));
        QVERIFY(!JobModalities::fromRawValue(u"fulltime"));
        QVERIFY(!InternshipLevels::fromRawValue(u"MBA"));
        QCOMPARE(InternshipLevels::fromRawValue(u"not_specified"), InternshipLevel::NotSpecified);
        QCOMPARE(JobWorkArrangements::fromRawValue(u"in_person"), JobWorkArrangement::InPerson);
        QVERIFY(!JobWorkArrangements::fromRawValue(u"In person"));
        // The All mode has no API value, so the optional is empty and a caller has nothing to send
        // for it.
        QVERIFY(!SponsorshipFilterModes::apiValue(SponsorshipFilterMode::All));
        QCOMPARE(SponsorshipFilterModes::apiValue(SponsorshipFilterMode::OnlyYes), QString("only_yes"));
        // The curly quotation marks are written as UTF-8 bytes. The N after the first mark is no
        // hexadecimal digit, so it ends the escape and stays part of the text.
        QCOMPARE(SponsorshipFilterModes::displayName(SponsorshipFilterMode::ExcludeNo),
                 QString::fromUtf8("Hide \xE2\x80\x9CNo sponsorship\xE2\x80\x9D"));
        QVERIFY(JobModalities::includesInternships(JobModality::All));
        QVERIFY(!JobModalities::includesFullTime(JobModality::Internship));
    }

    // State codes come first, then provinces, joined by a comma and a space. Codes are upper-cased
    // and empty pieces dropped, so "ca,,ny" reads "CA, NY". When no code is left, as with a lone
    // comma, the result is an empty optional and not an empty string.
    void childLocationSummary_data()
    {
        QTest::addColumn<std::optional<QString>>("usState");
        QTest::addColumn<std::optional<QString>>("caProvinces");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("both") << std::optional<QString>("CA,NY") << std::optional<QString>("ON")
                              << std::optional<QString>("CA, NY, ON");
        QTest::newRow("lower-case pieces") << std::optional<QString>("ca,,ny") << std::optional<QString>()
                                           << std::optional<QString>("CA, NY");
        QTest::newRow("absent") << std::optional<QString>() << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("empty") << std::optional<QString>("") << std::optional<QString>(",")
                               << std::optional<QString>();
    }
    void childLocationSummary()
    {
        QFETCH(std::optional<QString>, usState);
        QFETCH(std::optional<QString>, caProvinces);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE((DiscoveryChildLocations{usState, caProvinces}.displaySummary()), expected);
    }

    void functionToggle_data()
    {
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("expected");
        QStringList shuffled = allFunctionKeys();
        std::reverse(shuffled.begin(), shuffled.end());
        // The extra entry makes 15 items with 14 distinct keys in reverse order, so the test for a
        // full list must compare contents and not length or order.
        shuffled << "data";
        QStringList thirteen = allFunctionKeys();
        thirteen.removeAll("legal");
        // An empty list means all roles, so a click there selects just the clicked role and does
        // not remove it from the full set.
        QTest::newRow("from all narrows") << QStringList{} << "design" << QStringList{"design"};
        QTest::newRow("full list is all") << shuffled << "design" << QStringList{"design"};
        // Removing the last role would leave an empty list, which already means all roles, so the
        // selection reopens fully.
        QTest::newRow("last one back to all") << QStringList{"product"} << "product" << QStringList{};
        // Adding the fourteenth key completes the catalogue, and the result is stored as the empty
        // list instead of 14 names.
        QTest::newRow("thirteen plus missing") << thirteen << "legal" << QStringList{};
        QTest::newRow("append") << QStringList{"design", "product"} << "data"
                                << QStringList{"design", "product", "data"};
        QTest::newRow("remove keeps order") << QStringList{"design", "product", "data"} << "design"
                                            << QStringList{"product", "data"};
        // The string version carries along an entry that the catalogue does not list, whereas
        // nextSet() drops such members.
        QTest::newRow("foreign entry kept") << QStringList{"Engineering"} << "data"
                                            << QStringList{"Engineering", "data"};
    }
    void functionToggle()
    {
        QFETCH(QStringList, current);
        QFETCH(QString, clicked);
        QFETCH(QStringList, expected);
        QCOMPARE(BrowseFunctionToggle::next(current, clicked, allFunctionKeys()), expected);
    }

    void functionToggleEdges()
    {
        // With an empty catalogue, one selected role must not count as a complete selection.
        // Otherwise the result would collapse to the empty list and the click would be lost.
        QCOMPARE(BrowseFunctionToggle::next({}, "data", {}), QStringList{"data"});
        const QList<JobFunction> catalogue{JobFunction::Data, JobFunction::Design, JobFunction::Product};
        // A member the catalogue lacks is dropped on the next click.
        QCOMPARE(BrowseFunctionToggle::nextSet({JobFunction::Legal, JobFunction::Data}, JobFunction::Design, catalogue),
                 (QSet<JobFunction>{JobFunction::Data, JobFunction::Design}));
        // Two members plus the clicked one make three of three, so the set collapses to empty.
        // Completeness is measured against the catalogue passed in, not against the whole enum.
        QCOMPARE(BrowseFunctionToggle::nextSet({JobFunction::Data, JobFunction::Design}, JobFunction::Product, catalogue),
                 QSet<JobFunction>{});
    }

    // A change carries a value just for a field that differs, with nullopt for the one that does
    // not. If nothing differs there is no change object at all, which lets a caller skip the
    // update.
    void feedOptionsChange_data()
    {
        using Options = std::optional<JobFeedOptions>;
        using Change = std::optional<JobFeedOptionsChange>;
        QTest::addColumn<Options>("original");
        QTest::addColumn<Options>("draft");
        QTest::addColumn<Change>("expected");
        QTest::newRow("favourites changed") << Options(JobFeedOptions{false, true}) << Options(JobFeedOptions{true, true})
                                            << Change(JobFeedOptionsChange{true, std::nullopt});
        // A draft without a best-match value is read as "not stated", not as a request to clear
        // it, so nothing is reported.
        QTest::newRow("best match to absent") << Options(JobFeedOptions{false, true})
                                              << Options(JobFeedOptions{false, std::nullopt}) << Change();
        // The reverse case does count: going from absent to false is a change, and the false has
        // to be sent although it is not a true value.
        QTest::newRow("best match appears") << Options(JobFeedOptions{false, std::nullopt})
                                            << Options(JobFeedOptions{false, false})
                                            << Change(JobFeedOptionsChange{std::nullopt, false});
        // With either side missing there is nothing to compare against, so no change results even
        // when the other side holds values.
        QTest::newRow("original absent") << Options() << Options(JobFeedOptions{true, true}) << Change();
        QTest::newRow("draft absent") << Options(JobFeedOptions{true, true}) << Options() << Change();
        QTest::newRow("unchanged") << Options(JobFeedOptions{true, false}) << Options(JobFeedOptions{true, false})
                                   << Change();
    }
    void feedOptionsChange()
    {
        QFETCH(std::optional<JobFeedOptions>, original);
        QFETCH(std::optional<JobFeedOptions>, draft);
        QFETCH(std::optional<JobFeedOptionsChange>, expected);
        QCOMPARE(JobFeedOptionsChange::changedFields(original, draft), expected);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestFilterVocabularies)
#include "tst_filtervocabularies.moc"
