/*
 * Checks, through table-driven Qt tests, how job descriptions are searched for sentences about
 * visa sponsorship. The tests build up in layers: the composed regex patterns, then the yes/no
 * verdict for one sentence, then sentence splitting and text normalization, and last the full
 * resolve step on a job and its description. The resolve rows share the postings and keyword lists
 * defined at the top, so rewording a posting also means updating the rows that quote its
 * sentences.
 */
#include "description/DescriptionJob.h"
#include "description/SponsorshipEvidencePatterns.h"
#include "description/SponsorshipEvidenceResolver.h"
#include "harness/TestRegistry.h"

#include <QRegularExpression>
#include <QTest>

using Evidence = ResolvedSponsorshipEvidence;
using MaybeSentence = std::optional<QString>;

namespace {

// QStringList equality depends on order, so these lists must keep the order in which the resolver
// returns the keywords.
const QStringList yesKeywords{"sponsor", "visa"};
const QStringList noKeywords{"sponsor", "visa", "work authorization", "authorized to work"};

// Realistic descriptions as the plain-text converter hands them over.
const QString fintechPosting = QStringLiteral(
    "About the team. We build payments.\n"
    "- We will sponsor H-1B visas for this role.\n"
    "Apply now! Benefits include health insurance.");
// Holds dots that must not end a sentence ("U.S." twice, "3.5") and headings with no final
// punctuation, where only the line break separates them from the next text. One bullet states the
// no status.
const QString noSponsorPosting = QStringLiteral(
    "Acme Health is hiring a Data Engineer to own our warehouse.\n\n"
    "What you'll do\n"
    "- Build pipelines in Python and dbt.\n"
    "- Partner with analysts across the U.S. and Canada.\n\n"
    "Requirements\n"
    "- 3.5 years of experience with SQL.\n"
    "- Must be authorized to work in the U.S. without sponsorship.\n\n"
    "Benefits include a 401(k) match and remote work.");
// Says nothing about sponsorship, so a yes job gets keywords but no sentence.
const QString silentPosting = QStringLiteral(
    "Join our growth team! You will run experiments, write SQL and talk to customers.\n"
    "We offer equity, lunch and a learning budget.");
// The first sentence counts as yes and not as no, so a no job has to take its evidence from the
// second one.
const QString scopedPosting = QStringLiteral(
    "We sponsor visas for other teams, but not for this role.\n"
    "Candidates must be authorized to work in Canada.");
const QString transferPosting = QStringLiteral(
    "We will sponsor, however we do not sponsor H-1B transfers.\n"
    "Relocation support is provided.");
// One sentence both denies and offers sponsorship. It serves as evidence for yes and leaves a no
// job without any.
const QString mixedPosting = QStringLiteral(
    "The company does not provide visa sponsorship, but we will sponsor green cards.\n"
    "Hybrid in Berlin.");
// The first sentence is neutral and the second states yes. Pointing the structured note at one or
// the other shows when a note is kept for a no job.
const QString structuredNotePosting = QStringLiteral(
    "Our platform team ships weekly.\n"
    "Visa sponsorship is available for senior hires.\n"
    "Apply with a resume.");

// A null status leaves the field out altogether, which is a different input from the literal
// "unknown". A status that is given overwrites any sponsorshipStatus in the extra fields.
JobPosting sponsorshipJob(const char *status, const QJsonObject &more = {})
{
    QJsonObject fields = more;
    if (status)
        fields.insert("sponsorshipStatus", status);
    return descriptionTestJob(fields);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot with the same name before it. Renaming one of a pair therefore means renaming the
// other.
class TestSponsorshipEvidence : public QObject
{
    Q_OBJECT
private slots:
    void composedPatternsHaveTheirLengths()
    {
        // The numbers pin the composed text, counted in UTF-16 units. Fragments are built into
        // larger patterns, so changing the length of one can shift several numbers here.
        const auto &p = SponsorshipEvidencePatterns::composed();
        QCOMPARE(p.positiveSponsorshipObject.size(), 372);
        QCOMPARE(p.sponsorshipNounPrefix.size(), 162);
        QCOMPARE(p.sponsorshipNoun.size(), 173);
        QCOMPARE(p.qualifiedSponsorshipNoun.size(), 168);
        QCOMPARE(p.qualifiedEmployerSponsorshipNoun.size(), 301);
        QCOMPARE(p.qualifiedSponsorshipProvision.size(), 844);
        QCOMPARE(p.employerProvidesSponsorship.size(), 2202);
        QCOMPARE(p.qualifiedSponsorshipAvailability.size(), 1290);
        QCOMPARE(p.sponsorToObject.size(), 940);
        QCOMPARE(p.needsVisa.size(), 473);
        QCOMPARE(p.positiveStatements.size(), 3);
        QCOMPARE(p.negativeStatements.size(), 14);
        QCOMPARE(p.noStatus.size(), 16);
        QCOMPARE(p.yesStatus.size(), 4);
        const QStringList all = p.positiveStatements + p.noStatus + p.yesStatus + p.elsewhereScopes;
        // Compiling with Unicode properties makes classes such as \w and \b follow Unicode rather
        // than ASCII. The first invalid pattern ends the test and is printed in the failure
        // message.
        for (const QString &pattern : all)
            QVERIFY2(QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption).isValid(),
                     qPrintable(pattern));
    }

    // The yes and no columns are independent: a sentence may match neither, as the silent row
    // does, but no row expects both.
    void statements_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("no");
        QTest::newRow("we do not sponsor") << "We do not sponsor visas." << false << true;
        QTest::newRow("unable to provide") << "We are unable to provide visa sponsorship." << false << true;
        QTest::newRow("not available") << "Sponsorship is not available for this position." << false << true;
        QTest::newRow("visa sponsorship available") << "Visa sponsorship is available." << true << false;
        QTest::newRow("company offers h-1b")
            << "Our company offers H-1B sponsorship for qualified candidates." << true << false;
        QTest::newRow("assistance is no sponsorship") << "We offer sponsorship assistance." << false << false;
        // A positive clause with a concrete object, here green cards, outweighs the denial before
        // it, so no is false although the sentence starts with a refusal.
        QTest::newRow("positive clause vetoes no")
            << "The company does not provide visa sponsorship, but we will sponsor green cards." << true << false;
        QTest::newRow("authorized without sponsorship")
            << "Must be authorized to work in the U.S. without sponsorship." << false << true;
        QTest::newRow("broad fallback") << "We will sponsor the right candidate." << true << false;
        // The reverse of the green card row: "We will sponsor" alone is only broad wording, which
        // would give yes by itself, but the later denial cancels it and leaves no.
        QTest::newRow("negative silences fallback")
            << "We will sponsor, however we do not sponsor H-1B transfers." << false << true;
        // The limit to other teams does not change the verdict for the single sentence, which
        // stays yes.
        QTest::newRow("scoped elsewhere") << "We sponsor visas for other teams, but not for this role." << true << false;
        QTest::newRow("sponsorship for visa holders")
            << "Sponsorship is available for H-1B visa holders." << true << false;
        QTest::newRow("no sponsorship") << "There is no visa sponsorship for this role." << false << true;
        QTest::newRow("cannot sponsor") << "Unfortunately we cannot sponsor." << false << true;
        QTest::newRow("available by another employer")
            << "Visa sponsorship provided by another employer is fine." << false << false;
        QTest::newRow("named employer") << "Acme Corp will provide visa sponsorship." << true << false;
        // The subject matters: the same wording counts as yes after "Acme Corp" but as nothing
        // after "Candidates".
        QTest::newRow("candidates subject refused") << "Candidates will provide visa sponsorship." << false << false;
        QTest::newRow("sponsor relocation") << "We sponsor relocation for this role." << true << false;
        // The negation follows the verb here, so "We sponsor" must not be taken as a yes.
        QTest::newRow("needs visa") << "We sponsor no candidates who require a visa." << false << true;
        QTest::newRow("silent") << "We offer equity and lunch." << false << false;
    }
    void statements()
    {
        QFETCH(QString, sentence);
        QFETCH(bool, yes);
        QFETCH(bool, no);
        QCOMPARE(SponsorshipEvidenceResolver::sentenceMatchesStatus(sentence, SponsorshipStatus::Yes), yes);
        QCOMPARE(SponsorshipEvidenceResolver::sentenceMatchesStatus(sentence, SponsorshipStatus::No), no);
    }

    void sentences_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("sentences");
        // Empty text gives an empty list, not a list holding one empty string.
        QTest::newRow("empty") << "" << QStringList();
        QTest::newRow("worked example")
            << fintechPosting
            << QStringList{"About the team.", "We build payments.", "We will sponsor H-1B visas for this role.",
                           "Apply now!", "Benefits include health insurance."};
        QTest::newRow("bullet dot") << "• We sponsor visas." << QStringList{"We sponsor visas."};
        QTest::newRow("bullet o") << "o We sponsor visas." << QStringList{"We sponsor visas."};
        // Only the lowercase "o" is treated as a bullet; a capital one is kept as part of the
        // text.
        QTest::newRow("capital O stays") << "O We sponsor visas." << QStringList{"O We sponsor visas."};
        // A title followed by a capitalized name is split after its dot. This pins the accepted
        // result, in contrast to "U.S. without", which stays whole.
        QTest::newRow("title abbreviation splits") << "Dr. Smith sponsors." << QStringList{"Dr.", "Smith sponsors."};
        QTest::newRow("u.s. stays") << "Work in the U.S. without sponsorship."
                                    << QStringList{"Work in the U.S. without sponsorship."};
        QTest::newRow("decimal stays") << "Needs 3.5 years." << QStringList{"Needs 3.5 years."};
        // A CRLF pair counts as one break and yields no empty piece, and U+2028 ends a line too.
        // "One line" has no final dot, yet it never joins "another."
        QTest::newRow("never spans lines") << "One line\r\nanother. Third\u2028fourth"
                                           << QStringList{"One line", "another.", "Third", "fourth"};
        QTest::newRow("tab ends sentence") << "Why?\tBecause." << QStringList{"Why?", "Because."};
        // A hyphen is dropped as a bullet only when text follows on its line. Here nothing does,
        // so it survives as a sentence, and the spaces around both pieces are trimmed.
        QTest::newRow("lone hyphen stays") << "-  \n  text" << QStringList{"-", "text"};
    }
    void sentences()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, sentences);
        QCOMPARE(SponsorshipEvidenceResolver::splitIntoSentences(text), sentences);
    }

    void normalize()
    {
        // One input covers each step: outer whitespace is trimmed, inner runs and the no-break
        // space become one plain space, curly quotes and the long dash become ASCII, and letters
        // are lowercased.
        QCOMPARE(SponsorshipEvidenceResolver::normalize(u"  We\u2019ll  SPONSOR\u00A0\u201CH-1B\u201D \u2014 now\n"_qs),
                 u"we'll sponsor \"h-1b\" - now"_qs);
    }

    void resolve_data()
    {
        // The type streamed into a row must match its column exactly, which is why the
        // descriptions below are wrapped in MaybeSentence instead of being passed as plain
        // strings.
        QTest::addColumn<JobPosting>("job");
        QTest::addColumn<MaybeSentence>("description");
        QTest::addColumn<Evidence>("expected");
        // Builds the usual expected result, where the displayed sentence is also the sole match
        // candidate.
        const auto one = [](const char *sentence, const QStringList &keywords) {
            return Evidence{QString::fromUtf8(sentence), {QString::fromUtf8(sentence)}, keywords};
        };
        const QJsonObject evidence{{"sponsorshipEvidence", "We will sponsor H-1B visas"}};
        QTest::newRow("unknown status") << sponsorshipJob("unknown") << MaybeSentence(fintechPosting) << Evidence::none();
        QTest::newRow("no status") << sponsorshipJob(nullptr) << MaybeSentence(fintechPosting) << Evidence::none();
        // A missing description and an empty one behave alike: the evidence stays empty, but a yes
        // or no status still brings its keywords.
        QTest::newRow("yes without text") << sponsorshipJob("yes") << MaybeSentence() << Evidence{{}, {}, yesKeywords};
        QTest::newRow("no with empty text") << sponsorshipJob("no") << MaybeSentence("") << Evidence{{}, {}, noKeywords};
        // The stored excerpt stops at "visas", while the result is the whole sentence from the
        // description, up to "for this role."
        QTest::newRow("worked example") << sponsorshipJob("yes", evidence) << MaybeSentence(fintechPosting)
                                        << one("We will sponsor H-1B visas for this role.", yesKeywords);
        QTest::newRow("evidence with entities")
            << sponsorshipJob("yes", {{"sponsorshipEvidence", "We&nbsp;will sponsor H-1B&nbsp;"}})
            << MaybeSentence(fintechPosting) << one("We will sponsor H-1B visas for this role.", yesKeywords);
        QTest::newRow("scan finds the statement")
            << sponsorshipJob("no") << MaybeSentence(noSponsorPosting)
            << one("Must be authorized to work in the U.S. without sponsorship.", noKeywords);
        QTest::newRow("silent description") << sponsorshipJob("yes") << MaybeSentence(silentPosting)
                                            << Evidence{{}, {}, yesKeywords};
        QTest::newRow("short evidence is not located")
            << sponsorshipJob("yes", {{"sponsorshipEvidence", "Visa"}}) << MaybeSentence(silentPosting)
            << Evidence{{}, {}, yesKeywords};
        // The excerpt covers two sentences of the description, and just the first is returned.
        QTest::newRow("evidence over two sentences")
            << sponsorshipJob("yes", {{"sponsorshipEvidence", "Visa sponsorship available. Apply with your H-1B."}})
            << MaybeSentence(u"Hello there.\nVisa sponsorship available. Apply with your H-1B."_qs)
            << one("Visa sponsorship available.", yesKeywords);
        // Located evidence need not mention sponsorship; it is enough that it does not contradict
        // the status.
        QTest::newRow("neutral evidence stands")
            << sponsorshipJob("yes", {{"sponsorshipEvidence", "Immigration questions go to our HR team."}})
            << MaybeSentence(u"Great team. Immigration questions go to our HR team."_qs)
            << one("Immigration questions go to our HR team.", yesKeywords);
        // The excerpt is found in the description but states no for a yes job, so it is discarded,
        // and "Apply today." offers no replacement.
        QTest::newRow("contrary evidence dropped")
            << sponsorshipJob("yes", {{"sponsorshipEvidence", "We do not sponsor visas for this role"}})
            << MaybeSentence(u"We do not sponsor visas for this role. Apply today."_qs)
            << Evidence{{}, {}, yesKeywords};
        QTest::newRow("positive clause wins for yes")
            << sponsorshipJob("yes") << MaybeSentence(mixedPosting)
            << one("The company does not provide visa sponsorship, but we will sponsor green cards.", yesKeywords);
        QTest::newRow("positive clause vetoes no") << sponsorshipJob("no") << MaybeSentence(mixedPosting)
                                                   << Evidence{{}, {}, noKeywords};
        QTest::newRow("transfers state no")
            << sponsorshipJob("no") << MaybeSentence(transferPosting)
            << one("We will sponsor, however we do not sponsor H-1B transfers.", noKeywords);
        QTest::newRow("scoped elsewhere for no")
            << sponsorshipJob("no") << MaybeSentence(scopedPosting)
            << one("Candidates must be authorized to work in Canada.", noKeywords);
        // The note picks out a sentence that says nothing on sponsorship, and it is still returned
        // for a no job, just as neutral evidence is.
        QTest::newRow("structured note")
            << sponsorshipJob("no", {{"structuredSponsorshipInfo", "Our platform team ships weekly"}})
            << MaybeSentence(structuredNotePosting) << one("Our platform team ships weekly.", noKeywords);
        QTest::newRow("structured note stating the opposite")
            << sponsorshipJob("no", {{"structuredSponsorshipInfo", "Visa sponsorship is available for senior hires"}})
            << MaybeSentence(structuredNotePosting) << Evidence{{}, {}, noKeywords};
    }
    void resolve()
    {
        QFETCH(JobPosting, job);
        QFETCH(MaybeSentence, description);
        QFETCH(Evidence, expected);
        // Fields are compared one at a time so that a failure names the one that differs; the
        // first mismatch ends the row.
        const Evidence actual = SponsorshipEvidenceResolver::resolve(job, description);
        QCOMPARE(actual.displayEvidence, expected.displayEvidence);
        QCOMPARE(actual.matchCandidates, expected.matchCandidates);
        QCOMPARE(actual.statusKeywords, expected.statusKeywords);
    }
};

// Because the Q_OBJECT class is defined in a source file, its moc output has to be included here,
// after the full class definition.
PELLORA_TEST_GUILESS_MAIN(TestSponsorshipEvidence)
#include "tst_sponsorshipevidence.moc"
