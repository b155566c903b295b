#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>

#include <optional>

class QTextDocument;

// Finds the sponsorship evidence in the laid-out description text. Matching folds curly
// quotes, dashes and no-break spaces to their plain forms, ignores letter case and treats
// every run of white space as one space. Blocks are tried in document order, the earlier
// candidate first within a block; the whole text is tried last for evidence that spans
// blocks. Evidence that spans list items or table cells is located but not marked.
namespace SponsorshipHighlightLocator {

struct Location
{
    int start = 0;       // document positions of the matched text, end exclusive
    int end = 0;
    bool marked = false; // false: only the list or table holding the evidence is known
    qreal y = 0;         // top of the match, or of that list or table
    QList<QRectF> rects; // one per line of the match, for drawing the mark; empty when not marked
};

std::optional<Location> locate(QTextDocument &document, const QStringList &candidates);
// The rectangles of [start, end) line by line, in document coordinates.
QList<QRectF> lineRects(QTextDocument &document, int start, int end);

} // namespace SponsorshipHighlightLocator
