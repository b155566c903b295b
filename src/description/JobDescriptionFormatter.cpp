/*
 * Turns a job description into HTML with headings and paragraphs. Plain text is converted first,
 * while HTML is measured and, when its structure already serves, handed back untouched. Otherwise
 * the working HTML passes through a fixed sequence: known heading phrases become bold paragraphs
 * of their own, long paragraphs are split and empty paragraphs are dropped. The later steps clean
 * up after the earlier ones, so the order matters. The tag walkers step over comments and share no
 * state between calls.
 */
#include "description/JobDescriptionFormatter.h"

#include "core/GraphemeCount.h"
#include "description/DescriptionText.h"

#include <QRegularExpression>

namespace JobDescriptionFormatter {

namespace {

constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto caseless = QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;

// Recognised at a block boundary and after a sentence end inside a paragraph.
const QStringList tierAPatterns{
    uR"re((?:what you(?:'|’|&apos;)ll do|what you will do|your responsibilities|your role|your impact))re"_qs,
    uR"re((?:about us|about the role|about the team|about the company|about the position|about \w+))re"_qs,
    uR"re((?:key qualifications|preferred qualifications|nice to have|desired skills))re"_qs,
    uR"re((?:skills? (?:&amp;|&|and) experience|technical requirements|minimum qualifications))re"_qs,
    uR"re((?:pay transparency|work authorization))re"_qs,
    uR"re((?:equal (?:opportunity|employment)|how to apply))re"_qs,
    uR"re((?:who you are|who we(?:'|’|&apos;)re looking for|who should apply))re"_qs,
    uR"re((?:why join|why work at|our values|our mission|our culture))re"_qs,
    uR"re((?:company overview))re"_qs,
};
// Recognised only at the start of the text or of a block.
const QStringList tierBPatterns{u"(?:responsibilities)"_qs, u"(?:requirements)"_qs, u"(?:qualifications)"_qs,
                                u"(?:benefits)"_qs,         u"(?:compensation)"_qs, u"(?:salary)"_qs};

// Quoted attribute values are matched as units, so a ">" inside one does not end the tag early.
// Without the multiline option, "^" matches only the start of the whole text, not of each line.
const QString tierBPrefix = uR"re((^|</p>|<p\b(?:[^"'<>]|"[^"]*"|'[^']*')*>|</div>|<br\b(?:[^"'<>]|"[^"]*"|'[^']*')*>))re"_qs;
const QString tierAPrefix = uR"re((^|</p>|<p\b(?:[^"'<>]|"[^"]*"|'[^']*')*>|</div>|<br\b(?:[^"'<>]|"[^"]*"|'[^']*')*>|(?:\.)\s+))re"_qs;

qsizetype countMatches(const QString &pattern, const QString &text, QRegularExpression::PatternOptions options)
{
    const QRegularExpression expression(pattern, options);
    if (!expression.isValid())
        return 0;
    qsizetype count = 0;
    for (auto it = expression.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// Closes the current paragraph before a heading phrase and opens another after it: "<p>About us:
// We" becomes "<p></p><p><strong>About us:</strong></p><p> We". The empty paragraph this can leave
// is removed at the end of formatDescription. A wrapped phrase follows "<strong>", which no prefix
// accepts, so later patterns do not wrap it again.
void applyHeaderPatterns(QString &html, const QStringList &patterns, const QString &prefix)
{
    static const QRegularExpression emphasised(u"<(strong|h[1-6])\\b"_qs, unicode);
    for (const QString &pattern : patterns) {
        // Groups are read by number below: 1 the prefix, 2 the space, 3 the phrase, 4 the colon.
        // Prefixes must therefore hold exactly one capturing group and patterns none.
        const QRegularExpression heading(prefix + u"(\\s{0,3})(\\b"_qs + pattern + u"\\b)(:?)"_qs, caseless);
        if (!heading.isValid())
            continue;
        QList<QRegularExpressionMatch> matches;
        for (auto it = heading.globalMatch(html); it.hasNext();)
            matches.append(it.next());
        // Replacing from the last match to the first keeps the offsets of the matches still to be
        // handled valid, since each replacement lengthens the text.
        for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
            const QString lead = m->captured(1);
            const QString space = m->captured(2);
            const QString phrase = m->captured(3);
            if (graphemeCount(space + phrase) > 99 || lead.contains(emphasised))
                continue;
            html.replace(m->capturedStart(), m->capturedLength(),
                         lead + u"</p><p><strong>"_qs + space + phrase + m->captured(4) + u"</strong></p><p>"_qs);
        }
    }
}

// Keeps a stack of open tag names and reports a break met while it is not empty: true for
// "<b>one<br>two</b>", false for "<b>one</b><br>two".
bool hasInlineTagSpanningLineBreak(const QString &html)
{
    const Characters chars = characters(html);
    QStringList open;
    qsizetype i = 0;
    while (i < chars.size()) {
        if (const auto commentEnd = htmlCommentEndIndex(chars, i)) {
            i = *commentEnd;
            continue;
        }
        const qsizetype tagEnd = chars.at(i) == u"<" ? tagEndIndex(chars, i) : i;
        const auto tag = chars.at(i) == u"<" ? htmlTag(chars, i, tagEnd) : std::nullopt;
        if (!tag) {
            ++i;
            continue;
        }
        if (tag->name == u"br") {
            if (!open.isEmpty())
                return true;
        } else if (tag->isClosing) {
            // Closing a tag also drops whatever was opened inside it and left unclosed; a closing
            // tag with no opener is ignored.
            const qsizetype at = open.lastIndexOf(tag->name);
            if (at >= 0)
                open.resize(at);
        } else if (!tag->isSelfClosing && !isVoidTag(tag->name)) {
            open.append(tag->name);
        }
        i = tagEnd + 1;
    }
    return false;
}

// Steps 2 to 7: the working HTML, or nothing when the input is returned as it stands.
std::optional<QString> normalisedStructure(const QString &text)
{
    // Comments are left out of the measuring only, so tags inside them do not count; the text
    // returned still has them.
    QString measured = text;
    measured.remove(QRegularExpression(u"<!--[\\s\\S]*?-->"_qs, unicode));
    const qsizetype blocks = countMatches(u"<(p|h[1-6]|li)\\b"_qs, measured, caseless);
    const int breaks = htmlStartTagCount(measured, {u"br"_qs});
    QString visible = measured;
    visible.remove(QRegularExpression(u"<[^>]*>"_qs, unicode));
    const qsizetype length = graphemeCount(visible);
    // Dense enough already: two paragraphs and two breaks weigh 3, so a text under 1500 visible
    // characters is left alone, while one of exactly 1500 goes on. Entities count at their written
    // length.
    if (blocks > 0 && length > 0 && breaks * 0.5 + double(blocks) > double(length) / 500.0)
        return std::nullopt;
    const qsizetype divs = countMatches(u"<div\\b"_qs, measured, caseless);
    const qsizetype paragraphs = countMatches(u"<p\\b"_qs, measured, caseless);
    // Mostly laid out with divs: two paragraphs beside five divs stop here, beside four they do
    // not.
    if (paragraphs > 0 && 2 * paragraphs < divs)
        return std::nullopt;
    const qsizetype otherBlocks = countMatches(
        u"<(address|article|aside|blockquote|details|div|dl|fieldset|figcaption|figure|footer|form|hr|main|nav|ol|"
        "pre|section|table|tbody|td|tfoot|th|thead|tr|ul)\\b"_qs,
        measured, caseless);
    if (blocks == 0 && otherBlocks > 0)
        return std::nullopt;
    if (blocks == 0 && breaks > 0) {
        // Putting "</p><p>" in place of breaks inside an open tag would leave that tag crossing
        // two paragraphs.
        if (hasInlineTagSpanningLineBreak(text))
            return std::nullopt;
        return u"<p>"_qs + paragraphizeConsecutiveBreakRuns(text) + u"</p>"_qs;
    }
    return text;
}

} // namespace

QString formatDescription(const QString &text, bool isPlainText)
{
    QString html;
    if (isPlainText) {
        html = convertPlainTextToHTML(text);
    } else {
        const auto working = normalisedStructure(text);
        // An early return skips the heading and splitting steps too.
        if (!working)
            return text;
        html = *working;
    }
    applyHeaderPatterns(html, tierAPatterns, tierAPrefix);
    applyHeaderPatterns(html, tierBPatterns, tierBPrefix);
    html = splitLongParagraphElements(html);
    // Matches only paragraphs without attributes; a paragraph holding a written-out "&nbsp;"
    // stays.
    static const QRegularExpression emptyParagraph(u"<p>\\s*</p>"_qs, unicode);
    return html.remove(emptyParagraph);
}

int htmlStartTagCount(const QString &html, const QStringList &names)
{
    const Characters chars = characters(html);
    int count = 0;
    qsizetype i = 0;
    while (i < chars.size()) {
        if (const auto commentEnd = htmlCommentEndIndex(chars, i)) {
            i = *commentEnd;
            continue;
        }
        const auto tag = chars.at(i) == u"<" ? htmlTag(chars, i, tagEndIndex(chars, i)) : std::nullopt;
        if (!tag) {
            ++i;
            continue;
        }
        if (!tag->isClosing && names.contains(tag->name))
            ++count;
        i = tagEndIndex(chars, i) + 1;
    }
    return count;
}

// Turns two or more breaks in a row into a paragraph boundary and keeps a single one as written:
// "a<br> <br>b" gives "a</p><p>b". The result has unbalanced paragraph tags until the caller wraps
// it in "<p>" and "</p>".
QString paragraphizeConsecutiveBreakRuns(const QString &html)
{
    const Characters chars = characters(html);
    QString result;
    QString run;
    int runCount = 0;
    const auto flushBreakRun = [&] {
        if (runCount == 1)
            result += run;
        else if (runCount >= 2)
            result += u"</p><p>"_qs;
        run.clear();
        runCount = 0;
    };
    qsizetype i = 0;
    while (i < chars.size()) {
        if (const auto commentEnd = htmlCommentEndIndex(chars, i)) {
            // A comment ends the run, so breaks on either side of it are counted separately.
            flushBreakRun();
            for (; i < *commentEnd; ++i)
                result += chars.at(i);
            continue;
        }
        const qsizetype tagEnd = chars.at(i) == u"<" ? tagEndIndex(chars, i) : i;
        const auto tag = chars.at(i) == u"<" ? htmlTag(chars, i, tagEnd) : std::nullopt;
        if (!tag) {
            flushBreakRun();
            result += chars.at(i++);
            continue;
        }
        QString tagText;
        for (qsizetype k = i; k <= tagEnd; ++k)
            tagText += chars.at(k);
        i = tagEnd + 1;
        if (tag->name == u"br" && !tag->isClosing) {
            run += tagText;
            // White space after a break belongs to the run, so breaks on separate lines still
            // count as consecutive; it vanishes with them when the run becomes a boundary.
            while (i < chars.size() && (chars.at(i).at(0).isSpace() || DescriptionText::isLineBreak(chars.at(i).at(0))))
                run += chars.at(i++);
            ++runCount;
        } else {
            flushBreakRun();
            result += tagText;
        }
    }
    // Writes out a run that reaches the end of the text, which would otherwise be lost.
    flushBreakRun();
    return result;
}

} // namespace JobDescriptionFormatter
