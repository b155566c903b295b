/*
 * Checks the filter engine on small company lists, from text folding up to the final order of
 * rows. A query goes through parse, which yields company ids, job functions, role hints and
 * leftover words, and then through filter, which uses that intent with the query and an optional
 * boost to choose and rank. The filtered() helper runs both steps on one list and reduces the
 * result to names. The score and distance tests call those functions directly, with no company
 * list.
 */
#include "harness/TestRegistry.h"
#include "companies/NaturalLanguageFilterEngine.h"

#include <QTest>

namespace {

namespace Engine = NaturalLanguageFilterEngine;

// Filled by position in braces, so the order of the fields matters: the last two numbers of a full
// row are MBA internships and jobs. Trailing fields can be left out and take their defaults.
struct EngineCompany
{
    qint64 id;
    QString name;
    QString domain;
    QString industry = QStringLiteral("other");
    // Job function to number of jobs; a company lacking a function has no entry for it.
    QMap<QString, qint64> functions;
    qint64 mbaInternships = 0;
    qint64 jobs = 0;
};

// Only id, name and domain go through the wire type. The other values are set on the finished
// item, replacing whatever its constructor put there.
CompanyListItem listItem(const EngineCompany &fixture)
{
    APICompany wire;
    wire.id = fixture.id;
    wire.name = fixture.name;
    wire.domain = fixture.domain;
    CompanyListItem item(wire);
    item.industry = fixture.industry;
    item.functionCounts = fixture.functions;
    item.mbaInternships = fixture.mbaInternships;
    item.totalJobCount = fixture.jobs;
    item.aliases.clear(); // only what a case gives
    return item;
}

// Keeps the order given, which the tie test relies on.
QList<CompanyListItem> listOf(const QList<EngineCompany> &fixtures)
{
    QList<CompanyListItem> out;
    for (const EngineCompany &fixture : fixtures)
        out.append(listItem(fixture));
    return out;
}

// A small market: fintech, legal and hospitality names, an MBA employer, product tools.
QList<CompanyListItem> market()
{
    // Several rows are near misses. Plaid is fintech without product jobs, Ironclad is legal tech
    // without legal jobs, "Embassy" contains "mba" without any internships, and Product Labs lacks
    // the engineering jobs that Productboard has.
    return listOf({
        {1, "Stripe", "stripe.com", "fintech", {{"product", 5}, {"engineering", 10}}, 0, 40},
        {2, "Plaid", "plaid.com", "fintech", {{"engineering", 3}}, 0, 20},
        {3, "Ramp", "ramp.com", "fintech", {{"product", 2}}, 0, 10},
        {4, "Clio", "clio.com", "legaltech", {{"legal", 2}, {"engineering", 1}}, 0, 8},
        {5, "Ironclad", "ironclad.com", "legaltech", {{"engineering", 4}}, 0, 12},
        {6, "Harvey Legal", "harvey.ai", "legaltech", {{"legal", 1}}, 0, 3},
        {7, "Bain Capital", "bain.com", "consulting-services", {{"strategy", 2}}, 4, 30},
        {8, "Embassy Suites", "embassysuites.com", "travel-hospitality", {{"operations", 2}}, 0, 5},
        {9, "Productboard", "productboard.com", "enterprise-saas", {{"product", 3}, {"engineering", 1}}, 0, 15},
        {10, "Product Labs", "productlabs.com", "enterprise-saas", {{"product", 2}}, 0, 2},
    });
}

QStringList namesOf(const QList<CompanyListItem> &companies)
{
    QStringList names;
    for (const CompanyListItem &company : companies)
        names << company.name;
    return names;
}

// The intent is parsed from the same list that is filtered, because its matched ids refer to those
// companies.
QStringList filtered(const QList<CompanyListItem> &companies, const QString &query,
                     const Engine::BoostSource &boost = {})
{
    return namesOf(Engine::filter(companies, query, Engine::parse(query, companies), boost));
}

} // namespace

// The companies list's free-text filter: what it reads from a query, which companies it
// keeps and in what order, its folding of text, its fuzzy match and its edit distance.
class TestNaturalLanguageFilterEngine : public QObject
{
    Q_OBJECT

private slots:
    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // "&" becomes "and" with a space on each side, and "/" becomes a space. That leaves three
        // spaces before "foo", of which two remain.
        QTest::newRow("case, ampersand, separators") << "AT&T / Foo-Bar.Baz,Qux" << "at and t  foo bar baz qux";
        QTest::newRow("two spaces halve") << "a  b" << "a b";
        // Pairs of spaces are replaced in a single pass: the first two become one and the third
        // stays. Repeating the pass until nothing changed would give "a b" and fail this row and
        // the next.
        QTest::newRow("three spaces leave two") << "a   b" << "a  b";
        QTest::newRow("four spaces leave two") << "a    b" << "a  b";
        QTest::newRow("trimmed, line breaks too") << "\n  Acme \t" << "acme";
        QTest::newRow("separators only") << "-/.,  ," << "";
        QTest::newRow("other punctuation stays") << "O'Reilly!" << "o'reilly!";
        // The loose accent is joined to its letter and the capital is lowered, but accents are not
        // removed.
        QTest::newRow("composed, accents kept") << "Cafe\u0301 \u00c9LAN" << "caf\u00e9 \u00e9lan";
    }
    void normalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Engine::normalize(text), expected);
    }

    void tokenizeSplitsAtWhatIsNotALetterOrNumber()
    {
        // The double space yields no empty token, and a digit next to a letter does not split
        // "5g".
        QCOMPARE(Engine::tokenize(QStringLiteral("o'reilly 5g  caf\u00e9-x")),
                 (QStringList{"o", "reilly", "5g", "caf\u00e9", "x"}));
        QCOMPARE(Engine::tokenize(QString()), QStringList{});
    }

    void parseFintechProduct()
    {
        const QList<CompanyListItem> companies = market();
        const CompanyFilterIntent intent = Engine::parse(QStringLiteral("Fintech product"), companies);
        // The industry word brings in ids 1 to 3, Plaid included although it has no product jobs;
        // that test belongs to filter. Productboard and Product Labs are not matched by the word
        // "product" alone.
        QCOMPARE(intent.matchedCompanyIDs, (QSet<qint64>{1, 2, 3}));
        QCOMPARE(intent.matchedJobFunctions, QSet<QString>{QStringLiteral("product")});
        QCOMPARE(intent.roleHints, QSet<CompanyRoleHint>{CompanyRoleHint::Pm});
        // Both words were understood, as an industry and a function, so none is left over.
        QVERIFY(intent.queryTokens.isEmpty());
        QCOMPARE(Engine::parse(QStringLiteral(" \t"), companies), CompanyFilterIntent());
        QCOMPARE(Engine::parse(QStringLiteral("-./,"), companies), CompanyFilterIntent());
    }

    void parseReadsPhrasesHintsAndLeftoverWords()
    {
        const QList<CompanyListItem> companies = market();
        // "Chief of staff" gives strategy and "business development" gives partnerships, each as
        // function and hint. The data function comes without a role hint.
        const CompanyFilterIntent intent = Engine::parse(
            QStringLiteral("show me chief of staff and business development roles at big data startups startups"),
            companies);
        QCOMPARE(intent.matchedJobFunctions, (QSet<QString>{"strategy", "partnerships", "data"}));
        QCOMPARE(intent.roleHints, (QSet<CompanyRoleHint>{CompanyRoleHint::Strategy, CompanyRoleHint::Partnerships}));
        // Words such as "show" and "at" are discarded, but a repeated leftover word is kept twice.
        QCOMPARE(intent.queryTokens, (QStringList{"startups", "startups"}));
        // Named outright: by name, by bare domain, by an alias equal to a word.
        QCOMPARE(Engine::parse(QStringLiteral("jobs at Plaid"), companies).matchedCompanyIDs, QSet<qint64>{2});
        // "legal" names the industry too: every legal-tech company comes with the one named.
        QCOMPARE(Engine::parse(QStringLiteral("harvey legal"), companies).matchedCompanyIDs, (QSet<qint64>{4, 5, 6}));
        QCOMPARE(Engine::parse(QStringLiteral("embassysuites.com"), companies).matchedCompanyIDs, QSet<qint64>{8});
        // The helper clears the aliases, so FB is the only one here. It matches "fb" regardless of
        // case, while "facebook" is neither the name, the domain nor an alias.
        CompanyListItem meta = listItem({10, "Meta", "meta.com"});
        meta.aliases = {QStringLiteral("FB")};
        QVERIFY(Engine::isExplicitCompanyMatch(meta, QStringLiteral("fb"), {QStringLiteral("fb")}));
        QVERIFY(!Engine::isExplicitCompanyMatch(meta, QStringLiteral("facebook"), {QStringLiteral("facebook")}));
    }

    // Which companies remain, in their order.
    void filterKeepsAndRanks_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        const QStringList everyone = namesOf(market());
        // This query and the next both parse to an empty intent, so filter has to tell them apart
        // by the query text.
        QTest::newRow("white space keeps the list") << " \t\n" << everyone;
        QTest::newRow("separators alone keep nothing") << "-./," << QStringList{};
        // Plaid drops out for want of product jobs. The two companies with "product" in the name
        // stay without being fintech, and come first.
        QTest::newRow("fintech product: open product jobs, named ones first")
            << "fintech product" << QStringList{"Productboard", "Product Labs", "Stripe", "Ramp"};
        // Ironclad has no legal jobs and goes. Harvey Legal leads with 3 jobs against Clio's 8, so
        // a match on the name outweighs the number of jobs.
        QTest::newRow("legal: the industry still needs legal jobs") << "legal" << QStringList{"Harvey Legal", "Clio"};
        // The letters "mba" inside "embassy" count as asking for MBA employers, and Embassy Suites
        // has no internships, so even the company named is removed.
        QTest::newRow("mba inside a word narrows to MBA employers") << "embassy" << QStringList{};
        QTest::newRow("mba with an industry") << "consulting mba" << QStringList{"Bain Capital"};
        // Stripe has jobs in both functions too, but neither its name nor its industry answers the
        // query, so it stays out. Product Labs has the name but no engineering jobs.
        QTest::newRow("two functions need both") << "product engineering" << QStringList{"Productboard"};
        QTest::newRow("a name") << "ironclad" << QStringList{"Ironclad"};
        QTest::newRow("a fuzzy name") << "ironclas" << QStringList{"Ironclad"};
    }
    void filterKeepsAndRanks()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        QCOMPARE(filtered(market(), query), expected);
    }

    // The score's rows, one or two at a time.
    void score_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("aliases");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("expected");
        QTest::newRow("one-word name: start and word start, no initials")
            << "stripe" << "" << QStringList{} << QStringList{} << "stri" << 550;
        // Nothing contains "bc", so the 180 points come from the initials alone.
        QTest::newRow("initials of two words") << "bain capital" << "" << QStringList{} << QStringList{} << "bc" << 180;
        // The token is worth 75, as the fuzzy row with a token shows, which leaves 400 for the
        // later word and its containment.
        QTest::newRow("a later word, contained, and its token")
            << "harvey legal" << "" << QStringList{} << QStringList{"legal"} << "legal" << 475;
        QTest::newRow("an alias starting with the query") << "meta" << "" << QStringList{"fb"} << QStringList{} << "fb" << 210;
        // Containment counts the other way round too: the alias "fb" lies within the query and
        // earns as much as in the row above.
        QTest::newRow("an alias inside the query") << "meta" << "" << QStringList{"fb"} << QStringList{} << "fbx" << 210;
        QTest::newRow("inside an alias") << "meta" << "" << QStringList{"facebook"} << QStringList{} << "book" << 120;
        QTest::newRow("the domain") << "ramp" << "ramp com" << QStringList{} << QStringList{} << "com" << 190;
        // The query itself matches nothing. Each "cm" is found in name, domain and alias, and is
        // paid for twice because it is listed twice; "a" is found as well but is too short to
        // earn.
        QTest::newRow("one-character tokens earn nothing, repeats count")
            << "acme" << "acme io" << QStringList{"acme corp"} << QStringList{"a", "cm", "cm"} << "zz" << 2 * (75 + 60 + 66);
        // One edit away from the start "stri", yet worth nothing, because four characters are too
        // few for a fuzzy match.
        QTest::newRow("no fuzzy match at 4") << "stripe" << "" << QStringList{} << QStringList{} << "strp" << 0;
        // Compared with the first five characters, "strip", only the last one differs. From five
        // to nine characters one edit is allowed.
        QTest::newRow("one edit at 5") << "stripe" << "" << QStringList{} << QStringList{} << "strie" << 100;
        QTest::newRow("two edits at 5") << "stripe" << "" << QStringList{} << QStringList{} << "strxx" << 0;
        QTest::newRow("one edit at 9") << "salesforce" << "" << QStringList{} << QStringList{} << "salezforc" << 100;
        QTest::newRow("two edits at 9") << "salesforce" << "" << QStringList{} << QStringList{} << "salezfarc" << 0;
        // Two letters differ, z for s and s for c, which ten characters allow. The nine-character
        // row above gets nothing for two.
        QTest::newRow("two edits at 10") << "salesforce" << "" << QStringList{} << QStringList{} << "salezforse" << 100;
        QTest::newRow("three edits at 10") << "salesforce" << "" << QStringList{} << QStringList{} << "salezfarse" << 0;
        // Each word of the name is tried, not just its beginning: "widgeds" is one edit from
        // "widgets" but far from "acme wi".
        QTest::newRow("a word's first characters") << "acme widgets" << "" << QStringList{} << QStringList{} << "widgeds"
                                                   << 100;
        // Ten characters allow two edits, but "widg" has only four, so at least six would be
        // needed.
        QTest::newRow("a word too short to come within reach") << "acme widg" << "" << QStringList{} << QStringList{}
                                                              << "widgetsxyz" << 0;
        // The fuzzy match gives 100 and the token "stri", found in the name, adds 75.
        QTest::newRow("fuzzy plus token points") << "stripe" << "" << QStringList{} << QStringList{"stri"} << "strie" << 175;
        QTest::newRow("empty query") << "acme" << "" << QStringList{""} << QStringList{} << "" << 0;
    }
    void score()
    {
        QFETCH(QString, name);
        QFETCH(QString, domain);
        QFETCH(QStringList, aliases);
        QFETCH(QStringList, tokens);
        QFETCH(QString, query);
        QFETCH(int, expected);
        QCOMPARE(Engine::score(name, domain, aliases, tokens, query), expected);
    }

    void levenshteinCountsCharacters_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("distance");
        QTest::newRow("empty first") << "" << "abc" << 3;
        QTest::newRow("empty second") << "abcd" << "" << 4;
        // Two replacements, k to s and e to i, and one added g.
        QTest::newRow("kitten") << "kitten" << "sitting" << 3;
        QTest::newRow("decomposed and composed are equal") << "cafe\u0301" << "caf\u00e9" << 0;
        // Composing cannot shorten this text, so the engine has to count visible characters;
        // counting code units would give 2.
        QTest::newRow("a mark with no composed form is one character") << "q\u0307q\u0307" << "q\u0307" << 1;
        // One replacement, the emoji by b. Counted in code units it would be two edits.
        QTest::newRow("a surrogate pair is one character") << "a\U0001F600" << "ab" << 1;
    }
    void levenshteinCountsCharacters()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, distance);
        QCOMPARE(Engine::levenshteinDistance(a, b), distance);
        // The distance must not depend on the order of its arguments.
        QCOMPARE(Engine::levenshteinDistance(b, a), distance);
    }

    void lengthsCountCharactersNotCodeUnits()
    {
        // Four characters in eight code units: too short for a fuzzy match.
        const QString fourMarked = QStringLiteral("q\u0307q\u0307q\u0307q\u0307");
        // Only the last character differs, an edit that would be allowed from five characters up.
        QCOMPARE(Engine::score(QStringLiteral("q\u0307q\u0307q\u0307x"), {}, {}, {}, fourMarked), 0);
        // A prefix must end where a character ends.
        QCOMPARE(Engine::score(QStringLiteral("q\u0307rs"), {}, {}, {}, QStringLiteral("q")), 0);
    }

    void canonicallyEqualFormsMatch()
    {
        const QList<CompanyListItem> companies = listOf({{1, QStringLiteral("Cafe\u0301 Luna"), "luna.example"},
                                                         {2, QStringLiteral("Cafeteria"), "cafeteria.example"}});
        // The query is composed and the name is not, yet they match, and the name comes back as it
        // was given. Cafeteria shares only the unaccented letters, and four characters are too few
        // for a fuzzy match.
        QCOMPARE(filtered(companies, QStringLiteral("caf\u00e9")), QStringList{QStringLiteral("Cafe\u0301 Luna")});
    }

    // Equal rank and open jobs: the name without regard to case, then the list's order.
    void tiesSortByNameThenKeepTheirOrder()
    {
        const QList<CompanyListItem> companies = listOf({{1, "zeta", "zeta.example", "gaming", {}, 0, 5},
                                                         {2, "Alpha", "alpha.example", "gaming", {}, 0, 5},
                                                         {3, "beta", "beta.example", "gaming", {}, 0, 9},
                                                         {4, "alpha", "alpha2.example", "gaming", {}, 0, 5}});
        // The four match by industry alike, so beta leads with 9 jobs. "Alpha" and "alpha" compare
        // as equal and stay in list order, which takes a stable sort.
        QCOMPARE(filtered(companies, QStringLiteral("gaming")), (QStringList{"beta", "Alpha", "alpha", "zeta"}));
    }

    // Recency lifts only companies that scored, by a whole 0 to 80.
    void recencyBoostsOnlyScoredCompanies()
    {
        const QList<CompanyListItem> companies = listOf({{1, "Giant Gaming", "giant.example", "other", {}, 0, 9},
                                                         {2, "Pixel Gaming", "pixel.example", "other", {}, 0, 1},
                                                         {3, "Riot", "riot.example", "gaming", {}, 0, 100},
                                                         {4, "Valve", "valve.example", "gaming", {}, 0, 50}});
        // Half of 80 adds 40 points to Pixel Gaming, enough to pass Giant Gaming with its 9 jobs.
        // Riot matches by industry alone and has no score, so its full boost changes nothing.
        QHash<qint64, double> boosts{{2, 0.5}, {3, 1.0}};
        // Captures the table by reference, so the new values assigned below apply to the second
        // call. An id without an entry gets 0.
        const auto boost = [&boosts](qint64 id) { return boosts.value(id); };
        QCOMPARE(filtered(companies, QStringLiteral("gaming"), boost),
                 (QStringList{"Pixel Gaming", "Giant Gaming", "Riot", "Valve"}));
        // 80 times 0.0124 is under 1: truncated, it adds nothing.
        boosts = {{2, 0.0124}};
        // Without a useful boost the two named companies fall back to their job counts, 9 before
        // 1.
        QCOMPARE(filtered(companies, QStringLiteral("gaming"), boost),
                 (QStringList{"Giant Gaming", "Pixel Gaming", "Riot", "Valve"}));
    }

    void industryWordsNeedTheExactSlug()
    {
        // Pairs of words name an industry here: "big data" gives data-analytics and "dev tools"
        // gives devtools.
        QCOMPARE(Engine::matchedIndustryTags(QStringLiteral("big data and dev tools"), {"big", "data", "dev", "tools"}),
                 (QSet<QString>{"data-analytics", "devtools"}));
        // The industry is stored as "Gaming" with a capital, which is not the slug "gaming", and
        // the name does not match either, so no id is returned.
        QVERIFY(Engine::parse(QStringLiteral("gaming"), listOf({{1, "Loud", "loud.example", "Gaming", {}, 0, 1}}))
                    .matchedCompanyIDs.isEmpty());
    }
};

PELLORA_TEST_APPLESS_MAIN(TestNaturalLanguageFilterEngine)
#include "tst_naturallanguagefilterengine.moc"
