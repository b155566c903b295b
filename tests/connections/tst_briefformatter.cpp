/*
 * Feeds fixed texts and references to ConnectionInfoFormatter and compares what comes back as
 * plain strings or string lists, without a backend or a clock. Most cases are table rows: Qt Test
 * calls the `_data` slot first, then the slot of the same name once per row, so a new case is
 * usually one more row. The two helpers above the class keep those rows short.
 */
#include "ConnectionsTestTypes.h"
#include "connections/ConnectionInfoFormatter.h"
#include "harness/TestRegistry.h"

#include <QTest>

// A contact's brief into labelled items, its copy, its citation cleanup, and which of its
// sources become links and under what label.

namespace {

// Writes one `label|body` row per item, so a single string comparison covers the number of items,
// their order, labels and bodies. No items at all gives the empty string.
QString itemsText(const QString &brief)
{
    QStringList rows;
    for (const ConnectionInfoSummaryItem &item : ConnectionInfoFormatter::items(brief))
        rows.append(item.label + u'|' + item.body);
    return rows.join(u'\n');
}

ConnectionActionReference reference(std::optional<QString> url, std::optional<QString> title = std::nullopt,
                                    std::optional<QString> hostname = std::nullopt)
{
    ConnectionActionReference r;
    r.url = std::move(url);
    r.title = std::move(title);
    r.hostname = std::move(hostname);
    return r;
}

} // namespace

class TestBriefFormatter : public QObject
{
    Q_OBJECT

private slots:
    // "Intro text." goes because it stands before the role, and the education section is left out.
    // The citation marks go together with the space before them, so "fintech (1)." ends as
    // "fintech." with its full stop in place.
    void workedExample()
    {
        const QString brief = QStringLiteral("Intro text. Current role: Staff engineer at a fintech (1). Focus: payments "
                                             "[2]. Education: BS. Outreach hook: shared mentor ((3)).");
        QCOMPARE(itemsText(brief), QStringLiteral("Role|Staff engineer at a fintech.\nFocus|payments.\nHook|shared mentor."));
        QCOMPARE(ConnectionInfoFormatter::copyText(brief),
                 QStringLiteral("Role: Staff engineer at a fintech.\nFocus: payments.\nHook: shared mentor."));
    }

    void singleLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("item");
        // The list number "2)" is no part of the label.
        QTest::newRow("numbered hook") << "2) Hook: met at a conference" << "Hook|met at a conference";
        // Only the bare label "Education" drops its line; "Education history" in the next row is
        // kept and shortened.
        QTest::newRow("education left out") << "Education: BS" << "";
        QTest::newRow("education history kept") << "Education history: BS" << "Education|BS";
        // An unknown label of up to 12 characters, spaces included, is shown as it stands; a
        // longer one becomes "Detail". "Mutual connections" has 18, "Twelve chars" exactly 12.
        QTest::newRow("long unknown label") << "Mutual connections: 3" << "Detail|3";
        QTest::newRow("short unknown label") << "Interests: tennis" << "Interests|tennis";
        // "Shared signal" has 13 characters and would be "Detail" by length, so the word "signal"
        // is matched before the length counts.
        QTest::newRow("signal is a hook") << "Shared signal: podcast" << "Hook|podcast";
        QTest::newRow("empty body") << "Role:" << "";
        QTest::newRow("no colon") << "A line without any colon" << "Summary|A line without any colon";
        QTest::newRow("twelve letters stay") << "Twelve chars: x" << "Twelve chars|x";
        // Also 12 characters, but 15 bytes in UTF-8: a limit counted in bytes would turn this
        // label into "Detail".
        QTest::newRow("accents count as letters") << "Café société: y" << "Café société|y";
    }
    void singleLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, item);
        QCOMPARE(itemsText(line), item);
    }

    void cutsAndCleanup_data()
    {
        QTest::addColumn<QString>("brief");
        QTest::addColumn<QString>("items");
        QTest::newRow("starts with its role") << "Current role: CTO at Acme." << "Role|CTO at Acme.";
        // Whatever stands before "Current role" is cut, even a section with a known label.
        QTest::newRow("a focus before the role is dropped")
            << "Focus: growth. Current role: CTO." << "Role|CTO.";
        // Only digits in parentheses are a citation, so "(platform)" stays while "(4)" goes.
        QTest::newRow("words in parentheses stay") << "Role: lead (platform) (4)" << "Role|lead (platform)";
        // A paragraph without a label continues the body before it, joined by one space; with a
        // label, as in the next row, it starts an item of its own.
        QTest::newRow("paragraphs join") << "Role: CTO.\n\nLoves chess." << "Role|CTO. Loves chess.";
        QTest::newRow("section after a blank line") << "Role: CTO.\n\nHook: chess" << "Role|CTO.\nHook|chess";
        // U+2028 is Unicode's line separator, which a split on `\n` alone would miss.
        QTest::newRow("other line breaks split") << QStringLiteral("Role: CTO\u2028Hook: chess") << "Role|CTO\nHook|chess";
        QTest::newRow("empty") << "" << "";
    }
    void cutsAndCleanup()
    {
        QFETCH(QString, brief);
        QFETCH(QString, items);
        QCOMPARE(itemsText(brief), items);
    }

    void cleanText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clean");
        QTest::newRow("all three markers") << "a (1) b ((22)) c [3]." << "a b c.";
        QTest::newRow("runs of space") << "  a \t\n b  " << "a b";
        QTest::newRow("brackets of words") << "a [b] (c)" << "a [b] (c)";
    }
    void cleanText()
    {
        QFETCH(QString, text);
        QFETCH(QString, clean);
        QCOMPARE(ConnectionInfoFormatter::cleanText(text), clean);
    }

    void references_data()
    {
        QTest::addColumn<QList<ConnectionActionReference>>("given");
        QTest::addColumn<QStringList>("kept");
        // Seven go in and one comes out. A missing address, schemes other than web ones, and
        // LinkedIn's search and feed pages are dropped; the profile stays.
        QTest::newRow("unusable ones left out")
            << QList<ConnectionActionReference>{reference(std::nullopt), reference("mailto:a@b.c"),
                                                reference("https://www.linkedin.com/search/results/?q=a"),
                                                reference("https://www.linkedin.com/feed/"),
                                                reference("javascript:alert(1)"), reference("file:///etc/passwd"),
                                                reference("https://www.linkedin.com/in/ada")}
            << QStringList{"https://www.linkedin.com/in/ada"};
        // The first two differ only in case and query, so they count as one link and the first is
        // kept exactly as given. The third shows that the scheme's case doesn't matter.
        QTest::newRow("case and query make no new link")
            << QList<ConnectionActionReference>{reference("https://Example.com/A?x=1"), reference("https://example.com/a?x=2"),
                                                reference("HTTPS://example.com/b")}
            << QStringList{"https://Example.com/A?x=1", "HTTPS://example.com/b"};
        QTest::newRow("company pages stay")
            << QList<ConnectionActionReference>{reference("https://linkedin.com/company/acme")}
            << QStringList{"https://linkedin.com/company/acme"};
    }
    void references()
    {
        QFETCH(QList<ConnectionActionReference>, given);
        QFETCH(QStringList, kept);
        QStringList urls;
        for (const ConnectionActionReference &r : ConnectionInfoFormatter::displayReferences(given))
            urls.append(r.url.value_or(QString()));
        QCOMPARE(urls, kept);
    }

    void labels_data()
    {
        QTest::addColumn<ConnectionActionReference>("ref");
        QTest::addColumn<QString>("label");
        // A profile address decides the label by itself; the title "Ada's page" is not used.
        QTest::newRow("a profile, titled or not")
            << reference("https://www.linkedin.com/in/ada", "Ada's page") << "LinkedIn profile";
        QTest::newRow("short title") << reference("https://news.example.com/x", "Interview") << "Interview";
        QTest::newRow("search in the title") << reference("https://www.example.com/x", "Site SEARCH") << "example.com";
        // A title may have 28 characters at most; with 29 the host takes its place.
        QTest::newRow("29 letters") << reference("https://www.example.com/x", QString(29, u'a')) << "example.com";
        QTest::newRow("28 letters") << reference("https://www.example.com/x", QString(28, u'a')) << QString(28, u'a');
        QTest::newRow("hostname first") << reference("https://x.example.com/", std::nullopt, " www.paper.org ")
                                        << "paper.org";
        // With a single slash the address has no host, so there is nothing left to name it by.
        QTest::newRow("nothing names it") << reference("https:/x") << "";
    }
    void labels()
    {
        QFETCH(ConnectionActionReference, ref);
        QFETCH(QString, label);
        const QUrl url(ref.url.value_or(QString()));
        // An absent label and an empty one look the same here, since value_or turns the first into
        // the second.
        QCOMPARE(ConnectionInfoFormatter::referenceLabel(ref, url).value_or(QString()), label);
    }
};

// The class is declared with Q_OBJECT in a .cpp, so its moc output has to be included after it, as
// below.
PELLORA_TEST_GUILESS_MAIN(TestBriefFormatter)
#include "tst_briefformatter.moc"
