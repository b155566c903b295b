/*
 * Feeds HTML to the description sanitizer and checks the result both as an exact string and as the
 * text a QTextDocument shows after loading it. Qt Test runs each slot once per row of its `_data`
 * twin, handing a row over by column name, so column names and types must match the QFETCH lines.
 * Two private helpers serve the structural tests: one writes uneven tables as input, the other
 * measures how deeply the output nests. That measurement relies on the sanitizer closing its tags
 * in order, so it suits sanitized output and not raw input.
 */
#include "description/DescriptionSanitizer.h"
#include "description/JobDescriptionFormatter.h"
#include "harness/TestRegistry.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

// Qt Test calls private slots as tests; the helpers at the end sit under plain `private:` so that
// they are not run as tests themselves.
class TestDescriptionSanitizer : public QObject
{
    Q_OBJECT
private slots:
    // Everything that could run or load something leaves nothing active behind.
    void hostileMarkupIsInert_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("sanitized");
        // A script goes together with its content, while text on either side is joined with
        // nothing put in its place.
        QTest::newRow("script") << "<p>Hi</p><script>alert(1)</script>" << "<p>Hi</p>";
        QTest::newRow("script in body text") << "a<script src=\"https://evil.example/x.js\"></script>b" << "ab";
        // An unclosed script swallows the remaining input, and the open paragraph still gets its
        // end tag because the output is written from a tree.
        QTest::newRow("unclosed script") << "<p>Hi<script>alert(1)" << "<p>Hi</p>";
        QTest::newRow("style") << "<style>body{background:url(https://evil.example)}</style><p>x</p>" << "<p>x</p>";
        QTest::newRow("inline handler") << "<p onclick=\"alert(1)\" onmouseover=x>Hi</p>" << "<p>Hi</p>";
        QTest::newRow("style attribute") << "<span style=\"background:url(https://evil.example/t.png)\">x</span>"
                                         << "<span>x</span>";
        // A refused link loses only its anchor: the words inside stay as plain text.
        QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">go</a>" << "go";
        QTest::newRow("obfuscated javascript") << "<a href=\" JaVaScRiPt:alert(1)\">go</a>" << "go";
        // The reference `&#106;` is the letter j, so the scheme has to be checked after entities
        // are decoded; a check on the raw attribute would let this one through.
        QTest::newRow("entity javascript") << "<a href=\"&#106;avascript:alert(1)\">go</a>" << "go";
        // The quoted value contains angle brackets, so the link must be read as one attribute and
        // not split at the first `>`.
        QTest::newRow("data link") << "<a href=\"data:text/html,<script>1</script>\">go</a>" << "go";
        // A description has no page of its own to resolve `/apply` against, so a relative address
        // is treated like a refused one.
        QTest::newRow("relative link") << "<a href=\"/apply\">go</a>" << "go";
        QTest::newRow("credentials in link") << "<a href=\"https://u:p@evil.example/\">go</a>" << "go";
        // The address keeps its `&amp;` escaped exactly once, while `target` and `onclick` are
        // dropped from the anchor that survives.
        QTest::newRow("http link kept") << "<a href=\"https://jobs.example.com/1?a=1&amp;b=\" target=_blank onclick=x>go</a>"
                                        << "<a href=\"https://jobs.example.com/1?a=1&amp;b=\">go</a>";
        // Fallback text inside a frame is dropped with it, unlike the text of an unknown element
        // further down.
        QTest::newRow("iframe") << "<iframe src=\"https://evil.example\">fallback</iframe>ok" << "ok";
        QTest::newRow("frameset") << "<frameset><frame src=\"https://evil.example\"></frameset>ok" << "ok";
        QTest::newRow("object and embed") << "<object data=\"x.swf\"><param name=a value=b></object><embed src=x.swf>ok"
                                          << "ok";
        // Inside one form two rules meet: the button goes with its label, but loose text directly
        // in the form is kept.
        QTest::newRow("form") << "<form action=\"https://evil.example\"><input name=q><button>Send</button>Text</form>"
                              << "Text";
        QTest::newRow("meta refresh") << "<meta http-equiv=\"refresh\" content=\"0;url=https://evil.example\"><p>x</p>"
                                      << "<p>x</p>";
        QTest::newRow("link stylesheet") << "<link rel=stylesheet href=https://evil.example/s.css><p>x</p>" << "<p>x</p>";
        // With the base element gone, the absolute link after it must come out unchanged.
        QTest::newRow("base") << "<base href=\"https://evil.example/\"><a href=\"https://a.io/\">a</a>"
                              << "<a href=\"https://a.io/\">a</a>";
        QTest::newRow("remote image") << "<p>Logo <img src=\"https://evil.example/pixel.gif\" onerror=alert(1)></p>"
                                      << "<p>Logo </p>";
        QTest::newRow("svg") << "<svg onload=alert(1)><script>1</script><text>t</text></svg>ok" << "ok";
        QTest::newRow("comment") << "a<!-- <script>alert(1)</script> -->b" << "ab";
        // To an HTML parser this is a single comment running to the first `-->`, so the script
        // inside never becomes an element.
        QTest::newRow("conditional comment") << "a<!--[if IE]><script>x</script><![endif]-->b" << "ab";
        QTest::newRow("video") << "<video src=x poster=https://evil.example/p.png></video>ok" << "ok";
        // Elements that are merely unknown are unwrapped, even when nested, so their words are not
        // lost.
        QTest::newRow("unknown element unwrapped") << "<section><font color=red>Text</font></section>" << "Text";
        QTest::newRow("custom element unwrapped") << "<x-widget data-x=1>Text</x-widget>" << "Text";
        // The style in the output is the sanitizer's own constant, not a filtered copy of the
        // input's; both spaces and the newline in the text must survive for it to matter.
        QTest::newRow("preformatted text wraps, with no style of the server's")
            << "<pre style=\"white-space: nowrap; background:url(https://evil.example/t.png)\" class=x>a  b\n c</pre>"
            << "<pre style=\"white-space: pre-wrap\">a  b\n c</pre>";
        // The `tbody` appears because HTML parsing inserts it around bare rows; expected strings
        // for tables therefore include it throughout.
        QTest::newRow("table kept plain") << "<table border=1 background=\"https://evil.example/b.png\"><tr><td>a</td></tr></table>"
                                          << "<table><tbody><tr><td>a</td></tr></tbody></table>";
    }
    void hostileMarkupIsInert()
    {
        QFETCH(QString, html);
        QFETCH(QString, sanitized);
        // Comparing the whole string means a single leftover attribute or tag fails the row.
        QCOMPARE(DescriptionSanitizer::sanitize(html), sanitized);
    }

    void textStaysText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("sanitized");
        QTest::addColumn<QString>("shown");
        QTest::newRow("escaped once") << "<p>&lt;b&gt;bold&lt;/b&gt;</p>" << "<p>&lt;b&gt;bold&lt;/b&gt;</p>" << "<b>bold</b>";
        // Entities are decoded once on parsing and encoded once on writing. One decode too many
        // would turn `&amp;lt;script&amp;gt;` into `&lt;script&gt;`, and the reader would see a
        // tag instead of the entity text that was sent.
        QTest::newRow("escaped twice") << "<p>&amp;lt;script&amp;gt;</p>" << "<p>&amp;lt;script&amp;gt;</p>"
                                       << "&lt;script&gt;";
        QTest::newRow("comparisons") << "<p>salary &lt; 100k, bonus &gt; 10%</p>" << "<p>salary &lt; 100k, bonus &gt; 10%</p>"
                                     << "salary < 100k, bonus > 10%";
        // A `<` followed by a space opens no tag in HTML, so it is text and leaves the sanitizer
        // escaped.
        QTest::newRow("stray angle") << "<p>a < b</p>" << "<p>a &lt; b</p>" << "a < b";
        QTest::newRow("quotes") << "<p>say \"hi\"</p>" << "<p>say &quot;hi&quot;</p>" << "say \"hi\"";
    }
    void textStaysText()
    {
        QFETCH(QString, html);
        QFETCH(QString, sanitized);
        QFETCH(QString, shown);
        const QString clean = DescriptionSanitizer::sanitize(html);
        // The string is checked before rendering because a document can show the right text from
        // markup that is escaped differently.
        QCOMPARE(clean, sanitized);
        QTextDocument document;
        document.setHtml(clean);
        QCOMPARE(document.toPlainText(), shown);
    }

    void formattedPlainTextSurvives()
    {
        const QString html = JobDescriptionFormatter::formatDescription(
            u"Intro with www.acme.com and <script>alert(1)</script>\n- one\n- two"_qs, true);
        QCOMPARE(DescriptionSanitizer::sanitize(html),
                 u"<p>Intro with <a href=\"https://www.acme.com\">www.acme.com</a> and &lt;script&gt;alert(1)&lt;/script&gt;</p>"
                 "<ul><li>one</li><li>two</li></ul>"_qs);
    }

    // Structure is bounded by the parsed tree, however the tags are written: the text
    // stays, tables nest two deep at most and other elements maxElementDepth deep.
    void deepNestingIsBounded_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("20 nested tables") << QString(u"<table><tr><td>"_qs).repeated(20) + u"Cell"_qs
                                                 + QString(u"</td></tr></table>"_qs).repeated(20)
                                          << "Cell";
        // The stray `</x>` closes nothing, so the tree really grows 8000 spans deep. A counter
        // that went down at each end tag would see a depth of about one and let it pass.
        QTest::newRow("spans with stray end tags") << QString(u"<span></x>"_qs).repeated(8000) + u"tail"_qs << "tail";
        // Same trap with a known element name: no `i` is open, so the 5000 `b` elements stay
        // nested.
        QTest::newRow("spans closed by other names") << QString(u"<b></i>"_qs).repeated(5000) + u"tail"_qs << "tail";
        QTest::newRow("nested lists") << QString(u"<ul><li>"_qs).repeated(3000) + u"Deep list"_qs << "Deep list";
        QTest::newRow("quotes, divs and bold") << QString(u"<blockquote><div><b>"_qs).repeated(2000) + u"Deep"_qs
                                               << "Deep";
        // A table adds four levels at once (table, tbody, tr, td), so here the 22 divs are
        // followed by a jump to 26.
        QTest::newRow("tables in deep divs") << QString(u"<div>"_qs).repeated(22) + u"<table><tr><td>x</td></tr></table>"_qs
                                             << "x";
        // Over 120,000 characters of input. The word before the script must be shown, and the
        // script tag must not appear even as escaped text.
        QTest::newRow("too long to parse") << QString(u"<span>"_qs).repeated(20000) + u"deep <script>x</script>"_qs
                                           << "deep";
    }
    void deepNestingIsBounded()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        const QString clean = DescriptionSanitizer::sanitize(html);
        const auto depth = nesting(clean);
        QVERIFY2(depth.elements <= DescriptionSanitizer::maxElementDepth, qPrintable(QString::number(depth.elements)));
        QVERIFY2(depth.tables <= DescriptionSanitizer::maxTableDepth, qPrintable(QString::number(depth.tables)));
        QTextDocument document;
        document.setHtml(clean);
        // Only containment is checked, since flattening may add line breaks around the text.
        QVERIFY(document.toPlainText().contains(text));
        QVERIFY(!clean.contains(u"script"_qs));
    }

    // Every list and quote indents its text: nested past maxIndentDepth, a description's
    // text would be left a column of single letters at the pane's edge. Deeper lists become
    // lines of text at the level reached, every item's text kept on a line of its own, and
    // deeper quotes are not indented again.
    void deepIndentsBecomeLines_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("indents");
        // Builds one list per item, each inside the item before it: `{a, b}` gives
        // `<ul><li>a<ul><li>b</li></ul></li></ul>`.
        const auto nestedItems = [](const QStringList &items) {
            QString html;
            for (const QString &item : items)
                html += u"<ul><li>"_qs + item;
            return html + QString(u"</li></ul>"_qs).repeated(items.size());
        };
        QTest::newRow("three levels, kept")
            << nestedItems({u"one"_qs, u"two"_qs, u"three"_qs}) << QStringList{u"one"_qs, u"two"_qs, u"three"_qs} << 3;
        // Four levels stay as lists and the last three items become lines inside the fourth, so
        // seven lines are shown with four indents.
        QTest::newRow("seven levels")
            << nestedItems({u"one"_qs, u"two"_qs, u"three"_qs, u"four"_qs, u"five"_qs, u"six"_qs, u"seven"_qs})
            << QStringList{u"one"_qs, u"two"_qs, u"three"_qs, u"four"_qs, u"five"_qs, u"six"_qs, u"seven"_qs} << 4;
        // Quotes and lists draw on the same allowance: four quotes use it up, so this list gets no
        // indent at all and its items become three lines.
        QTest::newRow("a list of siblings past the indents")
            << QString(u"<blockquote>"_qs).repeated(4) + u"<ul><li>a</li><li>b</li><li>c</li></ul>"_qs
            << QStringList{u"a"_qs, u"b"_qs, u"c"_qs} << 4;
        QTest::newRow("3000 nested lists") << QString(u"<ul><li>"_qs).repeated(3000) + u"Deep list"_qs
                                           << QStringList{u"Deep list"_qs} << 4;
        QTest::newRow("2000 quotes") << QString(u"<blockquote>"_qs).repeated(2000) + u"Deep quote"_qs
                                     << QStringList{u"Deep quote"_qs} << 4;
    }
    void deepIndentsBecomeLines()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, lines);
        QFETCH(int, indents);
        const QString clean = DescriptionSanitizer::sanitize(html);
        // An exact match, not an upper limit: flattening too early would fail here as well.
        QCOMPARE(nesting(clean).indents, indents);
        QTextDocument document;
        document.setHtml(clean);
        QStringList shown = document.toPlainText().split(u'\n');
        // Dropping blank lines hides how many there were, so the count of `<br>` at the end of
        // this test limits them: seven lines allow at most seven breaks.
        shown.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
        for (QString &line : shown)
            line = line.trimmed();
        QCOMPARE(shown, lines);
        // No run of empty lines where the items' ends were.
        QVERIFY2(clean.count(u"<br>"_qs) < lines.size() + 1, qPrintable(clean.right(200)));
    }

    void tablesBeyondTheDepthBecomeLines()
    {
        const QString inner = u"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>"_qs;
        const QString html = u"<table><tr><td><table><tr><td>"_qs + inner + u"</td></tr></table></td></tr></table>"_qs;
        // In the flattened third table a cell is followed by a space, a row by `<br>` and the
        // table by one more `<br>`. The rows `a b` and `c` thus give `a b <br>c <br><br>`.
        QCOMPARE(DescriptionSanitizer::sanitize(html),
                 u"<table><tbody><tr><td><table><tbody><tr><td>a b <br>c <br><br></td></tr></tbody></table></td></tr>"
                 "</tbody></table>"_qs);
        // Two levels are kept as they are; many flat paragraphs and breaks do not nest.
        const QString two = u"<table><tbody><tr><td><table><tbody><tr><td>x</td></tr></tbody></table></td></tr></tbody></table>"_qs;
        QCOMPARE(DescriptionSanitizer::sanitize(two), two);
        // Each `<p>` implicitly closes the one before it, so these 2000 paragraphs are siblings
        // and the depth limit must not touch them.
        const QString flat = QString(u"<p>a<br>"_qs).repeated(2000);
        QVERIFY(DescriptionSanitizer::sanitize(flat).startsWith(u"<p>a<br></p><p>a<br></p>"_qs));
    }

    // The view pads every row to the widest, so a few short rows under one long row cost
    // their product to lay out: such tables, and the tables beyond what one description's
    // tables may hold, become lines of text, a line per row, every cell's text kept.
    void largeTablesBecomeLines_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("keptTables");
        QTest::addColumn<int>("rows");
        // Only 599 cells are written here, but padding each row to 300 makes 90,000.
        QTest::newRow("ragged, 300 by 300") << raggedTable(300, 300) << 0 << 300;
        QTest::newRow("ragged, 100 by 100") << raggedTable(100, 100) << 0 << 100;
        // Two short rows are refused for width alone: 41 columns are too many, while the 40 in a
        // later row are accepted.
        QTest::newRow("one row too wide") << raggedTable(41, 2) << 0 << 2;
        QTest::newRow("small and ragged, kept") << raggedTable(6, 4) << 1 << 4;
        QTest::newRow("40 wide and 50 deep, kept") << raggedTable(40, 50) << 1 << 50;
        // A 20 by 20 table counts as 400 cells after padding. Five of them make 2000, the same as
        // the 40 by 50 table kept above, so the remaining three become lines.
        QTest::newRow("tables share one allowance") << raggedTable(20, 20).repeated(8) << 5 << 8 * 20;
        // Each inner table counts as 1600, so both together would pass 2000: the outer table and
        // one inner table remain.
        QTest::newRow("nested tables count too")
            << u"<table><tr><td>"_qs + raggedTable(40, 40) + u"</td><td>"_qs + raggedTable(40, 40) + u"</td></tr></table>"_qs
            << 2 << 40;
    }
    void largeTablesBecomeLines()
    {
        QFETCH(QString, html);
        QFETCH(int, keptTables);
        QFETCH(int, rows);
        const QString clean = DescriptionSanitizer::sanitize(html);
        QCOMPARE(int(clean.count(u"<table>"_qs)), keptTables);
        // Sanitizing twice must change nothing; a table kept the first time has to be counted the
        // same way again.
        QCOMPARE(DescriptionSanitizer::sanitize(clean), clean);
        QTextDocument document;
        document.setHtml(clean);
        const QString text = document.toPlainText();
        QVERIFY(text.contains(u"first"_qs));
        QVERIFY(text.contains(u"last"_qs));
        // Lines are separated by breaks, so `rows` lines need at least `rows - 1` of them; further
        // breaks are allowed.
        QVERIFY2(text.count(u'\n') >= rows - 1, qPrintable(QString::number(text.count(u'\n'))));
    }

    void aTableTooWideIsWrittenAsLines()
    {
        // The first row is `first` plus 40 cells of `c`, joined by single spaces, and the earlier
        // paragraph is already closed when the lines begin.
        QCOMPARE(DescriptionSanitizer::sanitize(u"<p>Pay</p>"_qs + raggedTable(41, 2)),
                 u"<p>Pay</p>first"_qs + QString(u" c"_qs).repeated(40) + u" <br>last <br><br>"_qs);
    }

    void longInputIsCutAtATagWithTheRestAsText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("rest");
        QTest::newRow("short") << "<p>a</p>" << 100 << "<p>a</p>" << "";
        // Position 14 falls right after the second `<p>`; the cut moves back to 11, where that tag
        // starts, so the opening tag goes with its text.
        QTest::newRow("at a tag") << "<p>aaaa</p><p>bbbb</p>" << 14 << "<p>aaaa</p>" << "<p>bbbb</p>";
        QTest::newRow("inside a tag") << "<p>aaaa</p><p class=x>bbbb</p>" << 16 << "<p>aaaa</p>" << "<p class=x>bbbb</p>";
        // Position 12 is inside `cccc`, so the cut goes back to the space at 9, and the space
        // itself belongs to the rest.
        QTest::newRow("text at a space") << "aaaa bbbb cccc dddd" << 12 << "aaaa bbbb" << " cccc dddd";
        QTest::newRow("no space") << "aaaaaaaaaaaaaaaa" << 8 << "aaaaaaaa" << "aaaaaaaa";
        // The limit counts UTF-16 units. The emoji takes units 7 and 8, so cutting at 8 would
        // halve it and the cut moves to 7.
        QTest::newRow("surrogate pair kept whole") << u"aaaaaaa\U0001F600b"_qs << 8 << "aaaaaaa" << u"\U0001F600b"_qs;
    }
    void longInputIsCutAtATagWithTheRestAsText()
    {
        QFETCH(QString, html);
        QFETCH(int, limit);
        QFETCH(QString, markup);
        QFETCH(QString, rest);
        const auto cut = DescriptionSanitizer::cutAtBoundary(html, limit);
        // In these rows `markup` followed by `rest` gives the input back, so nothing may be lost
        // or repeated at the cut.
        QCOMPARE(cut.markup, markup);
        QCOMPARE(cut.rest, rest);
    }

    void longDescriptionsKeepEveryWord()
    {
        QString html;
        // Building to twice the limit ensures that many paragraphs lie beyond the cut and can only
        // survive as text.
        for (int i = 0; html.size() < 2 * DescriptionSanitizer::maxMarkupLength; ++i)
            html += u"<p><b>Word%1</b> <a href=\"javascript:x\">more</a></p>"_qs.arg(i);
        const QString clean = DescriptionSanitizer::sanitize(html);
        QVERIFY(clean.startsWith(u"<p><b>Word0</b> more</p>"_qs));
        QVERIFY(!clean.contains(u"javascript"_qs));
        QTextDocument document;
        document.setHtml(clean);
        const QString text = document.toPlainText();
        QVERIFY(text.contains(u"Word0 more"_qs));
        // Paragraphs are numbered from zero, so the last number is the count of `<p>` less one.
        // Finding it shows that the end of the input was kept.
        QVERIFY(text.contains(u"Word%1 more"_qs.arg(html.count(u"<p>"_qs) - 1)));
    }

private:
    // A first row `columns` cells wide, then `rows - 1` rows of one cell, written the short
    // way (no end tags); "first" and "last" are the first and the last cell's text.
    static QString raggedTable(int columns, int rows)
    {
        // `raggedTable(3, 3)` gives `<table><tr><td>first<td>c<td>c<tr><td>y<tr><td>last</table>`.
        // The first and last rows are fixed, so `rows` must be at least 2 for the count to be
        // true.
        return u"<table><tr><td>first"_qs + QString(u"<td>c"_qs).repeated(columns - 1)
            + QString(u"<tr><td>y"_qs).repeated(rows - 2) + u"<tr><td>last</table>"_qs;
    }

    // Separate maxima, which may be reached at different places in the markup.
    struct Depth
    {
        int elements = 0;
        int tables = 0;
        int indents = 0; // lists and quotes
    };
    // The deepest nesting of the sanitiser's own tags (every one closed, br and hr void).
    static Depth nesting(const QString &clean)
    {
        // Matches only the start of a tag, which is enough because attributes do not affect depth.
        // Escaped text cannot match, as its `<` is written `&lt;`.
        static const QRegularExpression tag(u"<(/?)([a-z0-9]+)"_qs);
        Depth deepest;
        QStringList open;
        for (auto it = tag.globalMatch(clean); it.hasNext();) {
            const auto match = it.next();
            const QString name = match.captured(2);
            if (name == u"br" || name == u"hr")
                continue;
            // An end tag pops the newest entry without comparing names, which is right only for
            // properly nested input. For `<ul><li><b>x</b></li></ul>` the result is 3 elements, 0
            // tables and 1 indent.
            if (match.captured(1).isEmpty())
                open.append(name);
            else if (!open.isEmpty())
                open.removeLast();
            deepest.elements = std::max(deepest.elements, int(open.size()));
            deepest.tables = std::max(deepest.tables, int(open.count(u"table"_qs)));
            deepest.indents = std::max(deepest.indents, int(open.count(u"ul"_qs) + open.count(u"ol"_qs)
                                                            + open.count(u"blockquote"_qs)));
        }
        return deepest;
    }
};

// The class with Q_OBJECT is defined in a source file and not in a header, so moc's code for it
// has to be included here, after the class.
PELLORA_TEST_GUILESS_MAIN(TestDescriptionSanitizer)
#include "tst_descriptionsanitizer.moc"
