/*
 * Checks the plain text made from a description and the posting text assembled for the clipboard.
 * The conversion decodes entities in a limited number of passes, removes tags and evens out white
 * space, and its rows fix how those steps interact. The posting tests start from a shared sample
 * job and override single fields, so each expected text shows which lines a field adds or leaves
 * out.
 */
#include "description/JobClipboardFormatter.h"
#include "description/JobDescriptionTextFormatter.h"
#include "description/DescriptionJob.h"
#include "harness/TestRegistry.h"

#include <QTest>

using OptionalFlag = std::optional<bool>;
using OptionalText = std::optional<QString>;

// The optional flag column has three settings: HTML, not HTML, and unset, where the converter
// judges the text itself.
class TestDescriptionText : public QObject
{
    Q_OBJECT
private slots:
    void htmlToPlainText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<OptionalFlag>("isHTML");
        QTest::addColumn<QString>("expected");
        const OptionalFlag unset;
        QTest::newRow("empty") << "" << unset << "";
        // Two adjoining paragraphs are separated by one newline, with none left over at the end.
        QTest::newRow("paragraphs") << "<p>One</p><p>Two</p>" << unset << "One\nTwo";
        QTest::newRow("list") << "<ul><li>A</li><li>B</li></ul>" << unset << "- A\n- B";
        QTest::newRow("br") << "Line one<br>Line two" << unset << "Line one\nLine two";
        QTest::newRow("upper self-closing br") << "Line one<BR/>Line two" << unset << "Line one\nLine two";
        // This row and the next share their input and differ only in the flag: as plain text the
        // brackets stay, as HTML `<y>` is removed and the two spaces around it shrink to one.
        QTest::newRow("plain keeps angle pair") << "x <y> z" << OptionalFlag(false) << "x <y> z";
        QTest::newRow("html drops unknown tag") << "x <y> z" << OptionalFlag(true) << "x z";
        QTest::newRow("nbsp collapses") << "a&nbsp;&nbsp;b" << unset << "a b";
        // 8217 is 2019 in hexadecimal, so this row and the next must give the same apostrophe.
        QTest::newRow("decimal reference") << "it&#8217;s" << unset << "it\u2019s";
        QTest::newRow("hex reference") << "it&#x2019;s" << unset << "it\u2019s";
        // 55296 is D800 in hexadecimal, the first surrogate, which is no character by itself, so
        // the reference is left as written.
        QTest::newRow("surrogate reference stays") << "a&#55296;b" << unset << "a&#55296;b";
        // The number does not fit in 32 bits and lies far above the last code point; it must not
        // wrap round to some other character.
        QTest::newRow("huge reference stays") << "a&#99999999999;b" << unset << "a&#99999999999;b";
        QTest::newRow("double escaped amp") << "&amp;amp;" << unset << "&";
        // Each pass removes one `amp;`: four become three, then two, then one, and there decoding
        // stops. With a single pass fewer, the row above would still work but this one would not.
        QTest::newRow("three passes at most") << "&amp;amp;amp;amp;" << unset << "&amp;";
        QTest::newRow("named are case sensitive") << "&AMP;" << unset << "&AMP;";
        QTest::newRow("blank lines collapse") << "a\n\n\n\n\nb" << unset << "a\n\nb";
        // Lines holding only spaces are emptied first and then count as blank lines.
        QTest::newRow("space-only lines empty") << "a\n   \nb" << unset << "a\n\nb";
        QTest::newRow("script removed") << "<p>Hi</p><script>alert(1)</script>" << unset << "Hi";
        QTest::newRow("style removed") << "<style>p{}</style><p>Hi</p>" << unset << "Hi";
        // Comparison signs are no tags: they keep the words after them.
        QTest::newRow("escaped comparisons keep words")
            << "<p>salary &lt; 100k, bonus &gt; 10%</p>" << unset << "salary < 100k, bonus > 10%";
        // The text has no tags, so the flag alone sends it down the HTML path; ` 100k, bonus `
        // must not be taken for the inside of a tag.
        QTest::newRow("escaped comparisons plain")
            << "salary &lt; 100k, bonus &gt; 10%" << OptionalFlag(true) << "salary < 100k, bonus > 10%";
        QTest::newRow("bare comparisons in markup") << "<p>a < b and c > d</p>" << unset << "a < b and c > d";
        // A description sent HTML-escaped is markup once decoded, as the pane shows it.
        QTest::newRow("escaped description") << "&lt;p&gt;One&lt;/p&gt;&lt;ul&gt;&lt;li&gt;A&lt;/li&gt;&lt;/ul&gt;"
                                             << OptionalFlag(false) << "One\n\n- A";
        // Unlike the sanitizer, which shows such escaped tags as text, the conversion removes them
        // after decoding.
        QTest::newRow("escaped tags inside markup go") << "<p>Use &lt;b&gt;bold&lt;/b&gt;</p>" << unset << "Use bold";
        QTest::newRow("escaped script goes") << "&lt;p&gt;Hi&lt;/p&gt;&lt;script&gt;alert(1)&lt;/script&gt;" << unset
                                             << "Hi";
        // The first pass gives `&lt;script&gt;`, the second a real script element. Tags therefore
        // have to be removed after decoding too, and the `x` goes with the element.
        QTest::newRow("twice escaped script goes")
            << "<p>&amp;lt;script&amp;gt;x&amp;lt;/script&amp;gt;</p>" << unset << "";
        // Cells are joined by a space and rows by a newline, in either letter case; otherwise
        // "Remote" would run into "We".
        QTest::newRow("table cells apart") << "<table><tr><td>Remote</td><TD>We sponsor visas</TD></tr><tr><th>Pay</th></tr></table>"
                                           << unset << "Remote We sponsor visas\nPay";
        QTest::newRow("attributes dropped") << "<p class=\"x\" onclick=\"y()\">Hi</p>" << unset << "Hi";
    }
    void htmlToPlainText()
    {
        QFETCH(QString, input);
        QFETCH(OptionalFlag, isHTML);
        QFETCH(QString, expected);
        QCOMPARE(JobDescriptionTextFormatter::htmlToPlainText(input, isHTML), expected);
    }

    void looksLikeHTML_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("html");
        QTest::newRow("br") << "Line one<br>Line two" << true;
        // These cases also appear in the tests of the description state, so both must agree on
        // what counts as markup.
        QTest::newRow("closing tag only") << "Use </p> tags" << false;
        QTest::newRow("pre") << "<PRE>code</PRE>" << false;
        QTest::newRow("upper p with attribute") << "<P class=x>Hi" << true;
        QTest::newRow("plain") << "We sponsor visas." << false;
    }
    void looksLikeHTML()
    {
        QFETCH(QString, text);
        QFETCH(bool, html);
        QCOMPARE(JobDescriptionTextFormatter::looksLikeHTML(text), html);
    }

    void fullPosting_data()
    {
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<OptionalText>("description");
        QTest::addColumn<bool>("sponsorship");
        QTest::addColumn<OptionalText>("label");
        QTest::addColumn<QString>("expected");
        const OptionalText none;
        // An empty address suppresses the link line, which keeps the expected texts of the other
        // rows short.
        const QJsonObject bare{{"jobUrl", ""}};
        QTest::newRow("bare") << bare << none << false << none << "Job Title: Payments Engineer\nCompany: Acme";
        // The status is present but not asked for, so the sponsorship line must stay out.
        QTest::newRow("sponsorship not asked")
            << QJsonObject{{"jobUrl", ""}, {"sponsorshipStatus", "yes"}} << none << false << none
            << "Job Title: Payments Engineer\nCompany: Acme";
        // The address is not overridden here, so the sample job's own link appears, after the
        // sponsorship line.
        QTest::newRow("sponsors")
            << QJsonObject{{"sponsorshipStatus", "yes"}} << none << true << none
            << "Job Title: Payments Engineer\nCompany: Acme\nVisa Sponsorship: Sponsors visas\n"
               "Link: https://jobs.example.com/41";
        QTest::newRow("does not sponsor")
            << QJsonObject{{"sponsorshipStatus", "no"}, {"jobUrl", ""}} << none << true << none
            << "Job Title: Payments Engineer\nCompany: Acme\nVisa Sponsorship: Does not sponsor visas";
        // An unknown status gives no line at all, even when sponsorship was asked for.
        QTest::newRow("unknown sponsorship")
            << QJsonObject{{"sponsorshipStatus", "unknown"}, {"jobUrl", ""}} << none << true << none
            << "Job Title: Payments Engineer\nCompany: Acme";
        // Amounts are shortened to thousands, 120000 to `$120K`, joined by an en dash, and the
        // yearly period is written `/yr`.
        QTest::newRow("location and salary")
            << QJsonObject{{"location", "Austin, TX"}, {"salaryMin", 120000}, {"salaryMax", 150000},
                           {"salaryCurrency", "USD"}, {"salaryPeriod", "yearly"}, {"jobUrl", ""}}
            << none << false << none
            << "Job Title: Payments Engineer\nCompany: Acme\nLocation: Austin, TX\nSalary: $120K–$150K/yr";
        // A description of white space alone drops the whole section, including its heading and
        // the caption.
        QTest::newRow("blank description")
            << bare << OptionalText(" \n ") << false << OptionalText("Caption")
            << "Job Title: Payments Engineer\nCompany: Acme";
        // Caption and description are both trimmed, and the caption goes on its own line between
        // the heading and the text.
        QTest::newRow("description and label")
            << bare << OptionalText("  Build things.\n") << false << OptionalText(" Recovered ")
            << "Job Title: Payments Engineer\nCompany: Acme\n\nJob Description:\nRecovered\nBuild things.";
        // A blank caption counts as none and leaves no empty line under the heading.
        QTest::newRow("description without label")
            << bare << OptionalText("Build things.") << false << OptionalText(" ")
            << "Job Title: Payments Engineer\nCompany: Acme\n\nJob Description:\nBuild things.";
    }
    void fullPosting()
    {
        QFETCH(QJsonObject, fields);
        QFETCH(OptionalText, description);
        QFETCH(bool, sponsorship);
        QFETCH(OptionalText, label);
        QFETCH(QString, expected);
        // The row's fields are laid over the sample job, whose title and company appear in the
        // expected texts without being set here.
        QCOMPARE(JobClipboardFormatter::fullPosting(descriptionTestJob(fields), description, sponsorship, label),
                 expected);
    }
};

PELLORA_TEST_GUILESS_MAIN(TestDescriptionText)
#include "tst_descriptiontext.moc"
