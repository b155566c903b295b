/*
 * Checks how a job description is turned into HTML, cut into pieces and searched for a sponsorship
 * sentence, and how its links are opened. The lookup tests load rendered HTML into a QTextDocument
 * 400 wide, pass it to the locator with candidate sentences, and compare character positions and
 * geometry. The controller tests follow a result by its key: a location counts when it carries the
 * controller's current key. The document tests join the two and then watch when a changed text
 * turns into a new page. Tests with a matching _data function run once for each row of it, with
 * fresh local objects each time.
 */
#include "core/LinkGate.h"
#include "description/JobDescriptionDocument.h"
#include "description/SponsorshipHighlightController.h"
#include "description/SponsorshipHighlightLocator.h"
#include "harness/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>
#include <QQuickWindow>
#include <QTextDocument>

namespace {

// A description laid out as the view lays it out, 400 wide.
std::unique_ptr<QTextDocument> laidOutDescription(const QString &text, bool isHTML)
{
    // The width is what makes lines wrap, so rectangles and y offsets mean something only once it
    // is set. Documents compared with each other must share it.
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(JobDescriptionDocument::renderedHTML(text, isHTML));
    document->setTextWidth(400);
    return document;
}

// start and end are character positions in the document. toPlainText swaps special characters one
// for one, a block separator for a newline and a no-break space for a space, so the positions
// still fit the text it returns. That is why expected texts have "\n" between blocks.
QString markedText(QTextDocument &document, const SponsorshipHighlightLocator::Location &location)
{
    QString text = document.toPlainText().mid(location.start, location.end - location.start);
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace

class TestDescriptionHighlight : public QObject
{
    Q_OBJECT
private slots:
    void locate_data()
    {
        // found and marked are separate results: a match can have a position to scroll to and yet
        // no rectangles to paint.
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("candidates");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain sentence") << "About us.\n\nWe will sponsor H-1B visas for this role." << QStringList{"We will sponsor H-1B visas for this role."}
                                        << true << true << "We will sponsor H-1B visas for this role.";
        // Matching ignores case and treats the curly apostrophe, no-break space, run of spaces and
        // long dash like their plain forms. The positions still point into the document's own
        // text, so the expected text keeps the curly apostrophe and the dash, not the candidate's
        // spelling.
        QTest::newRow("case and folding")
            << "<p>We\u2019ll\u00A0SPONSOR   your visa \u2014 gladly.</p>" << QStringList{"we'll sponsor your visa - gladly."}
            << true << true << "We\u2019ll SPONSOR your visa \u2014 gladly."; // the view shows the no-break space as a space
        // "Visa" does stand in the text; its length of four characters is what rules it out.
        QTest::newRow("too short") << "<p>Visa ok</p>" << QStringList{"Visa"} << false << false << "";
        QTest::newRow("absent") << "<p>Nothing here</p>" << QStringList{"We sponsor visas."} << false << false << "";
        // Blocks are tried in page order, and that outranks the order of the candidates: the first
        // paragraph holds the second candidate, and it wins.
        QTest::newRow("first block wins")
            << "<p>Second candidate text is here.</p><p>First candidate text is here.</p>"
            << QStringList{"First candidate text", "Second candidate text"} << true << true << "Second candidate text";
        // Inside one block the order of the candidates decides, not the place in the text: "Beta
        // sentence" starts at position 20 and still beats "Alpha sentence" at 0.
        QTest::newRow("earlier candidate within a block")
            << "<p>Alpha sentence one. Beta sentence two.</p>" << QStringList{"Beta sentence", "Alpha sentence"}
            << true << true << "Beta sentence";
        // The break between blocks matches the candidate's space: 16 characters, the separator,
        // then 13 more make a match 30 long. Across list items it is found but gets no mark, while
        // the same words in two paragraphs get one.
        QTest::newRow("across list items")
            << "<ul><li>Visa sponsorship</li><li>is available.</li></ul>" << QStringList{"Visa sponsorship is available."}
            << true << false << "Visa sponsorship\nis available.";
        QTest::newRow("across paragraphs is marked")
            << "<p>Visa sponsorship</p><p>is available.</p>" << QStringList{"Visa sponsorship is available."}
            << true << true << "Visa sponsorship\nis available.";
        QTest::newRow("bare text") << "Sponsorship for H-1B holders." << QStringList{"sponsorship for h-1b"} << true << true
                                   << "Sponsorship for H-1B";
    }
    void locate()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, candidates);
        QFETCH(bool, found);
        QFETCH(bool, marked);
        QFETCH(QString, text);
        // The flag is false even for the rows with tags, so these rows also rely on renderedHTML
        // recognising markup by itself.
        const auto document = laidOutDescription(description, false);
        const auto location = SponsorshipHighlightLocator::locate(*document, candidates);
        // A failed QCOMPARE leaves the function, so past the next check the location is known to
        // hold a value.
        QCOMPARE(location.has_value(), found);
        if (!location)
            return;
        QCOMPARE(location->marked, marked);
        QCOMPARE(markedText(*document, *location), text);
        // Rectangles exist exactly when the match is marked; y has to be valid in both cases.
        QCOMPARE(location->rects.isEmpty(), !marked);
        QVERIFY(location->y >= 0);
    }

    // A match found on one document of a page is placed on another document of it as the
    // search there would place it, and on a document holding another page not at all.
    void aMatchIsPlacedOnlyOnItsPage_data()
    {
        QTest::addColumn<QString>("searched");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("placed");
        const QString page = u"<p>About us.</p><p>We will sponsor H-1B visas for this role.</p>"_qs;
        QTest::newRow("the same page") << page << page << true;
        QTest::newRow("across list items") << u"<ul><li>Visa sponsorship</li><li>is available.</li></ul>"_qs
                                           << u"<ul><li>Visa sponsorship</li><li>is available.</li></ul>"_qs << true;
        // The match covers positions 10 to 51, and this page is long enough to have that range.
        // The differing words must rule it out, not the length.
        QTest::newRow("other words at its place")
            << page << u"<p>About us.</p><p>We will not sponsor visas for any role at all.</p>"_qs << false;
        // The sentence is on this page, but the longer first paragraph moves it from position 10
        // to 16. Placing checks the old position and does not search again.
        QTest::newRow("the text moved") << page << u"<p>About the team.</p><p>We will sponsor H-1B visas for this role.</p>"_qs
                                        << false;
        // This page ends at position 9, before the match would start.
        QTest::newRow("a shorter page") << page << u"<p>About us.</p>"_qs << false;
    }
    void aMatchIsPlacedOnlyOnItsPage()
    {
        QFETCH(QString, searched);
        QFETCH(QString, shown);
        QFETCH(bool, placed);
        const QStringList candidates{u"We will sponsor H-1B visas for this role."_qs, u"Visa sponsorship is available."_qs};
        const auto made = laidOutDescription(searched, true);
        const auto match = SponsorshipHighlightLocator::find(*made, candidates);
        QVERIFY(match);
        const auto view = laidOutDescription(shown, true);
        const auto location = SponsorshipHighlightLocator::place(*view, *match, candidates);
        QCOMPARE(location.has_value(), placed);
        if (!placed)
            return;
        // A fresh search of the second document is the yardstick: a placed match must agree with
        // it in positions, mark and geometry alike.
        const auto searchedHere = SponsorshipHighlightLocator::locate(*view, candidates);
        QCOMPARE(location->start, searchedHere->start);
        QCOMPARE(location->end, searchedHere->end);
        QCOMPARE(location->marked, searchedHere->marked);
        QCOMPARE(location->y, searchedHere->y);
        QCOMPARE(location->rects, searchedHere->rects);
    }

    void markSitsOnItsLine()
    {
        const auto document = laidOutDescription(u"<p>First paragraph.</p><p>Second paragraph says we sponsor visas.</p>"_qs, true);
        const auto location = SponsorshipHighlightLocator::locate(*document, {u"we sponsor visas"_qs});
        QVERIFY(location);
        QVERIFY(location->y > 0);
        // One rectangle means the sentence fits on one line. Its top is the location's y, so
        // scrolling to y brings the mark itself into view.
        QCOMPARE(location->rects.size(), 1);
        QCOMPARE(location->rects.first().top(), location->y);
        QVERIFY(location->rects.first().left() > 0);
        QVERIFY(location->rects.first().width() > 0);
    }

    void controllerGenerations()
    {
        SponsorshipHighlightController controller;
        QVERIFY(!controller.isActive());
        // The spy is attached before the first configure, so both calls count towards the 2 below.
        QSignalSpy keys(&controller, &SponsorshipHighlightController::highlightKeyChanged);
        controller.configure({u"We sponsor visas."_qs}, u"yes"_qs);
        QVERIFY(controller.isActive());
        // Kept from the first generation so that it is out of date after the second configure. A
        // location reported with it must leave the controller untouched, or a late result would be
        // shown for the wrong sentence.
        const int key = controller.highlightKey();
        controller.configure({u"We sponsor visas."_qs}, u"yes"_qs);
        QCOMPARE(keys.size(), 2); // the same values still start a new generation
        controller.applyLocation(key, 12.0, true); // stale
        QVERIFY(!controller.didAttemptLocate());
        controller.applyLocation(controller.highlightKey(), 12.0, true);
        QVERIFY(controller.didAttemptLocate());
        QVERIFY(controller.located());
        QVERIFY(controller.markPlaced());
        QCOMPARE(controller.yOffset(), std::optional<qreal>(12.0));
        controller.clear();
        QVERIFY(!controller.isActive());
        QVERIFY(!controller.didAttemptLocate());
        QCOMPARE(controller.yOffset(), std::nullopt);
        // Reporting no location still counts as an attempt: didAttemptLocate tells "searched,
        // nothing there" from "not searched yet".
        controller.applyLocation(controller.highlightKey(), std::nullopt, false);
        QVERIFY(controller.didAttemptLocate());
        QVERIFY(!controller.located());
        QSignalSpy pulses(&controller, &SponsorshipHighlightController::pulseTokenChanged);
        // Each call has to signal, even twice in a row and with nothing located.
        controller.pulse();
        controller.pulse();
        QCOMPARE(pulses.size(), 2);
    }

    void documentLocatesAndPulses()
    {
        JobDescriptionDocument description;
        SponsorshipHighlightController controller;
        QTextDocument layout;
        description.setText(u"Great team.\n\nWe will sponsor H-1B visas for this role."_qs);
        // The layout document must hold the same HTML the description produced, since the mark's
        // positions are taken from it.
        layout.setHtml(description.html());
        layout.setTextWidth(400);
        description.setLayoutDocument(&layout);
        description.setHighlight(&controller);
        controller.configure({u"We will sponsor H-1B visas for this role."_qs}, u"no"_qs);
        description.locate();
        QVERIFY(controller.located());
        QVERIFY(controller.markPlaced());
        QCOMPARE(description.markRects().size(), 1);
        QVERIFY(!description.markIsYes());
        QSignalSpy pulses(&description, &JobDescriptionDocument::pulseRequested);
        controller.pulse();
        QCOMPARE(pulses.size(), 1);
        // Clearing leaves no sentence to look for. The next locate must report a failed attempt
        // and also drop the rectangles of the earlier mark.
        controller.clear();
        description.locate();
        QVERIFY(controller.didAttemptLocate());
        QVERIFY(!controller.located());
        QVERIFY(description.markRects().isEmpty());
        controller.pulse(); // no mark: consumed without a pulse
        QCOMPARE(pulses.size(), 1);
    }

    // The flag counts for the text it comes with: a view sets both one after the other, in
    // either order, and the page follows once for the pair.
    void documentFollowsTheFlagOnceForBothChanges()
    {
        JobDescriptionDocument description;
        QSignalSpy rebuilt(&description, &JobDescriptionDocument::htmlChanged);
        // html() is read straight after each single change, with no pass of the event loop, and
        // must already answer for it. That makes two rebuilds, one for the text and one for the
        // flag.
        description.setText(u"x <b>y</b> z"_qs);
        QCOMPARE(description.html(), JobDescriptionDocument::renderedHTML(u"x <b>y</b> z"_qs, false));
        description.setIsHTML(true);
        QCOMPARE(description.html(), u"x <b>y</b> z"_qs);
        QCOMPARE(rebuilt.size(), 2);
        // Text and flag together: one rebuild after the event loop, none for the same pair.
        description.setText(u"Line one\nLine two"_qs);
        // html() is not read between the two setters, so they merge into one rebuild. The new text
        // under the old flag does not become a page of its own.
        description.setIsHTML(false);
        QCoreApplication::processEvents();
        QCOMPARE(rebuilt.size(), 3);
        QCOMPARE(description.html(), u"<p>Line one<br>Line two</p>"_qs);
        description.setIsHTML(false);
        description.setText(u"Line one\nLine two"_qs);
        QCoreApplication::processEvents();
        QCOMPARE(rebuilt.size(), 3);
    }

    // In a shown window a new page waits for the window's next frame (the rest of the pane
    // answers first); hidden, or without a window, it follows in the next pass of the loop.
    void aNewPageWaitsForTheShownWindowsFrame_data()
    {
        QTest::addColumn<bool>("withWindow");
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown window") << true << true;
        QTest::newRow("hidden window") << true << false;
        QTest::newRow("no window") << false << false;
    }
    void aNewPageWaitsForTheShownWindowsFrame()
    {
        QFETCH(bool, withWindow);
        QFETCH(bool, shown);
        QQuickWindow window;
        window.resize(200, 200);
        if (shown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        JobDescriptionDocument description;
        if (withWindow)
            description.setWindow(&window);
        QSignalSpy rebuilt(&description, &JobDescriptionDocument::htmlChanged);
        // Queued, and connected first: it runs before anything the frame queues after it.
        int frames = 0;
        // Starts at -1 so that "no frame seen" differs from "a frame came with 0 rebuilds before
        // it", which is the result wanted in the shown window.
        int rebuiltBeforeFirstFrame = -1;
        // frameSwapped may be emitted on the render thread. The queued connection runs the lambda
        // on the description's thread, so the counters need no lock.
        connect(&window, &QQuickWindow::frameSwapped, &description, [&] {
            if (frames++ == 0)
                rebuiltBeforeFirstFrame = int(rebuilt.size());
        }, Qt::QueuedConnection);
        description.setText(u"A long page"_qs);
        QTRY_COMPARE(rebuilt.size(), 1);
        QCOMPARE(description.html(), JobDescriptionDocument::renderedHTML(u"A long page"_qs, false));
        if (shown) {
            QVERIFY(frames >= 1);
            QCOMPARE(rebuiltBeforeFirstFrame, 0);
        } else {
            // An unshown window draws no frame, so waiting for one would hold the page back for
            // good.
            QCOMPARE(frames, 0);
        }
    }

    void qmlPropertyOrderDoesNotMatter()
    {
        JobDescriptionDocument description;
        // classBegin and componentComplete bracket the setters as the QML engine does when it
        // creates the object. The text arrives before its flag, yet the finished page must follow
        // the flag.
        description.classBegin();
        description.setText(u"x <y> z"_qs);
        description.setIsHTML(true);
        description.componentComplete();
        QCOMPARE(description.html(), JobDescriptionDocument::renderedHTML(u"x <y> z"_qs, true));
    }

    void rendering_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isHTML");
        QTest::addColumn<QString>("html");
        QTest::newRow("plain text") << "a < b" << false << "<p>a &lt; b</p>";
        QTest::newRow("plain marked html") << "a <y> b" << true << "a  b";
        // Script elements go together with their content, whatever the case of the tag. In the
        // next row the script tag alone does not make the text HTML, so it is escaped and shown as
        // typed.
        QTest::newRow("script in html") << "<p>Hi</p><SCRIPT>alert(1)</SCRIPT>" << false << "<p>Hi</p>";
        QTest::newRow("script in plain text shows") << "Hi <script>alert(1)</script>" << false
                                                    << "<p>Hi &lt;script&gt;alert(1)&lt;/script&gt;</p>";
        QTest::newRow("escaped twice stays text") << "<p>&amp;lt;b&amp;gt;bold&amp;lt;/b&amp;gt;</p>" << true
                                                  << "<p>&amp;lt;b&amp;gt;bold&amp;lt;/b&amp;gt;</p>";
        // One level of escaping is undone: a body escaped once is HTML.
        QTest::newRow("escaped once") << "&lt;p&gt;Hi&lt;/p&gt;" << false << "<p>Hi</p>";
        QTest::newRow("escaped once marked html") << "&lt;p&gt;We sponsor &lt;b&gt;H-1B&lt;/b&gt;&lt;/p&gt;" << true
                                                  << "<p>We sponsor <b>H-1B</b></p>";
        // Unescaping has to come before scripts are removed, or an escaped script would turn into
        // a live one.
        QTest::newRow("escaped once script") << "&lt;p&gt;Hi&lt;/p&gt;&lt;script&gt;alert(1)&lt;/script&gt;" << false
                                             << "<p>Hi</p>";
        QTest::newRow("escaped once, inner escaped twice") << "&lt;p&gt;a &amp;lt;b&amp;gt; c&lt;/p&gt;" << false
                                                           << "<p>a &lt;b&gt; c</p>";
        // Undoing the escape gives "< 10", which is no tag, so the text stays plain. It must come
        // out as &lt;, not escaped a second time as &amp;lt;.
        QTest::newRow("escaped comparison plain") << "Teams of &lt; 10 people" << false << "<p>Teams of &lt; 10 people</p>";
        QTest::newRow("bold only, marked html") << "x <i>y</i> <b>z</b>" << true << "x <i>y</i> <b>z</b>";
        QTest::newRow("escaped twice plain") << "&amp;lt;p&amp;gt;" << false << "<p>&amp;lt;p&amp;gt;</p>";
        QTest::newRow("plain entity") << "R&amp;D team" << false << "<p>R&amp;D team</p>";
    }
    void rendering()
    {
        QFETCH(QString, text);
        QFETCH(bool, isHTML);
        QFETCH(QString, html);
        QCOMPARE(JobDescriptionDocument::renderedHTML(text, isHTML), html);
    }

    // A cut falls only between a top-level block and a top-level paragraph, and the pieces
    // join to the page.
    void piecesCutOnlyBeforeTopLevelParagraphs_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("pieces");
        const QString a = u"<p>aaaa</p>"_qs;
        const QString b = u"<p>bbbb</p>"_qs;
        QTest::newRow("short page") << a << QStringList{a};
        QTest::newRow("empty page") << QString() << QStringList{QString()};
        QTest::newRow("paragraphs") << a + b + a << QStringList{a, b, a};
        QTest::newRow("white space goes with the paragraph") << a + u"\n"_qs + b << QStringList{a, u"\n"_qs + b};
        QTest::newRow("inside a list") << u"<ul><li><p>aaaa</p><p>bbbb</p></li></ul>"_qs
                                       << QStringList{u"<ul><li><p>aaaa</p><p>bbbb</p></li></ul>"_qs};
        QTest::newRow("after a list") << a + u"<ul><li>x</li></ul>"_qs + b << QStringList{a + u"<ul><li>x</li></ul>"_qs, b};
        QTest::newRow("never before a list") << a + u"<ul><li>x</li></ul>"_qs << QStringList{a + u"<ul><li>x</li></ul>"_qs};
        QTest::newRow("after inline markup") << u"<b>bold</b>"_qs + b << QStringList{u"<b>bold</b>"_qs + b};
        QTest::newRow("loose text after a paragraph") << a + u"loose"_qs + b << QStringList{a + u"loose"_qs + b};
        // <br> and <hr/> have no closing tag and must not count as open elements; otherwise the
        // paragraph after them would seem nested and get no cut.
        QTest::newRow("void elements") << u"<p>a<br>b<hr/></p>"_qs + b << QStringList{u"<p>a<br>b<hr/></p>"_qs, b};
        // The quoted > does not end the tag.
        QTest::newRow("'>' in a quoted value") << u"<p><a href=\"https://x.example/?q=>\">l</a></p>"_qs + b
                                             << QStringList{u"<p><a href=\"https://x.example/?q=>\">l</a></p>"_qs, b};
        QTest::newRow("attributes on the paragraph") << a + u"<p dir=\"rtl\">bbbb</p>"_qs << QStringList{a, u"<p dir=\"rtl\">bbbb</p>"_qs};
        QTest::newRow("unclosed tag") << a + u"<p"_qs << QStringList{a + u"<p"_qs};
    }
    void piecesCutOnlyBeforeTopLevelParagraphs()
    {
        QFETCH(QString, html);
        QFETCH(QStringList, pieces);
        // A length of 5 is below that of every whole block here, so each permitted cut is made and
        // the rows show the cutting rule alone. A length beyond the page's must give it back
        // whole.
        QCOMPARE(JobDescriptionDocument::pieces(html, 5), pieces);
        QCOMPARE(JobDescriptionDocument::pieces(html, 5).join(QString()), html);
        QCOMPARE(JobDescriptionDocument::pieces(html, html.size() + 1), QStringList{html});
    }

    // Pieces of about the length asked for: the first screenful first, then the rest.
    void piecesOfALongPage()
    {
        QString page;
        for (int i = 0; i < 300; ++i)
            page += u"<p>Paragraph %1 of a long description, with enough words to fill a line.</p>"_qs.arg(i);
        const QString html = JobDescriptionDocument::renderedHTML(page, true);
        const QStringList pieces = JobDescriptionDocument::pieces(html, JobDescriptionDocument::pieceLength);
        QCOMPARE(pieces.join(QString()), html);
        QVERIFY(pieces.size() >= html.size() / JobDescriptionDocument::pieceLength - 1);
        // The last piece is left out because it may be shorter. The others reach the asked length
        // and pass it by less than 200, as a cut waits for the next paragraph and each is under 80
        // characters long.
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
            QVERIFY(pieces.at(i).size() >= JobDescriptionDocument::pieceLength);
            QVERIFY(pieces.at(i).size() < JobDescriptionDocument::pieceLength + 200);
            QVERIFY(pieces.at(i + 1).startsWith(u"<p>"));
        }
    }

    void linksGoThroughTheGate()
    {
        QList<QUrl> opened;
        // The opener records addresses instead of starting a browser. It refers to the local list,
        // so it is replaced before this function ends.
        LinkGate::setOpener([&](const QUrl &url) { opened.append(url); return true; });
        JobDescriptionDocument description;
        QVERIFY(description.openLink(u"https://jobs.example.com/1"_qs));
        // Each call covers one warning, and an announced warning that does not come fails the
        // test. Two calls therefore demand one warning for each refused link.
        QTest::ignoreMessage(QtWarningMsg, "Refused to open a link that is not a plain web address");
        QTest::ignoreMessage(QtWarningMsg, "Refused to open a link that is not a plain web address");
        QVERIFY(!description.openLink(u"javascript:alert(1)"_qs));
        QVERIFY(!description.openLink(u"file:///etc/passwd"_qs));
        LinkGate::setOpener({});
        QCOMPARE(opened, QList<QUrl>{QUrl(u"https://jobs.example.com/1"_qs)});
    }
};

PELLORA_TEST_MAIN(TestDescriptionHighlight)
#include "tst_descriptionhighlight.moc"
