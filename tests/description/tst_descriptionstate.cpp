/*
 * Pins down how a job's description state is chosen from its plain and HTML fields, and which
 * captions and sponsorship labels go with it. The state is a value that carries its content and an
 * HTML flag, so most tests build the expected one and compare. The caption and classifier tests
 * pass the same raw input to related functions, so that these cannot drift apart in how they
 * normalize it. Absent and blank text are kept as separate inputs throughout, because some results
 * differ between them.
 */
#include "description/DescriptionSponsorshipPolicy.h"
#include "description/JobDescriptionProvenanceLabel.h"
#include "description/JobDescriptionState.h"
#include "harness/TestRegistry.h"

#include <QTest>

using MaybeText = std::optional<QString>;

// Optional strings are used as test columns so that a row can say "no value", which an empty
// string could not express.
class TestDescriptionState : public QObject
{
    Q_OBJECT
private slots:
    void resolve_data()
    {
        QTest::addColumn<MaybeText>("plain");
        QTest::addColumn<MaybeText>("html");
        QTest::addColumn<JobDescriptionState>("expected");
        const MaybeText none;
        // The HTML field is preferred only if it leaves something to read. A lone `&nbsp;` does
        // not, so the plain field is used and the flag turns false.
        QTest::newRow("html without visible text falls back")
            << MaybeText("Plain text") << MaybeText("<p>&nbsp;</p>")
            << JobDescriptionState::available("Plain text", false);
        // Blankness is judged on a reduced copy, but the content is handed on exactly as received,
        // outer spaces and newline included.
        QTest::newRow("html kept untrimmed")
            << none << MaybeText("  <p>Hi</p>\n") << JobDescriptionState::available("  <p>Hi</p>\n", true);
        // The flag follows the text and not the field it came from: an opening `br` in the plain
        // field is enough.
        QTest::newRow("plain field with br is html")
            << MaybeText("Line one<br>Line two") << none << JobDescriptionState::available("Line one<br>Line two", true);
        QTest::newRow("closing tag is not html")
            << MaybeText("Use </p> tags") << none << JobDescriptionState::available("Use </p> tags", false);
        // `PRE` starts with the letter of a recognized tag, so the whole tag name has to match and
        // not just its beginning.
        QTest::newRow("pre is not html")
            << MaybeText("<PRE>code</PRE>") << none << JobDescriptionState::available("<PRE>code</PRE>", false);
        QTest::newRow("upper p is html")
            << MaybeText("<P class=x>Hi") << none << JobDescriptionState::available("<P class=x>Hi", true);
        QTest::newRow("both absent") << none << none << JobDescriptionState::unavailable();
        QTest::newRow("both blank") << MaybeText(" \n") << MaybeText("\t") << JobDescriptionState::unavailable();
        // Tags around a space count as nothing in either field, so there is no fallback left.
        QTest::newRow("markup only") << MaybeText("<p> </p>") << MaybeText("<div></div>")
                                     << JobDescriptionState::unavailable();
        // Entities and tags that leave nothing to read, however they are spelt.
        QTest::newRow("entity split by a tag") << none << MaybeText("<p>&nbs<b></b>p;</p>")
                                               << JobDescriptionState::unavailable();
        // Decoding has to be repeated: `&amp;nbsp;` becomes `&nbsp;` and only then a space, and
        // `&#32;` is a space too.
        QTest::newRow("entity escaped twice") << MaybeText("&amp;nbsp; &#32;") << none
                                              << JobDescriptionState::unavailable();
        // Script and style content is never shown to a reader, so the words in it must not make a
        // description available.
        QTest::newRow("words in a script only") << none << MaybeText("<script>var a = 1;</script>")
                                                << JobDescriptionState::unavailable();
        QTest::newRow("words in a style only") << MaybeText("<STYLE>p { color: red }</STYLE> ") << none
                                               << JobDescriptionState::unavailable();
        // An attribute value is part of the tag and does not count as visible text.
        QTest::newRow("words inside a tag only") << none << MaybeText("<p title=\"Senior role\"></p>")
                                                 << JobDescriptionState::unavailable();
        // One readable word is enough, and the entities around it are returned undecoded.
        QTest::newRow("a word beside an entity") << MaybeText("&nbsp;Hi&amp;") << none
                                                 << JobDescriptionState::available("&nbsp;Hi&amp;", false);
        // An empty pair of brackets is no tag, so it neither makes this HTML nor hides the `x`
        // after it.
        QTest::newRow("a word after an empty pair of brackets") << MaybeText("<>x") << none
                                                                 << JobDescriptionState::available("<>x", false);
        QTest::newRow("a tag left open hides nothing") << none << MaybeText("<p>Hi <b")
                                                       << JobDescriptionState::available("<p>Hi <b", true);
    }
    void resolve()
    {
        QFETCH(MaybeText, plain);
        QFETCH(MaybeText, html);
        QFETCH(JobDescriptionState, expected);
        // Equality covers the flag as well as the text, so a row with the right content but the
        // wrong flag fails.
        QCOMPARE(JobDescriptionState::resolve(plain, html), expected);
    }

    // Covers the accessors that the table above does not reach.
    void stateMembers()
    {
        const auto shown = JobDescriptionState::available("a", true);
        QVERIFY(shown != JobDescriptionState::available("a", false));
        QCOMPARE(JobDescriptionState::loading(), JobDescriptionState::loading());
        QCOMPARE(shown.content(), MaybeText("a"));
        QVERIFY(shown.showsDerivedAnalysis());
        // Passing true hides the analysis even though a description is present; leaving the
        // argument out gives the same answer as false.
        QVERIFY(!shown.showsDerivedAnalysis(true));
        QVERIFY(shown.showsDerivedAnalysis(false));
        // A failed load and a missing description are different states, and neither may be taken
        // for the other.
        QVERIFY(!JobDescriptionState::failed().isUnavailable());
        QVERIFY(JobDescriptionState::unavailable().isUnavailable());
        // Without a description the content is absent, not an empty string.
        QCOMPARE(JobDescriptionState::failed().content(), MaybeText());
        QVERIFY(!JobDescriptionState::failed().isHTML());
    }

    void caption_data()
    {
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<MaybeText>("provenance");
        QTest::addColumn<MaybeText>("capturedAt");
        QTest::addColumn<MaybeText>("expected");
        const MaybeText none;
        // The fallback flag decides the wording even when the provenance names a recovery. With no
        // capture time, the sentence simply ends before the date.
        QTest::newRow("fallback wins") << true << MaybeText("current_source_recovery") << none
                                       << MaybeText("Latest reliable description captured from the employer listing");
        // Provenance is matched after trimming and without regard to case. The date is taken in
        // UTC: 23:30 at five hours behind is 04:30 the next day, so March 5 is shown as March 6.
        QTest::newRow("recovery in utc") << false << MaybeText(" Current_Source_Recovery ")
                                         << MaybeText("2024-03-05T23:30:00-05:00")
                                         << MaybeText("Recovered from the current employer listing on Mar 6, 2024");
        QTest::newRow("fractional seconds") << true << none << MaybeText("2024-11-20T08:00:00.250Z")
                                            << MaybeText("Latest reliable description captured from the employer "
                                                         "listing on Nov 20, 2024");
        // A date that cannot be parsed costs only the "on ..." part, not the caption.
        QTest::newRow("unparseable date") << false << MaybeText("current_source_recovery") << MaybeText("yesterday")
                                          << MaybeText("Recovered from the current employer listing");
        // A valid date alone produces no caption.
        QTest::newRow("ordinary") << false << MaybeText("listing") << MaybeText("2024-03-05T10:00:00Z") << none;
        QTest::newRow("no provenance") << false << none << none << none;
    }
    void caption()
    {
        QFETCH(bool, fallback);
        QFETCH(MaybeText, provenance);
        QFETCH(MaybeText, capturedAt);
        QFETCH(MaybeText, expected);
        QCOMPARE(JobDescriptionProvenanceLabel::text(fallback, provenance, capturedAt), expected);
        // The yes-or-no function must agree with whether a caption exists, so a new provenance
        // value has to be handled in both.
        QCOMPARE(JobDescriptionProvenanceLabel::isCurrentListingDescription(fallback, provenance),
                 expected.has_value());
    }

    void classifier_data()
    {
        QTest::addColumn<MaybeText>("classifier");
        QTest::addColumn<MaybeText>("normalized");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("applicationForm");
        const MaybeText none;
        // An absent classifier stays absent after normalizing, while an empty one stays empty;
        // both get the default label.
        QTest::newRow("absent") << none << none << "Extracted from description" << false;
        QTest::newRow("llm") << MaybeText("LLM") << MaybeText("llm") << "AI-analyzed" << false;
        QTest::newRow("reused") << MaybeText("reused") << MaybeText("reused") << "Based on previous posting" << false;
        // Trimmed, lowercased, and with space and hyphen both turned into an underscore: ` ATS
        // Application-Form ` gives `ats_application_form`.
        QTest::newRow("ats spaced") << MaybeText(" ATS Application-Form ") << MaybeText("ats_application_form")
                                    << "Reported in ATS application form" << true;
        QTest::newRow("ats words") << MaybeText("ATS application form") << MaybeText("ats_application_form")
                                   << "Reported in ATS application form" << true;
        // A run of separators shrinks to one underscore; otherwise this spelling would miss the
        // application form label.
        QTest::newRow("double underscore") << MaybeText("application__form") << MaybeText("application_form")
                                           << "Reported in application form" << true;
        // Separators with no word between them leave nothing, so the result is empty and not an
        // underscore.
        QTest::newRow("dashes only") << MaybeText("---") << MaybeText("") << "Extracted from description" << false;
        QTest::newRow("empty") << MaybeText("") << MaybeText("") << "Extracted from description" << false;
        // An unrecognized value is still returned normalized, and only its label falls back to the
        // default.
        QTest::newRow("other") << MaybeText("regex") << MaybeText("regex") << "Extracted from description" << false;
    }
    void classifier()
    {
        QFETCH(MaybeText, classifier);
        QFETCH(MaybeText, normalized);
        QFETCH(QString, label);
        QFETCH(bool, applicationForm);
        QCOMPARE(DescriptionSponsorshipPolicy::normalizedClassifier(classifier), normalized);
        // The label and the form check receive the raw classifier, so they have to normalize it
        // themselves.
        QCOMPARE(DescriptionSponsorshipPolicy::sourceLabel(classifier), label);
        QCOMPARE(DescriptionSponsorshipPolicy::isApplicationFormClassifier(classifier), applicationForm);
    }

    void shouldShow()
    {
        const auto shown = JobDescriptionState::available("Text", false);
        // A value reported in the application form does not depend on the description, so it is
        // shown even when loading that failed.
        QVERIFY(DescriptionSponsorshipPolicy::shouldShow(JobDescriptionState::failed(), MaybeText("application-form"),
                                                         false));
        // For a value derived from the text, a third argument of true hides it although the
        // description is there; the next check differs in that argument alone.
        QVERIFY(!DescriptionSponsorshipPolicy::shouldShow(shown, MaybeText("llm"), true));
        QVERIFY(DescriptionSponsorshipPolicy::shouldShow(shown, MaybeText("llm"), false));
        // While loading, and with no classifier, there is nothing to show yet.
        QVERIFY(!DescriptionSponsorshipPolicy::shouldShow(JobDescriptionState::loading(), std::nullopt, false));
    }
};

PELLORA_TEST_GUILESS_MAIN(TestDescriptionState)
#include "tst_descriptionstate.moc"
