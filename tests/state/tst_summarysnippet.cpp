/*
 * Checks how ApplyConfirmationCoordinator reduces a job description to a short plain snippet, and
 * what a prompt takes from its job. Two tables call the static summarySnippet with raw text and
 * cover tag removal, entities, white space and the length limit. The remaining tests parse JSON
 * into a job and ask a coordinator for its prompt, which covers the choice of description field. A
 * missing snippet is an empty optional, not an empty string.
 */
#include "harness/TestRegistry.h"
#include "state/ApplyConfirmationCoordinator.h"
#include "jobs/APIJobDetail.h"
#include "jobs/JobPosting.h"
#include "core/ManualClock.h"

#include <QJsonObject>
#include <QTest>

using OptText = std::optional<QString>;

// The description snippet of a prompt and the fields a prompt takes from its job.
class TestSummarySnippet : public QObject
{
    Q_OBJECT
private slots:
    void snippet_data();
    void snippet();
    void longSnippetsAreCutAt180Characters_data();
    void longSnippetsAreCutAt180Characters();
    void promptChoosesItsDescription_data();
    void promptChoosesItsDescription();
    void promptFromAListingHasNoSnippet();
};

void TestSummarySnippet::snippet_data()
{
    QTest::addColumn<OptText>("raw");
    QTest::addColumn<bool>("currentListing");
    QTest::addColumn<OptText>("expected");
    QTest::newRow("no description") << OptText() << false << OptText();
    // The flag alone suppresses the snippet, though the text itself is usable.
    QTest::newRow("current listing") << OptText("<p>Real text</p>") << true << OptText();
    QTest::newRow("only white space") << OptText(" \n\t ") << false << OptText();
    QTest::newRow("only tags") << OptText("<p></p><br/>") << false << OptText();
    // Removing the tags without leaving a space would give "Buildand ship".
    QTest::newRow("tags become spaces") << OptText("<p>Build</p><p>and ship</p>") << false << OptText("Build and ship");
    // The tags appear only once the entities are decoded, so tags have to be removed after
    // decoding too.
    QTest::newRow("escaped tags are removed") << OptText("&lt;b&gt;Lead&lt;/b&gt; the team") << false
                                              << OptText("Lead the team");
    // Needs two rounds of decoding: "&amp;lt;li&amp;gt;" becomes "&lt;li&gt;", then a tag that can
    // be removed.
    QTest::newRow("doubly escaped tags are removed") << OptText("&amp;lt;li&amp;gt;Own roadmap&amp;lt;/li&amp;gt;")
                                                     << false << OptText("Own roadmap");
    // A non-breaking space counts as white space: it collapses together with line breaks and is
    // trimmed at both ends.
    QTest::newRow("spaces and line breaks collapse")
        << OptText("&nbsp;&nbsp;Own\n\n the&nbsp;&nbsp;roadmap &nbsp;\n") << false << OptText("Own the roadmap");
    // "&#39;" is the exception here: it becomes an apostrophe, while "&#233;" is left as written.
    QTest::newRow("numeric references stay") << OptText("Caf&#233; &#39;ok&#39; &quot;now&quot;") << false
                                             << OptText("Caf&#233; 'ok' \"now\"");
}

void TestSummarySnippet::snippet()
{
    QFETCH(OptText, raw);
    QFETCH(bool, currentListing);
    QFETCH(OptText, expected);
    QCOMPARE(ApplyConfirmationCoordinator::summarySnippet(raw, currentListing), expected);
}

void TestSummarySnippet::longSnippetsAreCutAt180Characters_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    const QString e = QStringLiteral("e");
    const QString accented = QStringLiteral("e\u0301"); // one character, two code units
    QTest::newRow("180") << e << 180 << e.repeated(180);
    // The dots come on top of the limit, so the result is 183 characters long.
    QTest::newRow("181") << e << 181 << e.repeated(180) + "...";
    // The limit counts characters as a reader sees them. These 181 take 362 code units; a cut at
    // 180 units would keep only 90 of them.
    QTest::newRow("181 combined characters") << accented << 181 << accented.repeated(180) + "...";
}

void TestSummarySnippet::longSnippetsAreCutAt180Characters()
{
    QFETCH(QString, character);
    QFETCH(int, count);
    QFETCH(QString, expected);
    // The limit applies to the text without its tags: the row of 180 is 187 units long with them
    // and must still come back uncut.
    const QString raw = "<p>" + character.repeated(count) + "</p>";
    QCOMPARE(ApplyConfirmationCoordinator::summarySnippet(raw, false), OptText(expected));
}

void TestSummarySnippet::promptChoosesItsDescription_data()
{
    QTest::addColumn<QJsonObject>("fields");
    QTest::addColumn<OptText>("expected");
    QTest::newRow("html before text") << QJsonObject{{"description_html", "<b>Html</b>"}, {"description", "Text"}}
                                      << OptText("Html");
    QTest::newRow("text without html") << QJsonObject{{"description", "Text &amp; more"}} << OptText("Text & more");
    // A present but empty HTML field still wins; the plain text is not used in its place.
    QTest::newRow("empty html hides the text") << QJsonObject{{"description_html", ""}, {"description", "Text"}}
                                               << OptText();
    QTest::newRow("current listing fallback")
        << QJsonObject{{"description", "Text"}, {"description_is_current_listing_fallback", true}} << OptText();
    // The provenance is compared without regard to case or surrounding white space.
    QTest::newRow("recovered from the current source")
        << QJsonObject{{"description", "Text"}, {"description_provenance", " Current_Source_Recovery\n"}} << OptText();
    QTest::newRow("other provenance") << QJsonObject{{"description", "Text"}, {"description_provenance", "original"}}
                                      << OptText("Text");
}

void TestSummarySnippet::promptChoosesItsDescription()
{
    QFETCH(QJsonObject, fields);
    QFETCH(OptText, expected);
    QJsonObject json{{"id", 12}, {"title", "Analyst"}, {"company", QJsonObject{{"id", 3}, {"name", "Acme"}}}};
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        json.insert(it.key(), it.value());
    const auto detail = APIJobDetail::fromJson(json);
    QVERIFY(detail);
    // The coordinator gets a bare pointer to the clock, so the clock is declared first and
    // outlives it.
    ManualClock clock;
    ApplyConfirmationCoordinator::Dependencies dependencies;
    dependencies.clock = &clock;
    ApplyConfirmationCoordinator coordinator(dependencies);
    const auto prompt = coordinator.prompt(JobPosting(*detail, clock.now()), detail);
    QCOMPARE(prompt.summarySnippet, expected);
    QCOMPARE(prompt.id, 12);
    QCOMPARE(prompt.jobId, 12);
    QCOMPARE(prompt.companyName, "Acme");
    // The JSON names no job function, yet the prompt must carry a label that is not empty.
    QVERIFY(prompt.jobFunctionLabel && !prompt.jobFunctionLabel->isEmpty());
}

void TestSummarySnippet::promptFromAListingHasNoSnippet()
{
    // A listing has the company as a flat "company_name", where the detail above nests an object.
    const auto listing = APIJobPosting::fromJson(QJsonObject{{"id", 4}, {"title", "Designer"}, {"company_name", "Acme"}});
    QVERIFY(listing);
    ManualClock clock;
    ApplyConfirmationCoordinator::Dependencies dependencies;
    dependencies.clock = &clock;
    ApplyConfirmationCoordinator coordinator(dependencies);
    const auto prompt = coordinator.prompt(JobPosting(*listing, clock.now()), std::nullopt);
    QVERIFY(!prompt.summarySnippet);
    QCOMPARE(prompt.jobTitle, "Designer");
    // A field missing from the JSON stays unset in the prompt.
    QVERIFY(!prompt.location);
}

PELLORA_TEST_GUILESS_MAIN(TestSummarySnippet)
#include "tst_summarysnippet.moc"
