/*
 * Checks how chat replies written in Markdown become rich text, links, footers, plain text and
 * model rows. Inline text goes through inlineAttributed to spans and through html to markup, while
 * rowsFor and the model handle whole replies split into blocks. Links are tested at several
 * stages: when rendered, when route reads an in-app address, and when one is activated and goes to
 * AppEvents or LinkGate. Hostile samples are compared with exact output and then given to the
 * description sanitiser, which must find nothing to change. The streaming tests feed a reply in
 * growing pieces and compare the rows with a scan of the whole text.
 */
#include "chat/ChatMarkdown.h"
#include "chat/ChatMarkdownModel.h"
#include "core/AppEvents.h"
#include "core/LinkGate.h"
#include "description/DescriptionSanitizer.h"
#include "harness/TestRegistry.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

// Inline rendering, entity links, the link and footer policies, plain text for copying, and
// the bubble's block model; hostile replies must come out inert.

namespace {

// The rich text with every href replaced by one web address: what is left must be a fixed
// point of the description's allow-list sanitiser (only its tags, nothing it would drop or
// rewrite).
QString withPlaceholderHrefs(const QString &html)
{
    // Matches an anchor with an href in double quotes and nothing else in the tag. An anchor with
    // a further attribute is not replaced, so it reaches the sanitiser as it was rendered.
    static const QRegularExpression href(u"<a href=\"[^\"]*\">"_qs);
    QString out = html;
    return out.replace(href, u"<a href=\"https://example.invalid/\">"_qs);
}

// Returns the addresses in document order and still escaped as they stand in the attribute, so an
// ampersand comes back in its entity form.
QStringList hrefsOf(const QString &html)
{
    static const QRegularExpression href(u"<a href=\"([^\"]*)\">"_qs);
    QStringList out;
    for (auto it = href.globalMatch(html); it.hasNext();)
        out.append(it.next().captured(1));
    return out;
}

// A list row carries its rendered entries in items, so these are added to the row's own html;
// without them, links and hostile tags inside lists would go unchecked.
QString renderedHtml(const QString &text)
{
    QString out;
    for (const ChatMarkdownModel::Row &row : ChatMarkdownModel::rowsFor(text))
        out += row.html + row.items.join(QString());
    return out;
}

} // namespace

class TestChatMarkdown : public QObject
{
    Q_OBJECT
private slots:
    void entityMarkersBecomeLinks()
    {
        const ChatInlineText text = ChatMarkdown::inlineAttributed(u"See [job:42] at (company 7) and [JOB:42]."_qs);
        QCOMPARE(text.text(), u"See [job:42] at (company 7) and [JOB:42]."_qs);
        QList<std::pair<QString, QString>> links;
        // Spans without a link hold the words between the markers; the comparison of the full text
        // above covers them.
        for (const ChatInlineSpan &span : text.spans)
            if (span.link)
                links.append({span.text, *span.link});
        QCOMPARE(links, (QList<std::pair<QString, QString>>{{u"[job:42]"_qs, u"pellora://job/42"_qs},
                                                             {u"(company 7)"_qs, u"pellora://company/7"_qs},
                                                             {u"[JOB:42]"_qs, u"pellora://job/42"_qs}}));
    }

    void linkifyEntities_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("linked");
        // The marker's own square brackets are escaped inside the label, because there they would
        // read as link syntax. Parentheses need no escape, as the next row shows.
        QTest::newRow("bracket") << u"[job:42]"_qs << u"[\\[job:42\\]](pellora://job/42)"_qs;
        QTest::newRow("parenthesis, capital") << u"(Company 7)"_qs << u"[(Company 7)](pellora://company/7)"_qs;
        QTest::newRow("line break inside") << u"(job\n9)"_qs << u"[(job\n9)](pellora://job/9)"_qs;
        // A marker inside a code span is left alone. A lone backtick, as in the next row, opens no
        // span, so the marker after it is still linked.
        QTest::newRow("inside code") << u"`[job:1]`"_qs << u"`[job:1]`"_qs;
        QTest::newRow("lone backtick earlier") << u"a ` b [job:1]"_qs << u"a ` b [\\[job:1\\]](pellora://job/1)"_qs;
        // Each double backtick pairs with itself as an empty span, which leaves the marker between
        // the two pairs outside any code and therefore linked.
        QTest::newRow("double backticks pair separately")
            << u"``[job:1]``"_qs << u"``[\\[job:1\\]](pellora://job/1)``"_qs;
        // Linking copies the digits as text and doesn't read them as a number. Whether an id fits
        // is decided later by route, whose table refuses one of 20 digits.
        QTest::newRow("huge id still linked")
            << u"[job:123456789012345678901]"_qs << u"[\\[job:123456789012345678901\\]](pellora://job/123456789012345678901)"_qs;
        QTest::newRow("empty") << QString() << QString();
    }
    void linkifyEntities()
    {
        QFETCH(QString, text);
        QFETCH(QString, linked);
        QCOMPARE(ChatMarkdown::linkifyEntities(text), linked);
    }

    void inlineHtml_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("emphasis") << u"**Bold**, *it* and `code`"_qs
                                  << u"<strong>Bold</strong>, <em>it</em> and <code>code</code>"_qs;
        // Underscores inside a word are no markers, so snake_case_word stays whole.
        QTest::newRow("underscores") << u"__b__ _i_ snake_case_word"_qs
                                     << u"<strong>b</strong> <em>i</em> snake_case_word"_qs;
        QTest::newRow("nested") << u"***both***"_qs << u"<strong><em>both</em></strong>"_qs;
        // The inline step knows no blocks: heading, quote and list signs remain as text, with the
        // angle bracket escaped.
        QTest::newRow("block syntax is text") << u"# not > a - list"_qs << u"# not &gt; a - list"_qs;
        // HTML would collapse these blanks, so non-breaking spaces stand in for them. Both blanks
        // at the start of a line are replaced; of the three between b and c the first stays an
        // ordinary space, where the line can still wrap.
        QTest::newRow("line breaks and blanks kept") << u"a\n  b   c"_qs << u"a<br>\u00a0\u00a0b \u00a0\u00a0c"_qs;
        QTest::newRow("escapes") << u"\\*not\\* \\[x\\]"_qs << u"*not* [x]"_qs;
        // The ampersand is escaped for the attribute; a reader of the HTML turns it back, so the
        // address itself is unchanged.
        QTest::newRow("https link") << u"[docs](https://example.com/a?b=1&c=2)"_qs
                                    << u"<a href=\"https://example.com/a?b=1&amp;c=2\">docs</a>"_qs;
        QTest::newRow("autolink") << u"<https://example.com>"_qs
                                  << u"<a href=\"https://example.com\">https://example.com</a>"_qs;
        QTest::newRow("entity link") << u"[job:42]"_qs << u"<a href=\"pellora://job/42\">[job:42]</a>"_qs;
        QTest::newRow("code span wins over emphasis") << u"`*a*`"_qs << u"<code>*a*</code>"_qs;
        QTest::newRow("unclosed emphasis is text") << u"**a"_qs << u"**a"_qs;
    }
    void inlineHtml()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(ChatMarkdown::html(ChatMarkdown::inlineAttributed(text)), html);
    }

    void hostileRepliesAreInert_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        // Tags in a reply are shown as their own source text: with the angle brackets escaped,
        // nothing is run or fetched.
        QTest::newRow("script") << u"<script>alert(1)</script>"_qs << u"&lt;script&gt;alert(1)&lt;/script&gt;"_qs;
        QTest::newRow("img") << u"<img src=http://evil.example/x.png>"_qs
                             << u"&lt;img src=http://evil.example/x.png&gt;"_qs;
        // There is no image syntax here. The exclamation mark stays as text and the rest becomes
        // an ordinary link, so showing the reply doesn't load the picture.
        QTest::newRow("markdown image") << u"![x](https://evil.example/x.png)"_qs
                                        << u"!<a href=\"https://evil.example/x.png\">x</a>"_qs;
        // The ampersand of an entity written in the reply is escaped again, so the entity is shown
        // letter for letter and can't turn into a bracket.
        QTest::newRow("escaped markup stays text") << u"&lt;b&gt;"_qs << u"&amp;lt;b&amp;gt;"_qs;
        // A refused address costs the link but not its label, which stays as plain text. The same
        // holds for the file, http and data rows below.
        QTest::newRow("javascript link") << u"[click](javascript:alert(1))"_qs << u"click"_qs;
        QTest::newRow("file link") << u"[notes](file:///etc/passwd)"_qs << u"notes"_qs;
        QTest::newRow("http link") << u"[site](http://example.com)"_qs << u"site"_qs;
        QTest::newRow("data link") << u"[d](data:text/html,<b>x</b>)"_qs << u"d"_qs;
        QTest::newRow("javascript autolink") << u"<javascript:alert(1)>"_qs << u"javascript:alert(1)"_qs;
        QTest::newRow("text names another host") << u"[https://bank.example](https://evil.example/login)"_qs
                                                 << u"https://bank.example"_qs;
        QTest::newRow("bare name of another host") << u"[bank.example](https://evil.example)"_qs << u"bank.example"_qs;
        QTest::newRow("www name of another host") << u"[log in at www.bank.example](https://evil.example)"_qs
                                                  << u"log in at www.bank.example"_qs;
        QTest::newRow("same host stays a link") << u"[www.example.com/jobs](https://example.com/jobs)"_qs
                                                << u"<a href=\"https://example.com/jobs\">www.example.com/jobs</a>"_qs;
        // The rule also covers in-app addresses: a label that looks like a website may not lead to
        // a job page.
        QTest::newRow("in-app link named as a host") << u"[bank.example](pellora://job/1)"_qs << u"bank.example"_qs;
        QTest::newRow("credentials in address") << u"[x](https://user:pw@example.com)"_qs << u"x"_qs;
        // A double quote in the address could end the href attribute early and start a new one, so
        // the link is dropped and its label kept.
        QTest::newRow("attribute breakout") << u"[x](https://example.com/\"onmouseover=\"alert(1))"_qs << u"x"_qs;
        QTest::newRow("quote in text") << u"\"q\""_qs << u"&quot;q&quot;"_qs;
        QTest::newRow("NUL") << u"a"_qs + QChar(0) + u"b"_qs << u"a\ufffdb"_qs;
        // Each unusable character becomes one U+FFFD. U+0001, U+001E, U+0085 and U+FFFE give four,
        // the tab is kept, and U+1FFFF gives a single one although it takes two UTF-16 units.
        QTest::newRow("controls and noncharacters") << u"a\u0001\u001e\u0085\ufffe\tb\U0001FFFF"_qs
                                                    << u"a\ufffd\ufffd\ufffd\ufffd\tb\ufffd"_qs;
    }
    void hostileRepliesAreInert()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        const QString rendered = ChatMarkdown::html(ChatMarkdown::inlineAttributed(text));
        QCOMPARE(rendered, html);
        const QString placeheld = withPlaceholderHrefs(rendered);
        // Checks the table as well as the renderer: had an expected value itself held a tag
        // outside the allow-list, the comparison above would pass and this one would fail.
        QCOMPARE(DescriptionSanitizer::sanitize(placeheld), placeheld);
    }

    // One reply mixes a heading, a paragraph, lists, a quote, a rule and a code block, several
    // with markup inside, so that escaping is tried in more than plain inline text.
    void wholeRepliesPassTheSanitizer()
    {
        const QString reply = u"# Title <b>x</b>\n\nPara **bold _it_** `<i>`\n- [job:1] & <img src=x>\n1. "
                              u"[mail](mailto:a@example.com?subject=Hi&attach=/etc/passwd)\n> quote\u2028line\n"
                              u"  lead   blanks\n\n***\n```\n<script>\n```\n"_qs;
        const QString html = renderedHtml(reply);
        const QString placeheld = withPlaceholderHrefs(html);
        QCOMPARE(DescriptionSanitizer::sanitize(placeheld), placeheld);
        // Two links remain, in the order of the reply. The mailto address keeps its subject but
        // loses attach, which names a local file.
        QCOMPARE(hrefsOf(html), (QStringList{u"pellora://job/1"_qs, u"mailto:a@example.com?subject=Hi"_qs}));
    }

    void route_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("kind"); // -1 none, 0 job, 1 company
        QTest::addColumn<qint64>("id");
        QTest::newRow("job") << u"pellora://job/12"_qs << 0 << qint64(12);
        QTest::newRow("capitals") << u"PELLORA://Company/7"_qs << 1 << qint64(7);
        QTest::newRow("extra pieces ignored") << u"pellora://job/12/extra"_qs << 0 << qint64(12);
        // An id must be positive and fit qint64. 0 and -3 give no target, nor does
        // 12345678901234567890, which is above the limit of 9223372036854775807; +3 is read as 3.
        QTest::newRow("job/0") << u"pellora://job/0"_qs << -1 << qint64(0);
        QTest::newRow("negative") << u"pellora://job/-3"_qs << -1 << qint64(0);
        QTest::newRow("plus sign") << u"pellora://job/+3"_qs << 0 << qint64(3);
        QTest::newRow("20 digits") << u"pellora://job/12345678901234567890"_qs << -1 << qint64(0);
        QTest::newRow("not numeric") << u"pellora://job/abc"_qs << -1 << qint64(0);
        QTest::newRow("missing id") << u"pellora://job"_qs << -1 << qint64(0);
        QTest::newRow("other host") << u"pellora://settings/1"_qs << -1 << qint64(0);
        QTest::newRow("other scheme") << u"https://job/1"_qs << -1 << qint64(0);
        // These are digits in Unicode, but they are not accepted as an id.
        QTest::newRow("Arabic digits") << u"pellora://job/\u0664\u0662"_qs << -1 << qint64(0);
    }
    void route()
    {
        QFETCH(QString, url);
        QFETCH(int, kind);
        QFETCH(qint64, id);
        const auto target = ChatMarkdown::route(QUrl(url));
        // The id column has no meaning for a refused address: route must return no target at all,
        // not one with id 0.
        if (kind < 0) {
            QCOMPARE(target, std::nullopt);
            return;
        }
        QCOMPARE(target, (std::optional(ChatNavTarget{kind == 0 ? ChatNavTarget::Kind::Job : ChatNavTarget::Kind::Company, id})));
    }

    void isAllowedLink_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << u"https://example.com"_qs << true;
        QTest::newRow("mailto") << u"mailto:a@example.com"_qs << true;
        QTest::newRow("MAILTO") << u"MAILTO:a@example.com"_qs << true;
        QTest::newRow("HTTPS") << u"HTTPS://example.com"_qs << true;
        QTest::newRow("http") << u"http://example.com"_qs << false;
        QTest::newRow("ftp") << u"ftp://example.com"_qs << false;
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << false;
        // Begins with a slash but names another host, so it must not pass as an in-app path. The
        // next row is the same form with its slashes percent-encoded.
        QTest::newRow("protocol-relative") << u"//evil.example"_qs << false;
        QTest::newRow("%2F%2Fx") << u"%2F%2Fx"_qs << false;
        QTest::newRow("#top") << u"#top"_qs << true;
        QTest::newRow("pellora any case") << u"PeLLoRa://job/1"_qs << true;
        // Paths under /jobs/ and /companies/ are accepted in lower case. One with a .. piece is
        // refused, since /jobs/../settings would lead out of the permitted part.
        QTest::newRow("/jobs/42") << u"/jobs/42"_qs << true;
        QTest::newRow("/companies/7") << u"/companies/7"_qs << true;
        QTest::newRow("/jobs/../settings") << u"/jobs/../settings"_qs << false;
        QTest::newRow("ends with /..") << u"/companies/.."_qs << false;
        QTest::newRow("/Jobs/42") << u"/Jobs/42"_qs << false;
        QTest::newRow("no colon") << u"example.com"_qs << false;
        // A tab or zero byte inside an address doesn't hide its scheme, so this row and the zero
        // byte row count as https, while the line feed row stays refused.
        QTest::newRow("https:\\t//x") << u"https:\t//x"_qs << true;
        QTest::newRow("line feed in scheme") << u"java\nscript:alert(1)"_qs << false;
        QTest::newRow("zero byte") << u"https:"_qs + QChar(0) + u"//x"_qs << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blank") << u"  \t "_qs << false;
        // %zz is no valid escape, so the address is judged as it stands. The next row does decode,
        // to a javascript address, and is refused.
        QTest::newRow("malformed escape judged undecoded") << u"https://x/%zz"_qs << true;
        QTest::newRow("encoded scheme") << u"javascript%3Aalert(1)"_qs << false;
    }
    void isAllowedLink()
    {
        QFETCH(QString, link);
        QFETCH(bool, allowed);
        QCOMPARE(ChatMarkdown::isAllowedLink(link), allowed);
    }

    void linkDecision_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("destination");
        QTest::newRow("job") << u"pellora://job/5"_qs << u"navigate"_qs << QString();
        QTest::newRow("https") << u"https://example.com/x"_qs << u"openExternally"_qs << u"https://example.com/x"_qs;
        // Address, subject and body are kept; cc and attach are dropped, so a reply can't slip in
        // a further recipient or a file. The destination is compared in decoded form, hence "Hi
        // there" with a plain blank.
        QTest::newRow("mailto keeps address, subject and body")
            << u"mailto:jobs@example.com?subject=Hi%20there&cc=boss@example.com&attach=/etc/passwd&body=Text"_qs
            << u"openExternally"_qs << u"mailto:jobs@example.com?subject=Hi there&body=Text"_qs;
        QTest::newRow("http") << u"http://example.com"_qs << u"block"_qs << QString();
        QTest::newRow("file") << u"file:///etc/passwd"_qs << u"block"_qs << QString();
        QTest::newRow("javascript") << u"javascript:alert(1)"_qs << u"block"_qs << QString();
        QTest::newRow("no scheme") << u"jobs/1"_qs << u"block"_qs << QString();
        // The right scheme is not enough: an in-app address for which route finds no target is
        // blocked, not handed to another program.
        QTest::newRow("pellora that does not route") << u"pellora://settings"_qs << u"block"_qs << QString();
        QTest::newRow("credentials") << u"https://u:p@example.com"_qs << u"block"_qs << QString();
    }
    void linkDecision()
    {
        QFETCH(QString, url);
        QFETCH(QString, action);
        QFETCH(QString, destination);
        const QVariantMap decision = ChatMarkdownModel::linkDecision(url);
        QCOMPARE(decision.value(u"action"_qs).toString(), action);
        QCOMPARE(decision.value(u"destination"_qs).toString(), destination);
    }

    // In-app links must raise an AppEvents signal, external ones must reach the opener, and
    // refused ones must do neither and return false.
    void activateLinkNavigatesOrOpensThroughTheGate()
    {
        QSignalSpy jobs(&AppEvents::shared(), &AppEvents::pelloraNavigateToJob);
        QSignalSpy companies(&AppEvents::shared(), &AppEvents::pelloraNavigateToCompany);
        QList<QUrl> opened;
        // The opener is shared by the whole process and this one captures a local list by
        // reference, so it is replaced with an empty one further down, before that list goes out
        // of scope.
        LinkGate::setOpener([&](const QUrl &url) { opened.append(url); return true; });
        QVERIFY(ChatMarkdownModel::activateLink(u"pellora://job/42"_qs));
        QVERIFY(ChatMarkdownModel::activateLink(u"pellora://company/7"_qs));
        QVERIFY(ChatMarkdownModel::activateLink(u"https://example.com/a"_qs));
        QVERIFY(ChatMarkdownModel::activateLink(u"mailto:a@example.com?subject=S&attach=x"_qs));
        QVERIFY(!ChatMarkdownModel::activateLink(u"javascript:alert(1)"_qs));
        QVERIFY(!ChatMarkdownModel::activateLink(u"file:///etc/passwd"_qs));
        LinkGate::setOpener({});
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs.at(0).at(0).toMap(), (QVariantMap{{u"jobId"_qs, qint64(42)}}));
        QCOMPARE(companies.at(0).at(0).toMap(), (QVariantMap{{u"companyId"_qs, qint64(7)}}));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened.at(0), QUrl(u"https://example.com/a"_qs));
        QVERIFY(!opened.at(1).toString().contains(u"attach"));
        QVERIFY(opened.at(1).toString().contains(u"subject=S"));
        QCOMPARE(opened.at(1).path(), u"a@example.com"_qs); // the reply's recipient is kept
    }

    // A closing line with one of the phrases tried here is cut off as the footer, even with blank
    // lines after it, and the line break before it goes too. Where there is no footer, the text
    // must come back untouched, trailing blanks included.
    void splitSafetyFooter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        // An invalid QVariant stands for no footer, which keeps that case apart from a footer that
        // is an empty string.
        QTest::addColumn<QVariant>("footer");
        QTest::newRow("italic parenthesised") << u"Answer\n_(Pellora safety: check details.)_"_qs << u"Answer"_qs
                                              << QVariant(u"Pellora safety: check details."_qs);
        QTest::newRow("no jobs any case") << u"Hi\nNO JOBS matched today"_qs << u"Hi"_qs
                                          << QVariant(u"NO JOBS matched today"_qs);
        QTest::newRow("footer alone") << u"Matches your profile"_qs << QString() << QVariant(u"Matches your profile"_qs);
        // A single pair of underscores is taken off as wrapping, as in the first row. Double
        // underscores and asterisks are not, so these two lines stay in the body.
        QTest::newRow("two underscores") << u"a\n__Pellora safety: x__"_qs << u"a\n__Pellora safety: x__"_qs << QVariant();
        QTest::newRow("asterisks") << u"a\n*Pellora safety: x*"_qs << u"a\n*Pellora safety: x*"_qs << QVariant();
        QTest::newRow("lost closing parenthesis") << u"a\nSome citations were dropped (see above)"_qs << u"a"_qs
                                                  << QVariant(u"Some citations were dropped (see above"_qs);
        QTest::newRow("blank lines after") << u"a\nNo job found\n\n  \n"_qs << u"a"_qs << QVariant(u"No job found"_qs);
        QTest::newRow("unchanged with trailing blanks") << u"plain reply  \n"_qs << u"plain reply  \n"_qs << QVariant();
        QTest::newRow("empty") << QString() << QString() << QVariant();
    }
    void splitSafetyFooter()
    {
        QFETCH(QString, text);
        QFETCH(QString, body);
        QFETCH(QVariant, footer);
        const ChatMarkdown::FooterSplit split = ChatMarkdown::splitSafetyFooter(text);
        QCOMPARE(split.body, body);
        QCOMPARE(split.footer.has_value(), footer.isValid());
        if (split.footer)
            QCOMPARE(*split.footer, footer.toString());
    }

    void plainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        // An entity marker has no use outside the app and is left out of copied text, whereas an
        // ordinary link leaves its label behind.
        QTest::newRow("markers gone") << u"## Title\n\n**Bold** *it* `code` [job:42]"_qs
                                      << u"Title\n\nBold it code"_qs;
        QTest::newRow("link becomes text") << u"See [docs](https://example.com)"_qs << u"See docs"_qs;
        QTest::newRow("footer only") << u"\n\n_(Pellora safety: be careful)_"_qs << u"Pellora safety: be careful"_qs;
        // Runs of blanks shrink to one, and the footer is set off from the body by an empty line.
        // In the row above there is no body, so no empty line is put in front.
        QTest::newRow("footer after body") << u"Hi  there\nNo jobs today"_qs << u"Hi there\n\nNo jobs today"_qs;
        // The quote sign is dropped, but bullets and numbers stay, because without them the
        // entries would read as loose lines.
        QTest::newRow("quote and lists kept") << u"> q\n- a\n1. b"_qs << u"q\n- a\n1. b"_qs;
    }
    void plainText()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        QCOMPARE(ChatMarkdown::plainText(text), plain);
    }

    // Sets four growing versions of one reply and counts the model's signals. Rows already shown
    // must be kept and updated in place; a reset would make a view rebuild the whole bubble for
    // each piece.
    void modelFollowsAStreamingReplyRowByRow()
    {
        ChatMarkdownModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        model.setText(u"# Plan"_qs);
        model.setText(u"# Plan\n\nFirst **st"_qs);
        model.setText(u"# Plan\n\nFirst **step**\n- [job:3]"_qs);
        model.setText(u"# Plan\n\nFirst **step**\n- [job:3]\nPellora safety: verify"_qs);
        QCOMPARE(resets.size(), 0);
        // One insertion each for the heading, the paragraph and the list. The safety line in the
        // last version adds none, since it becomes the footer and not a row.
        QCOMPARE(inserts.size(), 3);
        QCOMPARE(changes.size(), 1); // only the growing paragraph
        QCOMPARE(model.count(), 3);
        QCOMPARE(model.data(model.index(0), ChatMarkdownModel::KindRole).toString(), u"heading"_qs);
        // A single # is reported as level 3, not 1.
        QCOMPARE(model.data(model.index(0), ChatMarkdownModel::LevelRole).toInt(), 3);
        QCOMPARE(model.data(model.index(1), ChatMarkdownModel::HtmlRole).toString(), u"First <strong>step</strong>"_qs);
        QCOMPARE(model.data(model.index(2), ChatMarkdownModel::ItemsRole).toStringList(),
                 QStringList{u"<a href=\"pellora://job/3\">[job:3]</a>"_qs});
        QCOMPARE(model.footer(), u"Pellora safety: verify"_qs);
        // The list entry consists of an entity marker alone, which plain text leaves out, so its
        // dash stands by itself.
        QCOMPARE(model.plainText(), u"Plan\n\nFirst step\n-\n\nPellora safety: verify"_qs);
        // A shorter, unrelated text must remove the surplus rows and clear the footer of the reply
        // before it.
        model.setText(u"Short"_qs);
        QCOMPARE(model.count(), 1);
        QVERIFY(!model.hasFooter());
    }

    // A growing reply is scanned again only after its settled start; whatever the piece
    // boundaries, its rows must be those of scanning all of it. Each text streams in one
    // character at a time, then in pieces of five, and is then replaced by `next`.
    void streamedRowsMatchAWholeScan_data()
    {
        // next does not continue text: it differs from it or is a shorter start of it. A model
        // that reused its settled rows without checking that the new text still begins the same
        // way would show old ones.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("next");
        QTest::newRow("blocks") << u"### Option 1\nWhy **Northwind** [job:7] fits.\n\n- Remote\n- `USD 1`\n\n"
                                   "1. Apply\n2. Ask\n\n> Filed.\n\n---\n\nText\nmore text\n\n"_qs
                                << u"### Option 1\nOther"_qs;
        // Blank lines inside the fence don't end the block, so a scan resumed at one of them would
        // take code for paragraphs. The last fence is never closed.
        QTest::newRow("blank lines inside code") << u"Intro\n\n```\na\n\n\nb\n```\n\nAfter\n\n```\nopen\n\n"_qs
                                                  << u"Intro\n\n```\n"_qs;
        // Fed one character at a time, the text also stops between a carriage return and its line
        // feed, where the line end is still incomplete.
        QTest::newRow("windows line ends") << u"One\r\n\r\n- two\r\n- three\r\n\r\nfour\r\n\r\n"_qs
                                            << u"One\r\n\r\nfive"_qs;
        QTest::newRow("list after a blank line") << u"- a\n\n- b\n\n1. c\n\n2. d\n\n   \n\n> e\n\n> f"_qs
                                                  << u"- a\n\n"_qs;
        // The safety line is wrapped in asterisks, which splitSafetyFooter doesn't accept, so it
        // stays in the body and must come out alike in both scans.
        QTest::newRow("footer") << u"Intro\n\n- item\n\n*Pellora safety: verify*\n\nMore"_qs << u"Intro\n\n"_qs;
    }

    void streamedRowsMatchAWholeScan()
    {
        QFETCH(QString, text);
        QFETCH(QString, next);
        // The yardstick: it takes the footer off first and then scans the whole body, keeping
        // nothing from one call to the next.
        const auto wholeScan = [](const QString &reply) {
            return ChatMarkdownModel::rowsFor(ChatMarkdown::splitSafetyFooter(reply).body);
        };
        for (const int step : {1, 5}) {
            ChatMarkdownModel model;
            // Starts with the empty text and ends with the complete one. The step is capped at the
            // text's size and then goes one past it to end the loop: 12 characters in fives give
            // 0, 5, 10, 12 and then 13. With the cap alone, end would stay at 12 for ever.
            for (qsizetype end = 0; end <= text.size(); end = end == text.size() ? end + 1 : std::min(text.size(), end + step)) {
                model.setText(text.first(end));
                QCOMPARE(model.rows(), wholeScan(text.first(end)));
            }
            model.setText(next);
            QCOMPARE(model.rows(), wholeScan(next));
        }
    }
};

PELLORA_TEST_MAIN(TestChatMarkdown)
#include "tst_chatmarkdown.moc"
