/*
 * Checks how ChatMarkdown::parse cuts a reply into blocks, by turning the result into short
 * strings and comparing these with an expected list. Most rules are rows of one table: Qt Test
 * calls blocks_data() to fill it and then runs blocks() once for each row, so a new rule needs no
 * more than a new row. Links made from entity markers are read from the parsed blocks directly.
 */
#include "ChatMarkdownDescribe.h"
#include "chat/ChatMarkdown.h"
#include "harness/TestRegistry.h"

#include <QTest>

// The block grammar of a reply: which lines form which block.

class TestChatMarkdownBlocks : public QObject
{
    Q_OBJECT
private slots:
    // An expected string starts with the kind of block, as in "p:", "h3:", "code:", "ul:", "ol:"
    // or "q:"; a rule is plain "hr". List items are joined with "|", so "ul:a|b" is one list of
    // two items, while "ul:a", "ul:b" are two lists.
    void blocks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("blocks");
        // Values must be streamed in the order of the addColumn calls. The typed parameters also
        // turn a bare {} into an empty QStringList.
        const auto row = [](const char *name, const QString &text, const QStringList &blocks) {
            QTest::newRow(name) << text << blocks;
        };
        row("empty", u""_qs, {});
        row("two line feeds", u"\n\n"_qs, {});
        row("CRLF joins one paragraph", u"one\r\ntwo"_qs, {u"p:one\ntwo"_qs});
        row("lone CR is no break", u"one\rtwo"_qs, {u"p:one\rtwo"_qs});
        row("blank lines of blanks and tabs separate", u"a\n \t \nb"_qs, {u"p:a"_qs, u"p:b"_qs});
        row("three dashes", u"---"_qs, {u"hr"_qs});
        row("three asterisks", u"***"_qs, {u"hr"_qs});
        row("three underscores", u"___"_qs, {u"hr"_qs});
        row("- - -", u"- - -"_qs, {u"hr"_qs});
        row("* * *", u"* * *"_qs, {u"hr"_qs});
        row("two dashes", u"--"_qs, {u"p:--"_qs});
        row("dashes and tabs", u"-\t-\t-"_qs, {u"p:-\t-\t-"_qs});
        // Alone, this line would be a rule. After an item the list wins: the first "- " is taken
        // as the marker and "- -" is left as text.
        row("- - - inside a list is an item", u"- a\n- - -"_qs, {u"ul:a|- -"_qs});
        row("no setext heading", u"Title\n---"_qs, {u"p:Title"_qs, u"hr"_qs});
        row("equals line joins paragraph", u"Title\n==="_qs, {u"p:Title\n==="_qs});
        // The level is the number of hashes held between 3 and 5, so 1 gives 3, 4 gives 4 and 6
        // gives 5. Seven hashes make no heading at all.
        row("# is level 3", u"# One"_qs, {u"h3:One"_qs});
        row("## is level 3", u"## Two"_qs, {u"h3:Two"_qs});
        row("### is level 3", u"### Three"_qs, {u"h3:Three"_qs});
        row("#### is level 4", u"#### Four"_qs, {u"h4:Four"_qs});
        row("##### is level 5", u"##### Five"_qs, {u"h5:Five"_qs});
        row("###### is level 5", u"###### Six"_qs, {u"h5:Six"_qs});
        row("####### is text", u"####### Seven"_qs, {u"p:####### Seven"_qs});
        row("#######", u"#######"_qs, {u"p:#######"_qs});
        row("hash and word", u"#tag"_qs, {u"p:#tag"_qs});
        row("lone hash", u"#"_qs, {u"p:#"_qs});
        row("hash and tab", u"#\tx"_qs, {u"p:#\tx"_qs});
        row("closing hashes stay", u"## Title ##"_qs, {u"h3:Title ##"_qs});
        row("fence with language", u"```swift\n  let x = 1\n```"_qs, {u"code:  let x = 1"_qs});
        row("fence closed at once", u"```\n```"_qs, {u"code:"_qs});
        // A fence ends at a line of its own character only, so the backticks here are code.
        row("~~~ not closed by ```", u"~~~\na\n```\nb\n~~~\nafter"_qs, {u"code:a\n```\nb"_qs, u"p:after"_qs});
        row("four not closed by three", u"````\na\n```\n````"_qs, {u"code:a\n```"_qs});
        row("closing fence with a word is code", u"```\na\n``` x\n```"_qs, {u"code:a\n``` x"_qs});
        row("unclosed fence takes the rest", u"```\n# not a heading\n- nor a list"_qs,
            {u"code:# not a heading\n- nor a list"_qs});
        row("paragraph closed by quote", u"text\n> quote"_qs, {u"p:text"_qs, u"q:quote"_qs});
        row("paragraph closed by item", u"text\n- item"_qs, {u"p:text"_qs, u"ul:item"_qs});
        row("paragraph closed by heading", u"text\n# head"_qs, {u"p:text"_qs, u"h3:head"_qs});
        row("paragraph closed by fence", u"text\n```\ncode\n```"_qs, {u"p:text"_qs, u"code:code"_qs});
        row("blank line splits bullet lists", u"- a\n\n- b"_qs, {u"ul:a"_qs, u"ul:b"_qs});
        row("blank line splits ordered lists", u"1. a\n\n2. b"_qs, {u"ol:a"_qs, u"ol:b"_qs});
        row("numbers not kept", u"3. c\n4. d\n5. e"_qs, {u"ol:c|d|e"_qs});
        row("1) a", u"1) a"_qs, {u"ol:a"_qs});
        row("1.a is text", u"1.a"_qs, {u"p:1.a"_qs});
        // U+0663 is the Arabic-Indic digit three, so the marker isn't limited to ASCII digits.
        row("Unicode numbers count", u"\u0663. three"_qs, {u"ol:three"_qs});
        row("indented bullet joins list", u"- a\n    - b"_qs, {u"ul:a|b"_qs});
        row("four blanks never code", u"    code?"_qs, {u"p:    code?"_qs});
        row("bullet ends ordered list", u"1. a\n- b"_qs, {u"ol:a"_qs, u"ul:b"_qs});
        row("marker and word is text", u"-word"_qs, {u"p:-word"_qs});
        row("marker and tab is text", u"-\tword"_qs, {u"p:-\tword"_qs});
        row("two quotes", u"> a\n\n> b"_qs, {u"q:a"_qs, u"q:b"_qs});
        // One marker goes from each line: ">> b" keeps "> b", and the bare ">" leaves an empty
        // last line, hence the final line feed.
        row("doubled quote marker shows one", u"> a\n>> b\n>"_qs, {u"q:a\n> b\n"_qs});
        row("paragraph keeps indentation", u"  a  \nb"_qs, {u"p:  a  \nb"_qs});
    }
    void blocks()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, blocks);
        QCOMPARE(describeBlocks(ChatMarkdown::parse(text)), blocks);
    }

    void entityMarkersLinkedOutsideCode()
    {
        const QList<ChatMarkdownBlock> blocks =
            ChatMarkdown::parse(u"# [job:1]\n> (company 2)\n- [job:3]\n\n[job:4]\n```\n[job:5]\n```"_qs);
        // A failed QCOMPARE returns from the test, so the indexes below are reached only with five
        // blocks.
        QCOMPARE(blocks.size(), 5);
        QCOMPARE(blocks[0].text.spans.first().link, std::optional(u"pellora://job/1"_qs));
        QCOMPARE(blocks[1].text.spans.first().link, std::optional(u"pellora://company/2"_qs));
        QCOMPARE(blocks[2].items.first().spans.first().link, std::optional(u"pellora://job/3"_qs));
        QCOMPARE(blocks[3].text.spans.first().link, std::optional(u"pellora://job/4"_qs));
        QCOMPARE(blocks[4].code, u"[job:5]"_qs);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
PELLORA_TEST_APPLESS_MAIN(TestChatMarkdownBlocks)
#include "tst_chatmarkdownblocks.moc"
