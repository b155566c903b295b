/*
 * Runs the static steps of JobDescriptionFormatter on small strings and compares the resulting
 * HTML character by character, so even a space on the wrong side of a tag fails. Plain-text
 * conversion, link making, paragraph splitting, tag scanning and break handling are tested each by
 * itself, and format() tests them through formatDescription(). The tables come from slots ending
 * in _data, which QTest runs before the slot of the same name. No state is kept between rows.
 */
#include "description/JobDescriptionFormatter.h"
#include "harness/TestRegistry.h"

#include <QTest>

namespace {

// `count` words of five letters and a space each: 6 × count visible characters.
QString formatterWords(int count, const QString &word = QStringLiteral("alpha"))
{
    // The space after the last word stays, so callers can add a word directly and count six
    // characters for each word before it.
    QString text;
    for (int i = 0; i < count; ++i)
        text += word + u' ';
    return text;
}

} // namespace

class TestDescriptionFormatter : public QObject
{
    Q_OBJECT
private slots:
    void plainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        // Empty text still gives one empty paragraph at this step; formatDescription() turns the
        // same input into an empty string.
        QTest::newRow("empty") << "" << "<p></p>";
        QTest::newRow("spaces") << "   " << "<p>   </p>";
        QTest::newRow("two lines") << "one\ntwo" << "<p>one<br>two</p>";
        QTest::newRow("blank line") << "one\n\ntwo" << "<p>one</p><p>two</p>";
        // "\r\n" and a lone "\r" each count as one line end, so this reads as one, blank, two,
        // three.
        QTest::newRow("crlf") << "one\r\n\r\ntwo\rthree" << "<p>one</p><p>two<br>three</p>";
        QTest::newRow("list") << "Intro\n- one\n- two" << "<p>Intro</p><ul><li>one</li><li>two</li></ul>";
        QTest::newRow("paragraph after list") << "- one\nafter" << "<ul><li>one</li></ul><p>after</p>";
        // The letter o is a bullet only with a space after it: "or second" ends the list and
        // starts a paragraph.
        QTest::newRow("bullet o") << "o first\nor second" << "<ul><li>first</li></ul><p>or second</p>";
        QTest::newRow("unicode bullets") << "• a\n▪ b\n◦ c" << "<ul><li>a</li><li>b</li><li>c</li></ul>";
        // A line of spaces between two bullets doesn't end the list, so both items share one <ul>.
        QTest::newRow("space line keeps list") << "- a\n   \n- b" << "<ul><li>a</li><li>b</li></ul>";
        QTest::newRow("escaping") << "a < b & c" << "<p>a &lt; b &amp; c</p>";
        // Quotes have no special meaning between tags; they matter inside an href, where
        // linkifyURLs() escapes them.
        QTest::newRow("quotes not escaped") << "say \"hi\"" << "<p>say \"hi\"</p>";
    }
    void plainText()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(JobDescriptionFormatter::convertPlainTextToHTML(text), html);
    }

    // The input line is already escaped for HTML, so entities can touch an address, and text
    // outside the links must come out as it went in.
    void links_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("html");
        QTest::newRow("no address") << "plain words" << "plain words";
        QTest::newRow("full stop outside") << "See https://a.io/jobs." << "See <a href=\"https://a.io/jobs\">https://a.io/jobs</a>.";
        // Trailing marks are taken off one after another: all four of ?,;: end up behind the link.
        QTest::newRow("several trailing") << "at https://a.io/x?,;: now"
                                          << "at <a href=\"https://a.io/x\">https://a.io/x</a>?,;: now";
        QTest::newRow("quote outside") << "\"https://a.io/x\"" << "\"<a href=\"https://a.io/x\">https://a.io/x</a>\"";
        // A closing parenthesis belongs to the address if the address also holds its opening one,
        // as in Foo_(bar). In the next row the opening one stands before the address, so the
        // closing one stays outside.
        QTest::newRow("balanced parenthesis kept") << "https://en.wiki.org/Foo_(bar) ok"
                                                   << "<a href=\"https://en.wiki.org/Foo_(bar)\">https://en.wiki.org/Foo_(bar)</a> ok";
        QTest::newRow("unmatched parenthesis dropped") << "(see https://a.io/x)"
                                                       << "(see <a href=\"https://a.io/x\">https://a.io/x</a>)";
        // &gt; is an escaped bracket and ends the address, though its characters could all appear
        // in a URL. The next row shows that the entity's case doesn't matter.
        QTest::newRow("escaped angle brackets") << "&lt;https://a.io/x&gt;"
                                                << "&lt;<a href=\"https://a.io/x\">https://a.io/x</a>&gt;";
        QTest::newRow("upper-case entity") << "https://a.io/x&GT;" << "<a href=\"https://a.io/x\">https://a.io/x</a>&GT;";
        QTest::newRow("bang before capital") << "Go https://a.io/x! Now" << "Go <a href=\"https://a.io/x\">https://a.io/x</a>! Now";
        QTest::newRow("bang at end") << "Go https://a.io/x!" << "Go <a href=\"https://a.io/x\">https://a.io/x</a>!";
        QTest::newRow("bang kept with path") << "Go https://a.io/x! now" << "Go <a href=\"https://a.io/x!\">https://a.io/x!</a> now";
        QTest::newRow("bang dropped for host") << "Go https://a.io! now" << "Go <a href=\"https://a.io\">https://a.io</a>! now";
        QTest::newRow("bang kept with query") << "Go https://a.io/?q=1! now"
                                              << "Go <a href=\"https://a.io/?q=1!\">https://a.io/?q=1!</a> now";
        // Only the href gets the scheme; the visible text stays as written.
        QTest::newRow("www gets https") << "Visit www.acme.com today"
                                        << "Visit <a href=\"https://www.acme.com\">www.acme.com</a> today";
        QTest::newRow("WWW upper") << "WWW.acme.com" << "<a href=\"https://WWW.acme.com\">WWW.acme.com</a>";
        QTest::newRow("http kept") << "http://a.io/x" << "<a href=\"http://a.io/x\">http://a.io/x</a>";
        // A bare quote would close the href early, so it becomes &quot; there, while the visible
        // text keeps it.
        QTest::newRow("quote in href escaped") << "https://a.io/a\"b c" << "<a href=\"https://a.io/a&quot;b\">https://a.io/a\"b</a> c";
        // &amp; must not be escaped a second time into &amp;amp; in the href.
        QTest::newRow("ampersand stays escaped") << "https://a.io/?a=1&amp;b=2"
                                                 << "<a href=\"https://a.io/?a=1&amp;b=2\">https://a.io/?a=1&amp;b=2</a>";
    }
    void links()
    {
        QFETCH(QString, line);
        QFETCH(QString, html);
        QCOMPARE(JobDescriptionFormatter::linkifyURLs(line), html);
    }

    void format_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isPlainText");
        QTest::addColumn<QString>("html");
        const QString dense = "<p>One</p><!-- note --><p>Two</p><p>Three</p>";
        QTest::newRow("dense html unchanged") << dense << false << dense;
        const QString shortParagraph = "<p>" + QString(499, u'x') + "</p>";
        QTest::newRow("499 characters unchanged") << shortParagraph << false << shortParagraph;
        QTest::newRow("empty paragraphs vanish") << "<p></p><p></p>" << false << "";
        const QString divLayout = "<p>a</p><div>b</div><div>c</div><div>d</div>" + QString(2000, u'x');
        QTest::newRow("div layout unchanged") << divLayout << false << divLayout;
        // Two divs to one paragraph is still worked on, and "About us:" becomes a heading; the
        // layout above, with three to one, comes back whole.
        const QString twiceDivs = "<p>About us: a</p><div>b</div><div>c</div>" + QString(2000, u'x');
        QTest::newRow("twice as many divs is not div layout")
            << twiceDivs << false << "<p><strong>About us:</strong></p><p> a</p><div>b</div><div>c</div>" + QString(2000, u'x');
        QTest::newRow("table unchanged") << "<table><tr><td>x</td></tr></table>" << false << "<table><tr><td>x</td></tr></table>";
        // Two breaks in a row end the paragraph; the single one stays a <br>.
        QTest::newRow("break runs") << "First<br><br>Second<br>Third" << false << "<p>First</p><p>Second<br>Third</p>";
        // Cutting here would close the paragraph while the span is still open, so the breaks stay.
        QTest::newRow("break in span unchanged") << "<span>a<br><br>b</span>" << false << "<span>a<br><br>b</span>";
        QTest::newRow("commented break ignored") << "a<!-- <br><br> -->b" << false << "a<!-- <br><br> -->b";
        // The words alone make 90 × 6 = 540 visible characters. The heading takes its colon along,
        // and the rest keeps the space that followed it.
        QTest::newRow("long paragraph heading")
            << "<p>About us: We build " + formatterWords(90) + "</p>" << false
            << "<p><strong>About us:</strong></p><p> We build " + formatterWords(90) + "</p>";
        // Heading phrases come in two kinds. "Benefits" after a sentence stays text, whereas
        // "About us" in the same position, in the next row, is promoted.
        QTest::newRow("tier b needs block start") << "Great pay. Benefits include lunch." << true
                                                  << "<p>Great pay. Benefits include lunch.</p>";
        QTest::newRow("tier a after sentence") << "Great team. About us we are small." << true
                                               << "<p>Great team. </p><p><strong>About us</strong></p><p> we are small.</p>";
        // The text is converted first, giving "Hello<br>Requirements" in one paragraph. The cut is
        // then made before the heading, which is why a <br> is left at the end of the first
        // paragraph.
        QTest::newRow("line start promoted") << "Hello\nRequirements\n- SQL" << true
                                             << "<p>Hello<br></p><p><strong>Requirements</strong></p><ul><li>SQL</li></ul>";
        // The start of a list item is no place for a heading, even for a phrase that would be
        // promoted at the start of a line.
        QTest::newRow("bullet start not promoted") << "- Benefits galore" << true << "<ul><li>Benefits galore</li></ul>";
        QTest::newRow("apostrophe heading") << "what you'll do: ship" << true
                                            << "<p><strong>what you'll do:</strong></p><p> ship</p>";
        // The entity is matched as an apostrophe but copied out unchanged. With the row above,
        // this also shows that case is ignored.
        QTest::newRow("entity apostrophe heading")
            << "<p>What You&apos;ll Do " + formatterWords(90) + "</p>" << false
            << "<p><strong>What You&apos;ll Do</strong></p><p> " + formatterWords(90) + "</p>";
        // A heading that is already bold is not wrapped again.
        QTest::newRow("bold heading left") << "<p><strong>About us</strong> " + formatterWords(90) + "</p>" << false
                                           << "<p><strong>About us</strong> " + formatterWords(90) + "</p>";
        // The word after "About" is 100 letters long, which makes the candidate too long for a
        // heading, so the text is left alone.
        QTest::newRow("over-long heading skipped") << "Hi. About " + QString(100, u'x') + " yes" << true
                                                   << "<p>Hi. About " + QString(100, u'x') + " yes</p>";
        QTest::newRow("empty plain text") << "" << true << "";
    }
    void format()
    {
        QFETCH(QString, text);
        QFETCH(bool, isPlainText);
        QFETCH(QString, html);
        QCOMPARE(JobDescriptionFormatter::formatDescription(text, isPlainText), html);
    }

    void splitting_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QStringList>("pieces");
        const QString half = formatterWords(41) + "end."; // 246 + 4 = 250 visible
        // 2 + 248 = 250, which with `half` gives 500: exactly the limit, and not yet split.
        const QString tail248 = " X" + QString(248, u'y');
        QTest::newRow("500 not split") << half + tail248 << QStringList{half + tail248};
        // The cut falls after "end." and the space there goes to neither piece, leaving 250 and
        // 251 characters.
        QTest::newRow("501 split") << half + " X" + half
                                   << QStringList{half, "X" + half};
        // A cut needs a capital after the full stop. Without one the text stays whole, so a piece
        // may be longer than the limit.
        QTest::newRow("lower-case next word") << half + " x" + half << QStringList{half + " x" + half};
        // 300 + 13 + 300 = 613 characters, and "S." is followed by a capital, yet the abbreviation
        // is not taken for a sentence end.
        QTest::newRow("abbreviation") << formatterWords(50) + "the U.S. Army" + formatterWords(50)
                                      << QStringList{formatterWords(50) + "the U.S. Army" + formatterWords(50)};
        // Tags open at the cut are closed in reverse order and opened again in the next piece. The
        // id is left out there, since an id must be unique in a page; the class is repeated.
        QTest::newRow("inline tags reopened")
            << "<strong id=\"s\" class=\"c\"><em>" + half + " Then" + half + "</em></strong>"
            << QStringList{"<strong id=\"s\" class=\"c\"><em>" + half + "</em></strong>",
                           "<strong class=\"c\"><em>Then" + half + "</em></strong>"};
        // 250 + 1 + 249 = 500 visible characters: neither the tags nor the comment's text count,
        // and the full stops in the comment are no places to cut.
        const QString tagged = "<b>" + half + "</b> <i>" + QString(249, u'Y') + "</i><!-- Z. Z. Z. -->";
        QTest::newRow("tags do not count") << tagged << QStringList{tagged};
        // Without a ">" everything from "<b " on counts as markup, leaving 250 + 250 = 500 visible
        // characters and no split.
        QTest::newRow("unended tag is markup") << half + " X" + QString(248, u'y') + "<b " + QString(20, u'z')
                                               << QStringList{half + " X" + QString(248, u'y') + "<b " + QString(20, u'z')};
    }
    void splitting()
    {
        QFETCH(QString, content);
        QFETCH(QStringList, pieces);
        QCOMPARE(JobDescriptionFormatter::splitLongParagraph(content, 500), pieces);
    }

    void paragraphElements()
    {
        const QString half = formatterWords(41) + "end.";
        // Attribute names are matched whole and without regard to case: the second paragraph loses
        // id and the unquoted ID but keeps data-id. The first keeps all its attributes, and only
        // the tag name is lower-cased.
        QCOMPARE(JobDescriptionFormatter::splitLongParagraphElements("<P id=\"a\" ID=b data-id=\"c\" class=\"k\">" + half
                                                                     + " Next" + half + "</p>"),
                 "<p id=\"a\" ID=b data-id=\"c\" class=\"k\">" + half + "</p><p data-id=\"c\" class=\"k\">Next" + half + "</p>");
        // The <ul> ends a paragraph that has no </p>, so both pieces get a closing tag before it.
        QCOMPARE(JobDescriptionFormatter::splitLongParagraphElements("<p>" + half + " Next" + half + "<ul><li>x</li></ul>"),
                 "<p>" + half + "</p><p>Next" + half + "</p><ul><li>x</li></ul>");
        // With neither </p> nor a following block, the paragraph has no known end and is returned
        // unchanged.
        const QString unended = "<p>" + half + " Next" + half;
        QCOMPARE(JobDescriptionFormatter::splitLongParagraphElements(unended), unended);
    }

    void scanner_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isTag");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("closing");
        QTest::addColumn<bool>("selfClosing");
        // A ">" inside a quoted attribute value doesn't end the tag.
        QTest::newRow("start") << "<p class=\"a>b\">" << true << "p" << false << false;
        QTest::newRow("end") << "</Div >" << true << "div" << true << false;
        QTest::newRow("self closing") << "<br />" << true << "br" << false << true;
        // From here on no tag may be found, because a letter, or a slash and a letter, must follow
        // "<" directly. The last three columns are then only fillers, which scanner() doesn't
        // compare.
        QTest::newRow("doctype") << "<!DOCTYPE html>" << false << "" << false << false;
        QTest::newRow("space before name") << "< b>" << false << "" << false << false;
        QTest::newRow("number") << "<3>" << false << "" << false << false;
        QTest::newRow("question") << "<?xml?>" << false << "" << false << false;
    }
    void scanner()
    {
        QFETCH(QString, text);
        QFETCH(bool, isTag);
        QFETCH(QString, name);
        QFETCH(bool, closing);
        QFETCH(bool, selfClosing);
        const auto chars = JobDescriptionFormatter::characters(text);
        // Positions are indexes into what characters() returns, not into the string. The end is
        // found first and then passed to htmlTag() with the start.
        const auto tag = JobDescriptionFormatter::htmlTag(chars, 0, JobDescriptionFormatter::tagEndIndex(chars, 0));
        QCOMPARE(tag.has_value(), isTag);
        if (tag) {
            QCOMPARE(tag->name, name);
            QCOMPARE(tag->isClosing, closing);
            QCOMPARE(tag->isSelfClosing, selfClosing);
        }
    }

    void breakCounts()
    {
        // Counts <br> and <BR/>: the commented one is skipped, and </br> is not a start tag.
        QCOMPARE(JobDescriptionFormatter::htmlStartTagCount("a<br>b<BR/><!-- <br> --></br>", {"br"}), 2);
        // Line ends and spaces between the breaks belong to the run and vanish with it; two rows
        // down, a comment between them breaks the run.
        QCOMPARE(JobDescriptionFormatter::paragraphizeConsecutiveBreakRuns("a<br>\n  <br />b"), "a</p><p>b");
        QCOMPARE(JobDescriptionFormatter::paragraphizeConsecutiveBreakRuns("a<br>b"), "a<br>b");
        QCOMPARE(JobDescriptionFormatter::paragraphizeConsecutiveBreakRuns("a<br><!-- x --><br>b"), "a<br><!-- x --><br>b");
        const auto chars = JobDescriptionFormatter::characters("<!-->x-->y");
        // The ">" at index 4 doesn't close the comment, because its dashes belong to the opening
        // "<!--". The real end is the ">" at 8, and the result is the index after it.
        QCOMPARE(JobDescriptionFormatter::htmlCommentEndIndex(chars, 0), 9);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestDescriptionFormatter)
#include "tst_descriptionformatter.moc"
