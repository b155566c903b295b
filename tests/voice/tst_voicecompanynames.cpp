/*
 * Feeds short spoken phrases to the company name functions and compares the resulting lists,
 * mostly as tables of rows. The pieces are tested alone (cleaning one name, splitting a list,
 * finding retractions, spotting prompts, building the correction key) and then joined in
 * dreamCompanyNames, which walks a whole transcript. Known companies get their usual spelling and
 * can be retracted, while unknown ones are kept as spoken. The functions are called directly with
 * their input, so the rows do not depend on each other.
 */
#include "harness/TestRegistry.h"
#include "voice/VoiceCompanyNames.h"
#include "voice/VoiceSummaryResponse.h"

#include <QTest>

// The dream companies heard in a voice call: lists, markers, retractions, filler, the
// speech corrections and the review merge.

namespace {

// "assistant: text" / "user: text" lines; anything before the first ": " is the role.
QList<VoiceCompanyNames::TranscriptEntry> transcript(const QStringList &lines)
{
    // Splitting at the first separator leaves later ones in the text: "system: Companies: Stripe"
    // has it at 6, so the role is "system" and the text from 8 on is "Companies: Stripe". Each
    // line needs a separator, because with an index of -1 the role would be the whole line.
    QList<VoiceCompanyNames::TranscriptEntry> entries;
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QStringLiteral(": "));
        entries.append({line.left(colon), line.mid(colon + 2)});
    }
    return entries;
}

// After this question a bare reply such as "stripe" is read as a list. The last row of the table
// shows the contrast: after an unrelated question the same kind of reply yields nothing.
const QString companyPrompt = QStringLiteral("assistant: Which specific companies should I watch?");

} // namespace

class TestVoiceCompanyNames : public QObject
{
    Q_OBJECT
private slots:
    void fromTranscript_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("list after a company prompt, corrected")
            << QStringList{companyPrompt, "user: Stripe and Anthropik."} << QStringList{"Stripe", "Anthropic"};
        // The phrase "dream companies are" opens the list by itself, so no assistant question is
        // needed before it.
        QTest::newRow("marker without a prompt")
            << QStringList{"user: My dream companies are Stripe, PayPal and Acme Robotics."}
            << QStringList{"Stripe", "PayPal", "Acme Robotics"};
        // "but not" ends the list after PayPal. Anthropic is a known name, so it would turn up in
        // the result if the text behind the exception were still read.
        QTest::newRow("exception cuts the list, the negated name is retracted")
            << QStringList{"user: Dream companies are Stripe and PayPal but not Anthropic"}
            << QStringList{"Stripe", "PayPal"};
        QTest::newRow("not X, just Y")
            << QStringList{"user: Target companies are not Stripe, just PayPal."} << QStringList{"PayPal"};
        QTest::newRow("later retraction removes an earlier name")
            << QStringList{"user: My dream companies are Stripe and PayPal.", "assistant: Got it, anything else?",
                           "user: Remove PayPal."}
            << QStringList{"Stripe"};
        // The reply follows a company question, so reading it as a list would find PayPal and put
        // back the very name it takes away.
        QTest::newRow("retraction after a company prompt is not read back as a list")
            << QStringList{"user: My dream companies are Stripe and PayPal.", companyPrompt, "user: Remove PayPal."}
            << QStringList{"Stripe"};
        // A retraction is matched against known companies, and Acme Robotics is not one of them,
        // so the earlier entry stays.
        QTest::newRow("unknown names cannot be retracted")
            << QStringList{"user: My dream companies are Acme Robotics.", "assistant: Okay.",
                           "user: Remove Acme Robotics."}
            << QStringList{"Acme Robotics"};
        QTest::newRow("assistant recap lists companies by itself")
            << QStringList{"assistant: Great. Companies: Stripe, PayPal."} << QStringList{"Stripe", "PayPal"};
        // The first reply is already stored in its known spelling, "Stripe", so the second mention
        // adds nothing. "CAFE CO" equals "Café Co" once case and accents are ignored, and the form
        // heard first is kept.
        QTest::newRow("duplicates across entries keep the first form")
            << QStringList{companyPrompt, "user: stripe", "user: My favorite companies are Stripe and Café Co",
                           "user: dream companies are CAFE CO"}
            << QStringList{"Stripe", "Café Co"};
        // Both texts hold a marker that would count from the user or the assistant, so it is the
        // role alone that rules them out.
        QTest::newRow("other roles are skipped")
            << QStringList{"system: Companies: Stripe", "tool: dream companies are PayPal"} << QStringList{};
        QTest::newRow("empty transcript") << QStringList{} << QStringList{};
        QTest::newRow("no prompt, no marker")
            << QStringList{"assistant: Where do you live?", "user: Stripe"} << QStringList{};
    }
    void fromTranscript()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, names);
        QCOMPARE(VoiceCompanyNames::dreamCompanyNames(transcript(lines)), names);
    }

    void cleanedName_data()
    {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<QString>("name"); // empty: none
        QTest::newRow("filler both ends") << "maybe Stripe jobs" << "Stripe";
        // A single known name inside the piece replaces the whole piece, so "Holdings" is lost.
        QTest::newRow("one known name inside") << "PayPal Holdings" << "PayPal";
        QTest::newRow("stop word") << "nothing" << "";
        QTest::newRow("that's it") << "That's it" << "";
        // With two known names it is unclear which one is meant, so the piece yields no name at
        // all.
        QTest::newRow("two known names") << "PayPal or Stripe" << "";
        QTest::newRow("five words") << "a very long sentence about nothing" << "";
        QTest::newRow("four words kept") << "Acme Robotics Of Ohio" << "Acme Robotics Of Ohio";
        // The leading filler is stripped once and not repeatedly: "also" goes, and the "the" that
        // then stands in front stays.
        QTest::newRow("only one leading filler group") << "also the Acme" << "the Acme";
        QTest::newRow("quotes and brackets") << " (\"Acme\") " << "Acme";
        // A piece that is nothing but filler is returned unchanged, unlike the stop word
        // "nothing", which yields no name.
        QTest::newRow("only filler") << "please" << "please";
        QTest::newRow("blank") << "  " << "";
        QTest::newRow("accented unknown") << "Café Co" << "Café Co";
    }
    void cleanedName()
    {
        QFETCH(QString, piece);
        QFETCH(QString, name);
        const auto cleaned = VoiceCompanyNames::cleanedTranscriptCompanyName(piece);
        // No name and an empty name look the same after value_or, so these rows cannot tell the
        // two apart.
        QCOMPARE(cleaned.value_or(QString()), name);
    }

    void listText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("joiners, semicolons and newlines")
            << "Acme; Globex\nInitech or Hooli and Umbrella" << QStringList{"Acme", "Globex", "Initech", "Hooli", "Umbrella"};
        // The full stop ends the list, so Globex is not read even though it is another plausible
        // name.
        QTest::newRow("sentence end cuts") << "Acme. Also Globex" << QStringList{"Acme"};
        // From "not" on the text is dropped, as no "just" or "only" says where wanted names start
        // again.
        QTest::newRow("negation without just keeps what came before")
            << "Acme, Globex, not Initech" << QStringList{"Acme", "Globex"};
        // The names are taken from behind "only"; what stands between the negation and that word
        // is skipped.
        QTest::newRow("negation with only") << "not Acme, only Globex" << QStringList{"Globex"};
        QTest::newRow("known name split across words") << "Pay Pal" << QStringList{"PayPal"};
        QTest::newRow("accented names split on the joiner")
            << "Élan and Café Co" << QStringList{"Élan", "Café Co"};
        // "Ánotá" contains the letters n, o, t between two accented ones. If accented letters did
        // not count as part of a word, "not" would be seen as a word of its own here and cut the
        // list before its first name.
        QTest::newRow("no negation inside an accented word")
            << "Ánotá Labs and Stripe" << QStringList{"Ánotá Labs", "Stripe"};
        // The spaces around "and" are U+00A0, so a joiner pattern that knows just the ordinary
        // space would leave one long name.
        QTest::newRow("no-break spaces around a joiner")
            << QString::fromUtf8("Acme\u00A0and\u00A0Globex") << QStringList{"Acme", "Globex"};
    }
    void listText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(VoiceCompanyNames::companyNamesFromListText(text), names);
    }

    void retracted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("remove") << "Remove PayPal." << QStringList{"PayPal"};
        QTest::newRow("don't add") << "Please don't add Stripe" << QStringList{"Stripe"};
        // The retraction reaches from "not" up to "just", so Stripe is taken back and PayPal,
        // which is wanted, is not.
        QTest::newRow("restriction bounds the retraction")
            << "not Stripe, just PayPal" << QStringList{"Stripe"};
        // The other way round nothing is retracted: the search stops at the restriction, and no
        // retraction word stands before it.
        QTest::newRow("retraction only after the restriction") << "just PayPal, not Stripe" << QStringList{};
        QTest::newRow("no retraction word") << "Stripe and PayPal" << QStringList{};
        QTest::newRow("unknown name") << "Remove Acme" << QStringList{};
        // "Nothing" starts with the letters of "not", so a match without word boundaries would
        // retract Stripe.
        QTest::newRow("word inside another word is no retraction") << "Nothing but Stripe" << QStringList{};
    }
    void retracted()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(VoiceCompanyNames::companyNamesRetracted(text), names);
    }

    void knownMentions()
    {
        // The result is a raw list of hits: one spoken "paypals" gives PayPal twice, so a caller
        // that needs unique names has to remove duplicates.
        QCOMPARE(VoiceCompanyNames::knownCompanyNamesMentioned("I like paypals"), (QStringList{"PayPal", "PayPal"}));
        // The order is not the spoken one. Anthropic is said first and still comes second, so
        // nothing may be concluded from the position of a name.
        QCOMPARE(VoiceCompanyNames::knownCompanyNamesMentioned("Anthropic then Stripe"),
                 (QStringList{"Stripe", "Anthropic"}));
        QCOMPARE(VoiceCompanyNames::knownCompanyNamesMentioned(""), QStringList{});
    }

    void prompts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<bool>("context");
        // The two checks are independent, and the rows cover all four combinations. A prompt asks
        // for names, while context is the mere mention of wanted companies, whoever makes it.
        QTest::newRow("prompt with context") << "Which SPECIFIC companies should I watch?" << true << true;
        QTest::newRow("others") << "Any others I should add?" << true << false;
        QTest::newRow("context") << "My Dream Companies are" << false << true;
        QTest::newRow("singular stem") << "my favorite company is" << false << true;
        QTest::newRow("neither") << "Where do you live?" << false << false;
    }
    void prompts()
    {
        QFETCH(QString, text);
        QFETCH(bool, prompt);
        QFETCH(bool, context);
        QCOMPARE(VoiceCompanyNames::isCompanyPrompt(text), prompt);
        QCOMPARE(VoiceCompanyNames::containsCompanyContext(text), context);
    }

    void searchQuery_data()
    {
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("query");
        QTest::newRow("corrected with suffix") << "anthropic AI" << "Anthropic";
        QTest::newRow("split word") << "Pay Pal" << "PayPal";
        QTest::newRow("misheard") << " elec anthropica " << "Anthropic";
        // A host with a domain is a usable address, so just the outer blanks go and the scheme and
        // final slash stay. The next row has no domain, and there the host is read as a spoken
        // name.
        QTest::newRow("address keeps its domain") << " https://www.stripe.com/ " << "https://www.stripe.com/";
        QTest::newRow("bare host with scheme") << "https://stripe" << "Stripe";
        QTest::newRow("unknown trimmed") << "  Acme Robotics " << "Acme Robotics";
    }
    void searchQuery()
    {
        QFETCH(QString, spoken);
        QFETCH(QString, query);
        QCOMPARE(VoiceCompanyNames::correctedVoiceCompanySearchQuery(spoken), query);
    }

    void correctionKey_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        QTest::newRow("scheme and www once") << "HTTPS://www.www.Acme.com/" << "wwwacmecom";
        QTest::newRow("accents folded") << "Café Crème" << "cafecreme";
        // Letters and digits of any script belong to the key. A filter for ASCII would leave
        // "labs42" and make different companies look equal.
        QTest::newRow("other scripts kept") << "東京 Labs 42" << "東京labs42";
        QTest::newRow("punctuation only") << "?!" << "";
    }
    void correctionKey()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(VoiceCompanyNames::voiceCompanySpeechCorrectionKey(text), key);
    }

    void normalized()
    {
        // The entry that survives is the first one with its outer blanks trimmed, and its accents
        // are kept even though a plain form follows. Empty entries vanish.
        QCOMPARE(VoiceCompanyNames::normalizedDreamCompanyNames({" Café Co", "CAFE CO", "", "Acme"}),
                 (QStringList{"Café Co", "Acme"}));
        QCOMPARE(VoiceCompanyNames::normalizedDreamCompanyNames({"Stripe", "stripe", "  ", "STRIPE "}),
                 QStringList{"Stripe"});
    }

    void reviewList_data()
    {
        // Optional because a summary may carry no company list at all, which is a different input
        // from an empty list. Both must leave the captured names untouched.
        QTest::addColumn<std::optional<QStringList>>("summary");
        QTest::addColumn<QStringList>("captured");
        QTest::addColumn<QStringList>("review");
        // The summary names lead, and their spelling wins: "stripe" stays in lower case here and
        // the captured "Stripe" is dropped as its duplicate.
        QTest::newRow("summary first, duplicates dropped")
            << std::optional<QStringList>(QStringList{"Globex", "stripe"}) << QStringList{"Stripe", "Acme"}
            << QStringList{"Globex", "stripe", "Acme"};
        QTest::newRow("no summary names") << std::optional<QStringList>() << QStringList{"Acme", " acme "}
                                          << QStringList{"Acme"};
        QTest::newRow("empty summary names") << std::optional<QStringList>(QStringList{}) << QStringList{}
                                             << QStringList{};
    }
    void reviewList()
    {
        QFETCH(std::optional<QStringList>, summary);
        QFETCH(QStringList, captured);
        QFETCH(QStringList, review);
        VoiceSummaryResponse response;
        response.dreamCompanies = summary;
        QCOMPARE(VoiceCompanyNames::summaryReviewDreamCompanies(response, captured), review);
    }
};

PELLORA_TEST_APPLESS_MAIN(TestVoiceCompanyNames)
#include "tst_voicecompanynames.moc"
