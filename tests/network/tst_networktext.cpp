/*
 * Calls the text functions with values built in memory and compares the returned words, flags and
 * links with literals. Three helpers build coverage values so that a row shows just the numbers
 * its rule depends on, and the data slots feed the slots of the same name row by row. One table of
 * profile addresses serves two tests, one for the link check and one for opening the link. That
 * last test alone changes state outside itself, the link gate's opener, and puts an empty one back
 * before it compares anything.
 */
#include "core/AppEvents.h"
#include "core/LinkGate.h"
#include "harness/TestRegistry.h"
#include "network/LinkedInAddresses.h"
#include "network/NetworkCoverageText.h"
#include "network/NetworkImportPanelText.h"
#include "network/NetworkLinks.h"
#include "network/NetworkPeopleEmptyState.h"
#include "network/NetworkPersonText.h"
#include "ui/Symbols.h"

#include <QSignalSpy>
#include <QTest>

// The network screen's words: the coverage headline by its four rules, function labels,
// the warm-introduction rows, the import panel and its pill, the people panel's empty card,
// and each contact's initials, detail, source label and profile link.

namespace {

using Coverage = NetworkCoverageResponse;
using Headline = NetworkCoverageText::Headline;

// Aggregate initialisation is by position: name, count, recent count, functions, samples. The
// samples stay empty, so a reordered struct would break or silently change every row that uses
// this helper.
Coverage::Company makeCompany(const QString &name, qint64 count, qint64 recent = 0, QStringList functions = {})
{
    return Coverage::Company{name, count, recent, std::move(functions), {}};
}

// The result is always active, and its topNetworkCompanies keep their default until a test sets
// them. The total of 40 matches no other number in the headline rows, so a "40" in a headline can
// only be the total.
Coverage makeCoverage(std::optional<QString> audience, std::optional<Coverage::Companies> companies, QStringList targets,
                  bool targetSpecified, qint64 inTarget, qint64 recentInTarget, qint64 total = 40)
{
    Coverage out;
    out.active = true;
    out.totalConnections = total;
    out.audience = std::move(audience);
    out.companies = std::move(companies);
    out.targetFunctions = std::move(targets);
    out.targetSpecified = targetSpecified;
    out.functions.inTargetCount = inTarget;
    out.functions.recentInTargetCount = recentInTarget;
    return out;
}

// Known and the list are independent arguments, which lets rows combine a known count of 0 with a
// filled list, or a known count of 2 with an empty one.
Coverage::Companies targetCompanies(qint64 known, qint64 total, QList<Coverage::Company> top = {})
{
    return Coverage::Companies{QStringLiteral("target_companies"), known, total, std::move(top)};
}

} // namespace

// Expected texts are written out in full, so any change of wording in the text functions has to be
// made in these rows too.
class TestNetworkText : public QObject
{
    Q_OBJECT

private slots:
    // A Headline has five pieces in order: opening words, figure, closing words, a second figure
    // for the caption, and the caption. The rules are tried by number and the first that fits
    // wins: the first row also has a label, 5 people in target and 2 recent ones, yet it gets the
    // companies headline.
    void headlines_data()
    {
        QTest::addColumn<Coverage>("coverage");
        QTest::addColumn<Headline>("headline");
        const QString active = QStringLiteral("active");
        QTest::newRow("1: companies you target")
            << makeCoverage(active, targetCompanies(3, 10), {"product"}, true, 5, 2)
            << Headline{"You know people at ", "3 of 10", " companies you're targeting", "",
                        "Warm intros are already in your network."};
        // The audience is compared with its case: "Active" is not "active", so 3 of 10 is passed
        // over. With nobody in the target functions, the headline falls through to the total of
        // 40.
        QTest::newRow("1 needs the exact audience")
            << makeCoverage(QStringLiteral("Active"), targetCompanies(3, 10), {}, false, 0, 0)
            << Headline{"You know ", "40", " people across your network", "",
                        "Open any job to see who you know at that company."};
        // A known count of 0 rules out the companies headline. The recent count of 1 becomes the
        // figure, with "people" left unchanged, and the 7 in target moves to the second figure.
        QTest::newRow("2: recent connections, plural for one")
            << makeCoverage(active, targetCompanies(0, 10), {"product", "design"}, true, 7, 1)
            << Headline{"In the last 90 days you connected with ", "1", " people in Product & Design", "7",
                        " people in your target functions across your whole network."};
        // Without function keys there is no label to name, so the counts 5 and 2 go unused and the
        // total is shown.
        QTest::newRow("2 and 3 need a label")
            << makeCoverage(std::nullopt, std::nullopt, {}, true, 5, 2)
            << Headline{"You know ", "40", " people across your network", "",
                        "Open any job to see who you know at that company."};
        // A recent count of 0 rules out the second headline. The third needs only a label and
        // someone in target.
        QTest::newRow("3: functions, no caption, whatever targetSpecified")
            << makeCoverage(std::nullopt, std::nullopt, {"sales"}, false, 5, 0)
            << Headline{"You know ", "5", " people in Sales", "", ""};
        // A label alone is not enough when nobody is in target. The total is printed without a
        // thousands separator: 1234.
        QTest::newRow("4: everyone") << makeCoverage(std::nullopt, std::nullopt, {"sales"}, true, 0, 0, 1234)
                                     << Headline{"You know ", "1234", " people across your network", "",
                                                 "Open any job to see who you know at that company."};
    }
    void headlines()
    {
        QFETCH(Coverage, coverage);
        QFETCH(Headline, headline);
        QCOMPARE(NetworkCoverageText::headline(coverage), headline);
    }

    // Starts from a value that shows the card and breaks one condition at a time. Active is set
    // back before the total becomes 0, so the second refusal can come only from the count. No
    // coverage at all shows no card.
    void cardShowsOnlyForAnActiveImportWithConnections()
    {
        Coverage some = makeCoverage(std::nullopt, std::nullopt, {}, false, 0, 0, 50);
        QVERIFY(NetworkCoverageText::showsCard(some));
        some.active = false;
        QVERIFY(!NetworkCoverageText::showsCard(some));
        some.active = true;
        some.totalConnections = 0;
        QVERIFY(!NetworkCoverageText::showsCard(some));
        QVERIFY(!NetworkCoverageText::showsCard(std::nullopt));
    }

    void functionLabels_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << QStringList() << "";
        QTest::newRow("one") << QStringList{"product"} << "Product";
        QTest::newRow("two") << QStringList{"product", "design"} << "Product & Design";
        // Only the first three keys are used, and "other" is dropped without a sign such as "and
        // more". The ampersand stands before the last label kept, with a comma between the earlier
        // ones.
        QTest::newRow("four keep three") << QStringList{"data", "sales", "legal", "other"} << "Data, Sales & Legal";
        // Known keys are matched whatever their case, so the label comes from the table and not
        // from the key's own capitals.
        QTest::newRow("capitals") << QStringList{"ENGINEERING"} << "Engineering";
        QTest::newRow("partnerships") << QStringList{"partnerships"} << "BD & Partnerships";
        // For an unknown key only the first letter is raised and the rest is left alone: devRel
        // gives DevRel, not Devrel. An empty key has no first letter and gives an empty label.
        QTest::newRow("unknown keeps its case") << QStringList{"devRel"} << "DevRel";
        QTest::newRow("unknown") << QStringList{"growth"} << "Growth";
        QTest::newRow("empty key") << QStringList{""} << "";
    }
    void functionLabels()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, label);
        QCOMPARE(NetworkCoverageText::functionsLabel(keys), label);
    }

    void warmIntroRows_data()
    {
        QTest::addColumn<Coverage>("coverage");
        QTest::addColumn<QStringList>("names");
        // N1 to N9 have counts rising from 1 to 9, so the expected N1 to N6 also show that the
        // given order is kept: sorting by count would put N9 first.
        QList<Coverage::Company> nine;
        for (int i = 1; i <= 9; ++i)
            nine.append(makeCompany(QStringLiteral("N%1").arg(i), i));
        const QList<Coverage::Company> targets{makeCompany("T1", 2), makeCompany("T2", 1)};
        // Whether there are targets to list depends on the list itself, not on the known number:
        // here known is 0 and T1 and T2 are still shown.
        Coverage activeTargets = makeCoverage(QStringLiteral("active"), targetCompanies(0, 5, targets), {}, false, 0, 0);
        activeTargets.topNetworkCompanies = nine;
        // The reverse case: known is 2 but the list is empty, so the rows come from the network's
        // companies.
        Coverage activeEmpty = makeCoverage(QStringLiteral("active"), targetCompanies(2, 5), {}, false, 0, 0);
        activeEmpty.topNetworkCompanies = nine.mid(0, 1);
        // A copy that still holds T1 and T2; only the audience differs. Its capital letter is
        // enough to pass the targets over, and the nine network companies are cut to six.
        Coverage otherAudience = activeTargets;
        otherAudience.audience = QStringLiteral("Active");
        QTest::newRow("targets first, even with none known") << activeTargets << QStringList{"T1", "T2"};
        QTest::newRow("no targets: the network's") << activeEmpty << QStringList{"N1"};
        QTest::newRow("at most six") << otherAudience << QStringList{"N1", "N2", "N3", "N4", "N5", "N6"};
    }
    void warmIntroRows()
    {
        QFETCH(Coverage, coverage);
        QFETCH(QStringList, names);
        QStringList got;
        for (const auto &row : NetworkCoverageText::warmIntroRows(coverage))
            got.append(row.company);
        QCOMPARE(got, names);
    }

    // Only a count of exactly 1 takes "person"; 0 takes "people". The detail names at most the
    // first two functions, so "design" is left out of the third row, and a recent count of 0 gives
    // an empty badge rather than "0 recent".
    void warmIntroDetails_data()
    {
        QTest::addColumn<Coverage::Company>("company");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("badge");
        QTest::newRow("one person") << makeCompany("A", 1) << "1 person" << "";
        QTest::newRow("none") << makeCompany("A", 0) << "0 people" << "";
        QTest::newRow("two functions of three")
            << makeCompany("A", 12, 3, {"engineering", "product", "design"}) << "12 people · Engineering · Product"
            << "3 recent";
        QTest::newRow("unknown function") << makeCompany("A", 2, 0, {"devRel"}) << "2 people · DevRel" << "";
    }
    void warmIntroDetails()
    {
        QFETCH(Coverage::Company, company);
        QFETCH(QString, detail);
        QFETCH(QString, badge);
        QCOMPARE(NetworkCoverageText::warmIntroDetail(company), detail);
        QCOMPARE(NetworkCoverageText::recentBadge(company), badge);
    }

    // The two results are checked from one state because the panel and the pill have to agree. The
    // pill keeps its "Private vault" words until an import is active or has just stored something.
    void importPanel_data()
    {
        QTest::addColumn<NetworkImportPanelText::State>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("pillTitle");
        QTest::addColumn<QString>("pillSubtitle");
        using State = NetworkImportPanelText::State;
        QTest::newRow("checking") << State{} << "Checking LinkedIn status"
                                  << "Pellora is checking whether a Connections.csv is already in your private vault."
                                  << "Private" << "vault";
        QTest::newRow("nothing imported") << State{std::nullopt, false, false, true, 0} << "Import LinkedIn connections"
                                          << "Pellora stores contacts in a private vault and never sends messages."
                                          << "Private" << "vault";
        QTest::newRow("active") << State{std::nullopt, false, true, true, 1234} << "Connections.csv active"
                                << "Warm intro matches appear inside job details when Pellora finds an overlap."
                                << "1234" << "imported";
        // When the count is not known, the pill says "Active" instead of showing 0, which would
        // read as an empty import.
        QTest::newRow("active, count unknown") << State{std::nullopt, false, true, false, 0} << "Connections.csv active"
                                               << "Warm intro matches appear inside job details when Pellora finds an overlap."
                                               << "Active" << "imported";
        QTest::newRow("check failed") << State{std::nullopt, true, false, false, 0} << "Couldn't check LinkedIn status"
                                      << "Pellora couldn't verify your private vault. Retry, or import your "
                                         "Connections.csv if this is a new setup."
                                      << "Private" << "vault";
        // The first value is a stored count and the second marks a failed check. The stored count
        // decides, so the failure text does not appear. A count of 1 takes the singular
        // "connection"; 250 below takes the plural.
        QTest::newRow("an import wins over a failed check")
            << State{qint64(1), true, true, false, 1} << "Stored 1 connection"
            << "Open any job to see contacts at that company." << "1" << "imported";
        QTest::newRow("stored 250") << State{qint64(250), false, true, true, 250} << "Stored 250 connections"
                                    << "Open any job to see contacts at that company." << "250" << "imported";
    }
    void importPanel()
    {
        QFETCH(NetworkImportPanelText::State, state);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, pillTitle);
        QFETCH(QString, pillSubtitle);
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so
        // the comma inside them would split the macro's arguments.
        QCOMPARE(NetworkImportPanelText::panel(state), (NetworkImportPanelText::Texts{title, subtitle}));
        QCOMPARE(NetworkImportPanelText::pill(state), (NetworkImportPanelText::Texts{pillTitle, pillSubtitle}));
    }

    // Each row differs from the one before it in exactly one flag, which shows the order of
    // precedence: a search comes first, then a failed check, then a status still being checked,
    // and last whether anything is imported.
    void emptyPeopleCards_data()
    {
        QTest::addColumn<NetworkPeopleEmptyState::State>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("reviewJobs");
        using State = NetworkPeopleEmptyState::State;
        QTest::newRow("search, whatever the status") << State{true, true, false, true} << "No people found" << false << false;
        // Retry is offered only for a failed check. Reviewing jobs depends on an import being
        // known, even if the check failed or is still running, but a search hides both.
        QTest::newRow("failed and imported: both chips") << State{false, true, false, true} << "LinkedIn status unavailable"
                                                         << true << true;
        QTest::newRow("checking, known imported") << State{false, false, false, true} << "Checking network status"
                                                  << false << true;
        QTest::newRow("active") << State{false, false, true, true} << "Connections.csv is active" << false << true;
        QTest::newRow("nothing") << State{false, false, true, false} << "No contacts imported yet" << false << false;
    }
    void emptyPeopleCards()
    {
        QFETCH(NetworkPeopleEmptyState::State, state);
        QFETCH(QString, title);
        QFETCH(bool, retry);
        QFETCH(bool, reviewJobs);
        const auto card = NetworkPeopleEmptyState::card(state);
        QCOMPARE(card.title, title);
        QCOMPARE(card.showsRetry, retry);
        QCOMPARE(card.showsReviewJobs, reviewJobs);
        // The icon is drawn from the symbol table: a name it lacks draws nothing.
        QVERIFY2(Symbols::names().contains(card.icon), qPrintable(card.icon));
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("one word") << "Ada" << "A";
        // Only the first two words count, and their letters are raised to capitals, so the third
        // name adds nothing.
        QTest::newRow("three words") << "ada byron lovelace" << "AB";
        QTest::newRow("spaces around and between") << "  Grace   Hopper " << "GH";
        // Words are split at the space character alone. A tab or line break stays inside the word,
        // so "Grace" and "Hopper" count as one word and give one letter.
        QTest::newRow("tab does not split") << "Grace\tHopper" << "G";
        QTest::newRow("line break does not split") << "Grace\nHopper" << "G";
        QTest::newRow("accented") << "élodie ørsted" << "ÉØ";
        // The letter and the combining accent U+0301 are two code units but one visible character.
        // Taking a single unit would lose the accent.
        QTest::newRow("combining mark stays whole") << QStringLiteral("e\u0301mile zola") << QStringLiteral("E\u0301Z");
        // This character lies outside the 16-bit range, so QString stores it as two code units;
        // taking only the first would leave half a pair.
        QTest::newRow("emoji") << QStringLiteral("\U0001F600 Smile") << QStringLiteral("\U0001F600S");
        // Invisible format characters at the start of a word are skipped; otherwise the initial
        // would be a character nobody can see.
        QTest::newRow("a leading left-to-right mark") << QStringLiteral("\u200EGrace Hopper") << "GH";
        QTest::newRow("a leading zero-width space") << QStringLiteral("\u200BGrace Hopper") << "GH";
        QTest::newRow("a leading byte-order mark") << QStringLiteral("\uFEFFGrace Hopper") << "GH";
        // A word with nothing visible in it is not counted as one of the two. If it were, only
        // Grace would be left to give a letter and the result would be "G".
        QTest::newRow("a word of format characters alone") << QStringLiteral("\u200B Grace Hopper") << "GH";
        // When no letter is left the result is a question mark, the same as for an empty name or
        // one of spaces only.
        QTest::newRow("format characters only") << QStringLiteral("\u200E\u200B\uFEFF") << "?";
        QTest::newRow("empty") << "" << "?";
        QTest::newRow("spaces only") << "   " << "?";
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(NetworkPersonText::initials(name), initials);
    }

    void details_data()
    {
        // A string literal is streamed into a row as a QString, so columns of an optional type
        // need the value wrapped explicitly.
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<std::optional<QString>>("company");
        QTest::addColumn<QString>("detail");
        // Both parts are trimmed, line breaks included, before they are joined by "at": " PM " and
        // "Acme\n" give "PM at Acme".
        QTest::newRow("both") << std::optional<QString>(" PM ") << std::optional<QString>("Acme\n") << "PM at Acme";
        QTest::newRow("title only") << std::optional<QString>("PM") << std::optional<QString>() << "PM";
        QTest::newRow("company only") << std::optional<QString>() << std::optional<QString>("Acme") << "Acme";
        // A part that is blank after trimming counts as absent, so two blank parts give the
        // fallback text and not a lone "at".
        QTest::newRow("blank both") << std::optional<QString>(" ") << std::optional<QString>("\t\n") << "Imported contact";
    }
    void details()
    {
        QFETCH(std::optional<QString>, title);
        QFETCH(std::optional<QString>, company);
        QFETCH(QString, detail);
        QCOMPARE(NetworkPersonText::detailText(title, company), detail);
    }

    // Table names are matched whole and with their case. Any other name gets "Network", even
    // linkedin_contacts, which shares its prefix with two names labelled LinkedIn.
    void sourceLabels_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("label");
        QTest::newRow("import contacts") << "linkedin_import_contacts" << "LinkedIn";
        QTest::newRow("vault") << "linkedin_vault" << "LinkedIn";
        QTest::newRow("contacts") << "contacts" << "Contact";
        QTest::newRow("linkedin contacts") << "linkedin_contacts" << "Network";
        QTest::newRow("case matters") << "LinkedIn_Vault" << "Network";
    }
    void sourceLabels()
    {
        QFETCH(QString, table);
        QFETCH(QString, label);
        QCOMPARE(NetworkPersonText::sourceLabel(table), label);
    }

    // openingAProfile_data() reuses this table, so a row added here also has to hold when the
    // address is opened.
    void profileLinks_data()
    {
        QTest::addColumn<std::optional<QString>>("address");
        QTest::addColumn<QString>("opened"); // empty: no link
        QTest::newRow("absent") << std::optional<QString>() << "";
        // Path, query and fragment come through unchanged, including the capital in the path.
        QTest::newRow("www") << std::optional<QString>("https://www.linkedin.com/in/Ada?x=1#Top")
                             << "https://www.linkedin.com/in/Ada?x=1#Top";
        QTest::newRow("the domain itself") << std::optional<QString>("https://linkedin.com/in/ada")
                                           << "https://linkedin.com/in/ada";
        // Scheme and host ignore case and are written back in lower case, while the path, where
        // case can matter, keeps its "Ada".
        QTest::newRow("capitals in scheme and host") << std::optional<QString>("HTTPS://WWW.LinkedIn.COM/in/Ada")
                                                     << "https://www.linkedin.com/in/Ada";
        QTest::newRow("plain http") << std::optional<QString>("http://www.linkedin.com/in/ada") << "";
        QTest::newRow("no scheme") << std::optional<QString>("www.linkedin.com/in/ada") << "";
        // The host has to be the domain itself or end in a dot followed by it. This one ends in
        // the same letters without the dot, and the next merely begins with the domain.
        QTest::newRow("no dot before the domain") << std::optional<QString>("https://evillinkedin.com/in/ada") << "";
        QTest::newRow("continues after the domain")
            << std::optional<QString>("https://linkedin.com.evil.example/in/ada") << "";
        QTest::newRow("script") << std::optional<QString>("javascript:alert(1)") << "";
        // Addresses are not trimmed, unlike titles and companies: one leading space is enough for
        // no link.
        QTest::newRow("leading space") << std::optional<QString>(" https://www.linkedin.com/in/ada") << "";
    }
    void profileLinks()
    {
        QFETCH(std::optional<QString>, address);
        QFETCH(QString, opened);
        const auto link = LinkedInAddresses::validatedProfileURL(address);
        QCOMPARE(link ? link->toString() : QString(), opened);
    }

    // Opening a contact's profile opens the checked page, or tells the user that the
    // address was refused, as the link gate tells every link it refuses; an absent one is
    // no link and says nothing.
    void openingAProfile_data() { profileLinks_data(); }
    void openingAProfile()
    {
        QFETCH(std::optional<QString>, address);
        QFETCH(QString, opened);
        // Collects what the gate hands over, so no real browser opens while the table runs.
        QList<QUrl> handed;
        LinkGate::setOpener([&handed](const QUrl &url) {
            handed.append(url);
            return true;
        });
        // The spy has to exist before the profile is opened, as it records only signals sent after
        // it is connected.
        QSignalSpy told(&AppEvents::shared(), &AppEvents::pelloraInfoToast);
        // An empty expectation alone is not a refusal: the absent row has one too, but with no
        // address there is nothing to refuse.
        const bool refused = opened.isEmpty() && address.has_value();
        // Announced for refused rows only, because Qt Test fails a test whose expected message
        // never arrives. The text has to match the gate's warning.
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, "Refused to open a link that is not a plain web address");
        NetworkLinks::openProfile(address.value_or(QString()));
        // The opener refers to a local list, so it must be gone before the slot returns. It is
        // cleared ahead of the comparisons because a failed QCOMPARE returns at once and would
        // leave it in place for later tests.
        LinkGate::setOpener({});
        // An accepted address gives one page and no toast, a refused one gives no page and one
        // toast, and an absent one gives neither. Only the numbers are checked here;
        // profileLinks() compares the address itself.
        QCOMPARE(handed.size(), opened.isEmpty() ? 0 : 1);
        QCOMPARE(told.size(), refused ? 1 : 0);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestNetworkText)
#include "tst_networktext.moc"
