#include "description/DescriptionSanitizer.h"
#include "description/JobDescriptionFormatter.h"
#include "harness/TestRegistry.h"

#include <QTest>
#include <QTextDocument>

class TestDescriptionSanitizer : public QObject
{
    Q_OBJECT
private slots:
    // Everything that could run or load something leaves nothing active behind.
    void hostileMarkupIsInert_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("sanitized");
        QTest::newRow("script") << "<p>Hi</p><script>alert(1)</script>" << "<p>Hi</p>";
        QTest::newRow("script in body text") << "a<script src=\"https://evil.example/x.js\"></script>b" << "ab";
        QTest::newRow("unclosed script") << "<p>Hi<script>alert(1)" << "<p>Hi</p>";
        QTest::newRow("style") << "<style>body{background:url(https://evil.example)}</style><p>x</p>" << "<p>x</p>";
        QTest::newRow("inline handler") << "<p onclick=\"alert(1)\" onmouseover=x>Hi</p>" << "<p>Hi</p>";
        QTest::newRow("style attribute") << "<span style=\"background:url(https://evil.example/t.png)\">x</span>"
                                         << "<span>x</span>";
        QTest::newRow("javascript link") << "<a href=\"javascript:alert(1)\">go</a>" << "go";
        QTest::newRow("obfuscated javascript") << "<a href=\" JaVaScRiPt:alert(1)\">go</a>" << "go";
        QTest::newRow("entity javascript") << "<a href=\"&#106;avascript:alert(1)\">go</a>" << "go";
        QTest::newRow("data link") << "<a href=\"data:text/html,<script>1</script>\">go</a>" << "go";
        QTest::newRow("relative link") << "<a href=\"/apply\">go</a>" << "go";
        QTest::newRow("credentials in link") << "<a href=\"https://u:p@evil.example/\">go</a>" << "go";
        QTest::newRow("http link kept") << "<a href=\"https://jobs.example.com/1?a=1&amp;b=\" target=_blank onclick=x>go</a>"
                                        << "<a href=\"https://jobs.example.com/1?a=1&amp;b=\">go</a>";
        QTest::newRow("iframe") << "<iframe src=\"https://evil.example\">fallback</iframe>ok" << "ok";
        QTest::newRow("frameset") << "<frameset><frame src=\"https://evil.example\"></frameset>ok" << "ok";
        QTest::newRow("object and embed") << "<object data=\"x.swf\"><param name=a value=b></object><embed src=x.swf>ok"
                                          << "ok";
        QTest::newRow("form") << "<form action=\"https://evil.example\"><input name=q><button>Send</button>Text</form>"
                              << "Text";
        QTest::newRow("meta refresh") << "<meta http-equiv=\"refresh\" content=\"0;url=https://evil.example\"><p>x</p>"
                                      << "<p>x</p>";
        QTest::newRow("link stylesheet") << "<link rel=stylesheet href=https://evil.example/s.css><p>x</p>" << "<p>x</p>";
        QTest::newRow("base") << "<base href=\"https://evil.example/\"><a href=\"https://a.io/\">a</a>"
                              << "<a href=\"https://a.io/\">a</a>";
        QTest::newRow("remote image") << "<p>Logo <img src=\"https://evil.example/pixel.gif\" onerror=alert(1)></p>"
                                      << "<p>Logo </p>";
        QTest::newRow("svg") << "<svg onload=alert(1)><script>1</script><text>t</text></svg>ok" << "ok";
        QTest::newRow("comment") << "a<!-- <script>alert(1)</script> -->b" << "ab";
        QTest::newRow("conditional comment") << "a<!--[if IE]><script>x</script><![endif]-->b" << "ab";
        QTest::newRow("video") << "<video src=x poster=https://evil.example/p.png></video>ok" << "ok";
        QTest::newRow("unknown element unwrapped") << "<section><font color=red>Text</font></section>" << "Text";
        QTest::newRow("custom element unwrapped") << "<x-widget data-x=1>Text</x-widget>" << "Text";
        QTest::newRow("table kept plain") << "<table border=1 background=\"https://evil.example/b.png\"><tr><td>a</td></tr></table>"
                                          << "<table><tbody><tr><td>a</td></tr></tbody></table>";
    }
    void hostileMarkupIsInert()
    {
        QFETCH(QString, html);
        QFETCH(QString, sanitized);
        QCOMPARE(DescriptionSanitizer::sanitize(html), sanitized);
    }

    void textStaysText_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("sanitized");
        QTest::addColumn<QString>("shown");
        QTest::newRow("escaped once") << "<p>&lt;b&gt;bold&lt;/b&gt;</p>" << "<p>&lt;b&gt;bold&lt;/b&gt;</p>" << "<b>bold</b>";
        QTest::newRow("escaped twice") << "<p>&amp;lt;script&amp;gt;</p>" << "<p>&amp;lt;script&amp;gt;</p>"
                                       << "&lt;script&gt;";
        QTest::newRow("comparisons") << "<p>salary &lt; 100k, bonus &gt; 10%</p>" << "<p>salary &lt; 100k, bonus &gt; 10%</p>"
                                     << "salary < 100k, bonus > 10%";
        QTest::newRow("stray angle") << "<p>a < b</p>" << "<p>a &lt; b</p>" << "a < b";
        QTest::newRow("quotes") << "<p>say \"hi\"</p>" << "<p>say &quot;hi&quot;</p>" << "say \"hi\"";
    }
    void textStaysText()
    {
        QFETCH(QString, html);
        QFETCH(QString, sanitized);
        QFETCH(QString, shown);
        const QString clean = DescriptionSanitizer::sanitize(html);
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

    void deepNestingIsBounded()
    {
        // Too deep to parse: the text stays, as text.
        const QString html = QString(u"<span>"_qs).repeated(20000) + u"deep <script>x</script>"_qs;
        QCOMPARE(DescriptionSanitizer::sanitize(html), u"<p>deep</p>"_qs);
        // Many paragraphs and line breaks do not nest.
        const QString flat = QString(u"<p>a<br>"_qs).repeated(2000);
        QVERIFY(DescriptionSanitizer::sanitize(flat).startsWith(u"<p>a<br></p><p>a<br></p>"_qs));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestDescriptionSanitizer)
#include "tst_descriptionsanitizer.moc"
