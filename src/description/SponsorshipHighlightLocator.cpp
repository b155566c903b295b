/*
 * Searches a text document for candidate phrases and turns a hit into document positions, a top
 * edge and one rectangle per line. Text and candidates both pass through Index, which flattens
 * them the same way and remembers where each kept character stood, so a hit in the flat text maps
 * back to the document. The search needs only the text, while placing a match reads the layout.
 * locate does both in one go; place takes a match found earlier, checks that its text equals a
 * candidate and only then measures it. Nothing is kept between calls.
 */
#include "description/SponsorshipHighlightLocator.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <cmath>

namespace SponsorshipHighlightLocator {

namespace {

// One character in, one character out: Index keeps one position per character, so a fold that
// lengthens the text cannot be added here.
QChar fold(QChar c)
{
    switch (c.unicode()) {
    case 0x2019: case 0x2018: case u'`': return u'\'';
    case 0x201C: case 0x201D: return u'"';
    case 0x2013: case 0x2014: return u'-';
    case 0x00A0: return u' ';
    default: return c;
    }
}

bool isGap(QChar c)
{
    // Line separators stand for the <br> of the source.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

// Folded, lower-cased text with runs of white space as one space, and for each of its
// characters the document position it came from.
struct Index
{
    // flat and positions have the same length; whatever adds to one must add to the other.
    QString flat;
    QList<int> positions;

    void append(const QString &text, int firstPosition)
    {
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = fold(text.at(i));
            if (isGap(c)) {
                // A gap takes the position of its first character, and none is kept at the start.
                // "No visa" with two spaces, starting at 5, gives "no visa" with positions 5, 6,
                // 7, 9, 10, 11 and 12.
                if (!flat.isEmpty() && !flat.endsWith(u' ')) {
                    flat += u' ';
                    positions.append(firstPosition + i);
                }
                continue;
            }
            flat += c.toLower();
            positions.append(firstPosition + i);
        }
    }

    void appendGap(int position)
    {
        if (!flat.isEmpty() && !flat.endsWith(u' ')) {
            flat += u' ';
            positions.append(position);
        }
    }
};

QString normalizedCandidate(const QString &candidate)
{
    Index index;
    index.append(candidate, 0);
    // Only a gap at the end can be left to trim, since append keeps none at the start.
    return index.flat.trimmed();
}

qreal topOf(QTextDocument &document, int position)
{
    const QTextBlock block = document.findBlock(position);
    const QRectF blockRect = document.documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    qreal y = blockRect.top();
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(position - block.position());
        // Without a valid line the top of the block stands in.
        if (line.isValid())
            y += line.y();
    }
    return std::max<qreal>(0, std::round(y));
}

// The list or table that holds both ends, when the match crosses its items or cells.
std::optional<int> structureStart(QTextDocument &document, int start, int end)
{
    const QTextBlock first = document.findBlock(start);
    // The end is exclusive, so the last matched character sits at end - 1.
    const QTextBlock last = document.findBlock(end - 1);
    if (first == last)
        return std::nullopt;
    QTextCursor startCursor(&document);
    startCursor.setPosition(start);
    QTextCursor endCursor(&document);
    endCursor.setPosition(end - 1);
    // The table is asked before the list, so a match across items of a list inside a cell yields
    // the table's start.
    if (QTextTable *table = startCursor.currentTable(); table && table == endCursor.currentTable())
        return table->firstPosition();
    if (QTextList *list = first.textList(); list && list == last.textList())
        return list->item(0).position();
    return std::nullopt;
}

// The candidates as matched, in order; those too short to place safely are dropped.
QStringList normalizedCandidates(const QStringList &candidates)
{
    QStringList out;
    for (const QString &candidate : candidates) {
        // The length counts after normalising: " H-1B " comes down to 4 characters and is dropped.
        // The limit also keeps out empty strings, for which tryMatch would have no last character
        // to look up.
        if (QString wanted = normalizedCandidate(candidate); wanted.size() >= 6)
            out.append(std::move(wanted));
    }
    return out;
}

// `wanted` holds normalised candidates (normalizedCandidates).
std::optional<Match> tryMatch(const Index &index, const QStringList &wanted)
{
    if (index.flat.isEmpty())
        return std::nullopt;
    for (const QString &candidate : wanted) {
        const qsizetype at = index.flat.indexOf(candidate);
        // The end comes from the last character's own position, so white space collapsed inside
        // the match is covered: positions running from 5 to 12 give start 5 and end 13.
        if (at >= 0)
            return Match{index.positions.at(at), index.positions.at(at + candidate.size() - 1) + 1};
    }
    return std::nullopt;
}

Location placed(QTextDocument &document, const Match &match)
{
    Location location;
    location.start = match.start;
    location.end = match.end;
    if (const auto structure = structureStart(document, match.start, match.end)) {
        location.y = topOf(document, *structure);
        return location;
    }
    location.marked = true;
    location.y = topOf(document, match.start);
    location.rects = lineRects(document, match.start, match.end);
    return location;
}

// The text of [start, end) as matched: folded, block ends as gaps.
QString flatRange(const QTextDocument &document, int start, int end)
{
    Index range;
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const int from = std::max(start, block.position());
        // length() counts the block separator, which text() does not hold.
        const int to = std::min(end, block.position() + block.length() - 1);
        // True for the blocks after the first, which are thus joined by one space just as find
        // joins them.
        if (from != start)
            range.appendGap(from);
        if (from < to)
            range.append(block.text().sliced(from - block.position(), to - from), from);
    }
    return range.flat;
}

} // namespace

std::optional<Match> find(const QTextDocument &document, const QStringList &candidates)
{
    // Normalised once per search, not once per block: a long description re-located at
    // every step of a window resize has hundreds of blocks.
    const QStringList wanted = normalizedCandidates(candidates);
    if (wanted.isEmpty())
        return std::nullopt;
    Index whole;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Each block is tried alone while whole grows beside it, so a hit inside a later block
        // wins over one that crosses earlier blocks.
        Index single;
        single.append(block.text(), block.position());
        if (auto found = tryMatch(single, wanted))
            return found;
        whole.appendGap(block.position());
        whole.append(block.text(), block.position());
    }
    return tryMatch(whole, wanted);
}

std::optional<Location> locate(QTextDocument &document, const QStringList &candidates)
{
    const std::optional<Match> match = find(document, candidates);
    return match ? std::optional(placed(document, *match)) : std::nullopt;
}

std::optional<Location> place(QTextDocument &document, const Match &match, const QStringList &candidates)
{
    // characterCount includes the final block separator: 7 characters of text give 8, and end may
    // then be 7 at most.
    if (match.start < 0 || match.start >= match.end || match.end >= document.characterCount())
        return std::nullopt;
    // The whole range has to equal a candidate; containing one is not enough.
    if (!normalizedCandidates(candidates).contains(flatRange(document, match.start, match.end)))
        return std::nullopt;
    return placed(document, match);
}

QList<QRectF> lineRects(QTextDocument &document, int start, int end)
{
    QList<QRectF> rects;
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const QRectF blockRect = document.documentLayout()->blockBoundingRect(block);
        const QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int lineStart = block.position() + line.textStart();
            const int lineEnd = lineStart + line.textLength();
            // Clips the match to this line: for a match of 50 to 75, a line of 40 to 60
            // contributes 50 to 60.
            const int from = std::max(start, lineStart);
            const int to = std::min(end, lineEnd);
            if (from >= to)
                continue;
            // cursorToX takes positions counted from the block's start. In right-to-left text the
            // end lies left of the start, hence the min and abs below.
            const qreal left = line.cursorToX(from - block.position());
            const qreal right = line.cursorToX(to - block.position());
            rects.append(QRectF(blockRect.left() + std::min(left, right), blockRect.top() + line.y(),
                                std::abs(right - left), line.height()));
        }
    }
    return rects;
}

} // namespace SponsorshipHighlightLocator
