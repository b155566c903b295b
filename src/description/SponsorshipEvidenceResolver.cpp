/*
 * Picks the one sentence of a job description that backs the job's sponsorship status. The
 * description is split into sentences, the service's evidence is located among them by normalised
 * text, and the compiled patterns decide which status a sentence states. `resolve` tries its
 * sources in order of preference and returns a sentence as it was split, not in its normalised
 * form. The compiled patterns are the only state, shared and unchanged once built.
 */
#include "description/SponsorshipEvidenceResolver.h"

#include "core/GraphemeCount.h"
#include "description/DescriptionText.h"
#include "description/JobDescriptionTextFormatter.h"
#include "description/SponsorshipEvidencePatterns.h"
#include "jobs/JobPosting.h"

#include <QList>
#include <QRegularExpression>

namespace SponsorshipEvidenceResolver {

namespace {

// The patterns are matched against sentences as written, not normalised, so case has to be ignored
// here. The Unicode option makes `\b` and `\s` work beyond ASCII.
constexpr auto caseless = QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;

using Expressions = QList<QRegularExpression>;

Expressions compiled(const QStringList &patterns)
{
    Expressions result;
    for (const QString &pattern : patterns) {
        QRegularExpression expression(pattern, caseless);
        if (expression.isValid()) // a broken pattern contributes nothing
            result.append(expression);
    }
    return result;
}

struct Compiled
{
    Expressions positive;
    Expressions negative;
    Expressions elsewhere;
    Expressions broadPositive;
    Expressions yesStatus;
    Expressions noStatus;
    // Set by its own initialiser, so the lambda in `expressions` fills only the lists.
    QRegularExpression clauseSeparator{uR"re((?:[;,]\s*|\b(?:but|however|though|although|while)\b\s*))re"_qs,
                                       caseless};
};

const Compiled &expressions()
{
    static const Compiled c = [] {
        const auto &p = SponsorshipEvidencePatterns::composed();
        Compiled built;
        built.positive = compiled(p.positiveStatements);
        built.negative = compiled(p.negativeStatements);
        built.elsewhere = compiled(p.elsewhereScopes);
        built.broadPositive = compiled(p.broadPositiveFallbacks);
        built.yesStatus = compiled(p.yesStatus);
        built.noStatus = compiled(p.noStatus);
        return built;
    }();
    return c;
}

// Positions in a QString, with `end` one past the last character matched.
struct Range
{
    qsizetype start;
    qsizetype end;
};

// Ranges come pattern by pattern, so they are not sorted by position and may overlap.
QList<Range> matchRanges(const Expressions &patterns, const QString &text)
{
    QList<Range> ranges;
    for (const auto &pattern : patterns) {
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            ranges.append({match.capturedStart(), match.capturedEnd()});
        }
    }
    return ranges;
}

bool anyFound(const Expressions &patterns, const QString &text)
{
    for (const auto &pattern : patterns) {
        if (pattern.match(text).hasMatch())
            return true;
    }
    return false;
}

// Cuts out the clause around a match, so that a scope in one clause does not affect a statement in
// another. In "We sponsor H-1B visas for other roles; visa sponsorship is available here", the
// first match gets the text before the semicolon and the second the text after it.
QString clauseContaining(Range range, const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    for (auto it = expressions().clauseSeparator.globalMatch(text); it.hasNext();) {
        const auto separator = it.next();
        // A match can itself begin with a separator, since a named subject may start at a comma or
        // "but"; the clause then begins after it. Separators inside the match fall through both
        // branches and do not split it.
        if (separator.capturedEnd() <= range.start || separator.capturedStart() == range.start) {
            start = separator.capturedEnd();
        } else if (separator.capturedStart() >= range.end) {
            end = separator.capturedStart();
            break;
        }
    }
    return text.mid(start, end - start);
}

// A positive statement counts unless every one of them is scoped to other teams or roles.
bool statesPositive(const QString &sentence)
{
    const auto &c = expressions();
    for (const Range range : matchRanges(c.positive, sentence)) {
        if (matchRanges(c.elsewhere, clauseContaining(range, sentence)).isEmpty())
            return true;
    }
    return false;
}

// Gives either a text that is not empty or nothing. The second trim and check deal with white
// space that appears only once entities are decoded.
std::optional<QString> decodedCandidate(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString candidate = DescriptionText::trimWhitespace(*text);
    if (candidate.isEmpty())
        return std::nullopt;
    candidate = DescriptionText::trimWhitespace(JobDescriptionTextFormatter::decodeEntities(candidate));
    if (candidate.isEmpty())
        return std::nullopt;
    return candidate;
}

// Looks first for a sentence containing the candidate, then for one contained in it, as when the
// evidence spans several sentences. For "We value growth. We sponsor H-1B visas." the first piece
// is only remembered, and the second is returned because it has the keyword "sponsor".
std::optional<QString> locateSentence(const QString &candidate, const QStringList &sentences,
                                      const QStringList &keywords)
{
    const QString wanted = normalize(candidate);
    // A short candidate such as "visa" would be found in almost any sentence about the subject, so
    // fewer than 12 graphemes locate nothing.
    if (graphemeCount(wanted) < 12 || sentences.isEmpty())
        return std::nullopt;
    QStringList normalized;
    for (const QString &sentence : sentences)
        normalized.append(normalize(sentence));
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        if (normalized.at(i).contains(wanted))
            return sentences.at(i);
    }
    std::optional<QString> remembered;
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const QString &piece = normalized.at(i);
        if (!wanted.contains(piece))
            continue;
        for (const QString &keyword : keywords) {
            if (piece.contains(keyword))
                return sentences.at(i);
        }
        // Without a keyword, the first contained sentence of at least 8 graphemes is the fallback;
        // shorter ones are too likely to be there by chance.
        if (!remembered && graphemeCount(piece) >= 8)
            remembered = sentences.at(i);
    }
    return remembered;
}

std::optional<QString> extractStatusSentence(const QStringList &sentences, SponsorshipStatus status)
{
    for (const QString &sentence : sentences) {
        if (sentenceMatchesStatus(sentence, status))
            return sentence;
    }
    return std::nullopt;
}

ResolvedSponsorshipEvidence found(const QString &sentence, const QStringList &keywords)
{
    return {sentence, {sentence}, keywords};
}

// True for the last dot of "U.S.": a letter stands before it and another dot before that. Such a
// dot does not end a sentence.
bool isAbbreviationDot(const QStringList &characters, qsizetype index)
{
    return characters.at(index) == u"." && index >= 2 && characters.at(index - 1).at(0).isLetter()
        && characters.at(index - 2) == u".";
}

void appendSentence(QStringList &sentences, const QString &sentence)
{
    const QString trimmed = DescriptionText::trimHorizontal(sentence);
    if (!trimmed.isEmpty())
        sentences.append(trimmed);
}

void splitLine(const QString &line, QStringList &sentences)
{
    const QStringList characters = DescriptionText::graphemes(line);
    QString current;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QString &c = characters.at(i);
        current += c;
        if (c != u"." && c != u"!" && c != u"?")
            continue;
        // The end of the line counts as a space, so a final stop ends its sentence, while the dot
        // in "3.5" does not.
        const QString next = i + 1 < characters.size() ? characters.at(i + 1) : u" "_qs;
        if ((next == u" " || next == u"\t") && !isAbbreviationDot(characters, i)) {
            appendSentence(sentences, current);
            current.clear();
        }
    }
    // Keeps a last sentence without a closing mark. After a closing mark at the end of the line
    // `current` is empty, and `appendSentence` drops it.
    appendSentence(sentences, current);
}

// Two breaks in a row give an empty line, which `splitIntoSentences` skips.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (DescriptionText::isLineBreak(text.at(i))) {
            lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    lines.append(text.mid(start));
    return lines;
}

} // namespace

// Keywords are in lower case because `locateSentence` looks for them in normalised text; "sponsor"
// also finds "sponsors" and "sponsorship".
QStringList statusKeywords(SponsorshipStatus status)
{
    if (status == SponsorshipStatus::No)
        return {u"sponsor"_qs, u"visa"_qs, u"work authorization"_qs, u"authorized to work"_qs};
    return {u"sponsor"_qs, u"visa"_qs};
}

QStringList splitIntoSentences(const QString &text)
{
    // The letter "o" can serve as a bullet in plain text. The white space required after it keeps
    // words such as "our" whole.
    static const QRegularExpression bullet(u"^[-*•·‣▪◦o]\\s+"_qs, QRegularExpression::UseUnicodePropertiesOption);
    QStringList sentences;
    if (text.isEmpty())
        return sentences;
    for (const QString &rawLine : splitLines(text)) {
        QString line = DescriptionText::trimHorizontal(rawLine);
        if (line.isEmpty())
            continue;
        line.remove(bullet);
        if (!line.isEmpty())
            splitLine(line, sentences);
    }
    return sentences;
}

// Makes texts comparable that differ only in case, spacing, quotes or dashes: "We  Don’t sponsor"
// becomes "we don't sponsor".
QString normalize(const QString &text)
{
    static const QRegularExpression spaces(u"\\s+"_qs, QRegularExpression::UseUnicodePropertiesOption);
    QString result = text.toLower();
    for (QChar &c : result) {
        switch (c.unicode()) {
        case 0x2019: case 0x2018: case u'`': c = u'\''; break;
        case 0x201C: case 0x201D: c = u'"'; break;
        case 0x2013: case 0x2014: c = u'-'; break;
        case 0x00A0: c = u' '; break;
        default: break;
        }
    }
    result.replace(spaces, u" "_qs);
    return DescriptionText::trimHorizontal(result);
}

// A specific positive wins over a negative in the same sentence: "We sponsor H-1B visas but do not
// sponsor relocation" states yes, not no.
bool sentenceMatchesStatus(const QString &sentence, SponsorshipStatus status)
{
    const auto &c = expressions();
    const bool positive = statesPositive(sentence);
    if (status == SponsorshipStatus::No)
        return !positive && anyFound(c.noStatus, sentence);
    // The broad patterns need no visa object, so a negative has to be ruled out first. "We will
    // sponsor no visas" contains "will sponsor", but the negative "sponsor no visas" makes the
    // answer false for yes.
    if (anyFound(c.negative, sentence))
        return positive;
    return positive || anyFound(c.broadPositive, sentence);
}

ResolvedSponsorshipEvidence resolve(const JobPosting &job, const std::optional<QString> &descriptionPlainText)
{
    const auto status = job.sponsorshipStatus();
    if (!status || *status == SponsorshipStatus::Unknown)
        return ResolvedSponsorshipEvidence::none();
    const SponsorshipStatus opposite = *status == SponsorshipStatus::Yes ? SponsorshipStatus::No : SponsorshipStatus::Yes;
    const QStringList keywords = statusKeywords(*status);
    const QStringList sentences = splitIntoSentences(descriptionPlainText.value_or(QString()));
    // The keywords are still returned, so a caller has something to look for without a sentence.
    if (sentences.isEmpty())
        return {std::nullopt, {}, keywords};

    std::optional<QString> evidenceSentence;
    if (const auto evidence = decodedCandidate(job.sponsorshipEvidence()))
        evidenceSentence = locateSentence(*evidence, sentences, keywords);
    // The service's sentence is taken at once only if it states the status itself; otherwise a
    // clearer sentence of the description goes first.
    if (evidenceSentence && sentenceMatchesStatus(*evidenceSentence, *status))
        return found(*evidenceSentence, keywords);
    if (const auto stated = extractStatusSentence(sentences, *status))
        return found(*stated, keywords);
    // The service's evidence stands as long as its sentence does not state the opposite.
    if (evidenceSentence && !sentenceMatchesStatus(*evidenceSentence, opposite))
        return found(*evidenceSentence, keywords);

    // The note is the last resort. Its sentence may be neutral, but one stating the opposite
    // status leaves only the keywords.
    const auto note = decodedCandidate(job.structuredSponsorshipInfo());
    const auto noteSentence = note ? locateSentence(*note, sentences, keywords) : std::nullopt;
    if (!noteSentence || sentenceMatchesStatus(*noteSentence, opposite))
        return {std::nullopt, {}, keywords};
    return found(*noteSentence, keywords);
}

} // namespace SponsorshipEvidenceResolver
