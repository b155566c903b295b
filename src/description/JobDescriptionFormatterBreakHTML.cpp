// The tag scanner and the long-paragraph splitter of the description normaliser.
#include "description/DescriptionText.h"
#include "description/JobDescriptionFormatter.h"

#include <QSet>

namespace JobDescriptionFormatter {

namespace {

// An element still open at some point in a paragraph. The name is enough to close it at a cut; the
// whole tag source opens it again in the next piece with its attributes.
struct OpenTag
{
    QString name;
    QString source;
};

struct ParagraphOpenTag
{
    // Everything between the "p" and the ">", leading white space included, so a new tag can be
    // built by plain joining.
    QString attributes;
    qsizetype contentStart = 0;
};

// A half-open range over the characters. When a block's start tag ends the paragraph, start equals
// end and nothing is consumed.
struct ParagraphCloseTag
{
    qsizetype start = 0;
    qsizetype end = 0;
};

bool isWhitespace(const QString &c)
{
    return !c.isEmpty() && (c.at(0).isSpace() || DescriptionText::isLineBreak(c.at(0)));
}

bool isNameCharacter(const QString &c, bool allowUnderscore)
{
    if (c.isEmpty())
        return false;
    const QChar first = c.at(0);
    return first.isLetterOrNumber() || first == u'-' || first == u':' || (allowUnderscore && first == u'_');
}

// Elements whose start tag ends an open paragraph even without a closing tag, as in HTML.
bool isBlockBoundary(const QString &name)
{
    static const QSet<QString> names{
        u"address"_qs, u"article"_qs, u"aside"_qs, u"blockquote"_qs, u"details"_qs, u"div"_qs, u"dl"_qs,
        u"fieldset"_qs, u"figcaption"_qs, u"figure"_qs, u"footer"_qs, u"form"_qs, u"h1"_qs, u"h2"_qs,
        u"h3"_qs, u"h4"_qs, u"h5"_qs, u"h6"_qs, u"header"_qs, u"hr"_qs, u"li"_qs, u"main"_qs, u"nav"_qs,
        u"ol"_qs, u"p"_qs, u"pre"_qs, u"section"_qs, u"table"_qs, u"tbody"_qs, u"td"_qs, u"tfoot"_qs,
        u"th"_qs, u"thead"_qs, u"tr"_qs, u"ul"_qs};
    return names.contains(name);
}

QString joined(const Characters &chars, qsizetype from, qsizetype to)
{
    QString text;
    for (qsizetype i = from; i < to && i < chars.size(); ++i)
        text += chars.at(i);
    return text;
}

std::optional<ParagraphOpenTag> paragraphOpenTag(const Characters &chars, qsizetype i)
{
    if (i + 2 >= chars.size() || chars.at(i) != u"<" || (chars.at(i + 1) != u"p" && chars.at(i + 1) != u"P"))
        return std::nullopt;
    // The character after the name keeps "pre" or "param" from passing for a paragraph.
    if (chars.at(i + 2) != u">" && !isWhitespace(chars.at(i + 2)))
        return std::nullopt;
    const qsizetype end = tagEndIndex(chars, i);
    // tagEndIndex gives i when another "<" comes first and the size when no ">" follows; neither
    // is a tag here.
    if (end >= chars.size() || chars.at(end) != u">")
        return std::nullopt;
    return ParagraphOpenTag{joined(chars, i + 2, end), end + 1};
}

std::optional<qsizetype> paragraphCloseTagEnd(const Characters &chars, qsizetype i)
{
    if (i + 2 >= chars.size() || chars.at(i) != u"<" || chars.at(i + 1) != u"/")
        return std::nullopt;
    if (chars.at(i + 2) != u"p" && chars.at(i + 2) != u"P")
        return std::nullopt;
    qsizetype j = i + 3;
    while (j < chars.size() && isWhitespace(chars.at(j)))
        ++j;
    if (j < chars.size() && chars.at(j) == u">")
        return j + 1;
    return std::nullopt;
}

// The paragraph ends at its closing tag or at the first block start tag, whichever comes first.
// Inline tags and the closing tags of other elements are stepped over.
std::optional<ParagraphCloseTag> paragraphCloseTag(const Characters &chars, qsizetype from)
{
    qsizetype i = from;
    while (i < chars.size()) {
        if (chars.at(i) != u"<") {
            ++i;
            continue;
        }
        // Comments are skipped before tags are looked for, or a closing tag written inside one
        // would end the paragraph.
        if (i + 3 < chars.size() && joined(chars, i, i + 4) == u"<!--") {
            qsizetype j = i + 4;
            while (j + 2 < chars.size() && !(chars.at(j) == u"-" && chars.at(j + 1) == u"-" && chars.at(j + 2) == u">"))
                ++j;
            if (j + 2 >= chars.size())
                return std::nullopt; // an unclosed comment: the paragraph has no end
            i = j + 3;
            continue;
        }
        if (const auto end = paragraphCloseTagEnd(chars, i))
            return ParagraphCloseTag{i, *end};
        const qsizetype tagEnd = tagEndIndex(chars, i);
        const auto tag = htmlTag(chars, i, tagEnd);
        if (tag && !tag->isClosing && isBlockBoundary(tag->name))
            return ParagraphCloseTag{i, i};
        // After a "<" that begins no tag the scan moves one character, so the loop advances and
        // the text behind it is still examined.
        i = (tagEnd < chars.size() && chars.at(tagEnd) == u">") ? tagEnd + 1 : i + 1;
    }
    return std::nullopt;
}

// Takes the index just past an attribute name. Without a "=" the attribute ends right there, which
// leaves the following white space to the next attribute.
qsizetype endOfAttribute(const Characters &chars, qsizetype n)
{
    qsizetype j = n;
    while (j < chars.size() && isWhitespace(chars.at(j)))
        ++j;
    if (j >= chars.size() || chars.at(j) != u"=")
        return n;
    ++j;
    while (j < chars.size() && isWhitespace(chars.at(j)))
        ++j;
    if (j >= chars.size())
        return j;
    const QString quote = chars.at(j);
    // A quoted value may hold white space and ends after the same quote that opened it; if that is
    // absent, it runs to the end.
    if (quote == u"\"" || quote == u"'") {
        ++j;
        while (j < chars.size() && chars.at(j) != quote)
            ++j;
        return j < chars.size() ? j + 1 : j;
    }
    while (j < chars.size() && !isWhitespace(chars.at(j)))
        ++j;
    return j;
}

// Copies each attribute together with the white space before it, so dropping one leaves no gap: `
// id="a" class="b"` becomes ` class="b"`. Names are compared whole and in lower case, so "data-id"
// stays and "ID" goes.
QString attributesWithoutID(const QString &attributes)
{
    const Characters chars = characters(attributes);
    QString out;
    qsizetype i = 0;
    while (i < chars.size()) {
        if (!isWhitespace(chars.at(i))) {
            out += chars.at(i++);
            continue;
        }
        const qsizetype spanStart = i;
        while (i < chars.size() && isWhitespace(chars.at(i)))
            ++i;
        if (i >= chars.size()) {
            out += joined(chars, spanStart, i);
            break;
        }
        const qsizetype nameStart = i;
        while (i < chars.size() && isNameCharacter(chars.at(i), true))
            ++i;
        const QString name = joined(chars, nameStart, i).toLower();
        const qsizetype end = endOfAttribute(chars, i);
        // An id has to be unique in a document, and this result goes into a repeated tag whose
        // first copy keeps the id.
        if (name != u"id")
            out += joined(chars, spanStart, end);
        i = std::max(end, spanStart + 1);
    }
    return out;
}

QString tagSourceWithoutID(const QString &source)
{
    const qsizetype lastClose = source.lastIndexOf(u'>');
    if (source.isEmpty() || !source.startsWith(u'<') || lastClose < 0)
        return source;
    qsizetype nameEnd = 1;
    while (nameEnd < lastClose && isNameCharacter(QString(source.at(nameEnd)), true))
        ++nameEnd;
    return source.left(nameEnd) + attributesWithoutID(source.mid(nameEnd, lastClose - nameEnd))
        + source.mid(lastClose);
}

// The visible characters are those outside tags and comments. The two position lists run in
// parallel: the j-th visible character stands at visiblePositions[j] in `chars`, and
// visibleSnapshots[j] picks the stack of elements open there. The first snapshot is the empty
// stack, so index 0 is valid before any tag.
struct ScannedParagraph
{
    Characters chars;
    QList<qsizetype> visiblePositions;
    QList<int> visibleSnapshots;
    QList<QList<OpenTag>> snapshots{QList<OpenTag>()};
};

// Closes the innermost element of that name and all opened inside it. A closing tag without a
// partner leaves the stack alone.
void popTo(QList<OpenTag> &stack, const QString &name)
{
    for (qsizetype k = stack.size() - 1; k >= 0; --k) {
        if (stack.at(k).name == name) {
            stack.resize(k);
            return;
        }
    }
}

ScannedParagraph scanParagraph(const QString &text)
{
    ScannedParagraph scan;
    scan.chars = characters(text);
    const Characters &chars = scan.chars;
    QList<OpenTag> stack;
    int current = 0;
    qsizetype i = 0;
    while (i < chars.size()) {
        if (chars.at(i) != u"<") {
            scan.visiblePositions.append(i);
            scan.visibleSnapshots.append(current);
            ++i;
            continue;
        }
        // This must precede the tag scan, which would stop at the first ">" inside the comment.
        if (const auto commentEnd = htmlCommentEndIndex(chars, i)) {
            i = *commentEnd;
            continue;
        }
        const qsizetype tagEnd = tagEndIndex(chars, i);
        const auto tag = htmlTag(chars, i, tagEnd);
        const qsizetype before = stack.size();
        if (tag && tag->isClosing) {
            popTo(stack, tag->name);
        } else if (tag && !tag->isSelfClosing && !isVoidTag(tag->name)) {
            stack.append({tag->name, joined(chars, i, tagEnd + 1)});
        }
        // One step either pushes one element or pops some, so a changed size is a changed stack.
        // Characters between two changes share a snapshot.
        if (stack.size() != before) {
            scan.snapshots.append(stack);
            current = int(scan.snapshots.size() - 1);
        }
        // A "<" that never meets ">" makes the rest of the text markup.
        i = tagEnd < chars.size() ? tagEnd + 1 : chars.size();
    }
    return scan;
}

// `j` counts visible characters and must not be the last one, since the next is read
// unconditionally. Tags in between don't matter: a mark inside bold text can be followed by a
// space outside it.
bool isCutAfter(const ScannedParagraph &scan, qsizetype j)
{
    const auto visible = [&](qsizetype k) { return scan.chars.at(scan.visiblePositions.at(k)); };
    const QString mark = visible(j);
    if (mark != u"." && mark != u"!" && mark != u"?")
        return false;
    if (!isWhitespace(visible(j + 1)))
        return false;
    qsizetype k = j + 2;
    while (k < scan.visiblePositions.size() && isWhitespace(visible(k)))
        ++k;
    // A capital must follow, so "approx. 5 years" is not cut.
    if (k >= scan.visiblePositions.size() || !visible(k).at(0).isUpper())
        return false;
    // A full stop after a single letter that itself follows a full stop is taken for an
    // abbreviation: "U.S. Army" stays whole.
    const bool abbreviation = mark == u"." && j >= 2 && visible(j - 1).at(0).isLetter() && visible(j - 2) == u".";
    return !abbreviation;
}

QString trimSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text.at(start) == u' ' || text.at(start) == u'\t'))
        ++start;
    while (end > start && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t'))
        --end;
    return text.mid(start, end - start);
}

} // namespace

Characters characters(const QString &text)
{
    return DescriptionText::graphemes(text);
}

bool isVoidTag(const QString &name)
{
    static const QSet<QString> names{u"br"_qs,   u"hr"_qs,   u"img"_qs,  u"input"_qs, u"meta"_qs,
                                     u"link"_qs, u"wbr"_qs,  u"area"_qs, u"base"_qs,  u"col"_qs,
                                     u"embed"_qs, u"source"_qs, u"track"_qs};
    return names.contains(name);
}

// Gives the index after the comment, or nothing when no comment starts at i. An unclosed comment
// takes in the rest of the text.
std::optional<qsizetype> htmlCommentEndIndex(const Characters &chars, qsizetype i)
{
    if (i < 0 || i + 3 >= chars.size() || joined(chars, i, i + 4) != u"<!--")
        return std::nullopt;
    if (i + 6 >= chars.size())
        return chars.size();
    for (qsizetype j = i + 4; j + 2 < chars.size(); ++j) {
        if (chars.at(j) == u"-" && chars.at(j + 1) == u"-" && chars.at(j + 2) == u">")
            return j + 3;
    }
    return chars.size();
}

// Three results: the index of the closing ">", i itself when another "<" comes first, or the size
// or more when neither is found. A ">" inside quotes does not count, so an attribute value may
// contain one. Callers must check which result they got.
qsizetype tagEndIndex(const Characters &chars, qsizetype i)
{
    if (i + 1 >= chars.size())
        return i + 1;
    QString quote;
    for (qsizetype j = i + 1; j < chars.size(); ++j) {
        const QString &c = chars.at(j);
        if (!quote.isEmpty()) {
            if (c == quote)
                quote.clear();
        } else if (c == u"\"" || c == u"'") {
            quote = c;
        } else if (c == u"<") {
            return i;
        } else if (c == u">") {
            return j;
        }
    }
    return chars.size();
}

// Expects `tagEnd` from tagEndIndex; its two failure results are turned away by the first check.
std::optional<HTMLTag> htmlTag(const Characters &chars, qsizetype i, qsizetype tagEnd)
{
    if (!(i < tagEnd && tagEnd < chars.size()) || chars.at(i) != u"<" || chars.at(tagEnd) != u">")
        return std::nullopt;
    HTMLTag tag;
    qsizetype j = i + 1;
    if (j < tagEnd && chars.at(j) == u"/") {
        tag.isClosing = true;
        ++j;
    }
    // As in HTML itself, a name starts right after "<" or "</" with a letter: "< b>" and
    // "<3>" are text.
    const qsizetype nameStart = j;
    if (j >= tagEnd || !chars.at(j).at(0).isLetter())
        return std::nullopt;
    while (j < tagEnd && isNameCharacter(chars.at(j), false))
        ++j;
    tag.name = joined(chars, nameStart, j).toLower();
    // White space before the ">" is passed over, so "/ >" also counts as self-closing.
    qsizetype back = tagEnd - 1;
    while (back > i && isWhitespace(chars.at(back)))
        --back;
    tag.isSelfClosing = back > i && chars.at(back) == u"/";
    return tag;
}

// Halves the text at the sentence end nearest its middle, then does the same to each half. The
// limit counts visible characters, so markup is free. With a low limit "<b>One. Two</b>" has 8 of
// them and is cut after the fourth, giving "<b>One.</b>" and "<b>Two</b>".
QStringList splitLongParagraph(const QString &text, int limit)
{
    const ScannedParagraph scan = scanParagraph(text);
    const qsizetype n = scan.visiblePositions.size();
    if (n <= limit)
        return {text};
    std::optional<qsizetype> best;
    for (qsizetype j = 0; j + 1 < n; ++j) {
        if (!isCutAfter(scan, j))
            continue;
        const qsizetype cut = j + 1;
        // The strict comparison keeps the earlier cut on a tie: of 280 and 320 in 600 characters,
        // 280 stays.
        if (!best || std::abs(cut - n / 2) < std::abs(*best - n / 2))
            best = cut;
    }
    // Without a sentence end the text stays in one piece, however long.
    if (!best)
        return {text};
    // The cut falls on the white space after the mark, so tags closed between the two stay in the
    // first half.
    const qsizetype position = scan.visiblePositions.at(*best);
    const QList<OpenTag> &open = scan.snapshots.at(scan.visibleSnapshots.at(*best));
    QString first = joined(scan.chars, 0, position);
    // Elements close innermost first and are reopened below outermost first, which keeps both
    // halves properly nested.
    for (qsizetype k = open.size() - 1; k >= 0; --k)
        first += u"</"_qs + open.at(k).name + u">"_qs;
    QString second;
    for (const OpenTag &tag : open)
        second += tagSourceWithoutID(tag.source);
    second += trimSpacesAndTabs(joined(scan.chars, position, scan.chars.size()));
    if (first.isEmpty() || second.isEmpty())
        return {text};
    // Each half holds fewer visible characters than the whole, and the added tags contribute none,
    // so the recursion ends.
    return splitLongParagraph(first, limit) + splitLongParagraph(second, limit);
}

// Works through the fragment once, copying what lies outside paragraphs character by character. A
// paragraph start with no end in sight is copied the same way.
QString splitLongParagraphElements(const QString &html)
{
    const Characters chars = characters(html);
    QString out;
    qsizetype i = 0;
    while (i < chars.size()) {
        const auto open = paragraphOpenTag(chars, i);
        const auto close = open ? paragraphCloseTag(chars, open->contentStart) : std::nullopt;
        if (!close) {
            out += chars.at(i++);
            continue;
        }
        const QStringList pieces = splitLongParagraph(joined(chars, open->contentStart, close->start), 500);
        if (pieces.size() == 1) {
            // An unsplit paragraph keeps its exact source; no closing tag is added if it had none.
            out += joined(chars, i, close->end);
        } else {
            out += u"<p"_qs + open->attributes + u">"_qs + pieces.first() + u"</p>"_qs;
            const QString laterAttributes = attributesWithoutID(open->attributes);
            for (qsizetype k = 1; k < pieces.size(); ++k)
                out += u"<p"_qs + laterAttributes + u">"_qs + pieces.at(k) + u"</p>"_qs;
        }
        // For a paragraph ended by a block tag this is the index of that tag, so a following
        // paragraph is handled in its own turn.
        i = close->end;
    }
    return out;
}

} // namespace JobDescriptionFormatter
