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

// Where the evidence is in the text, as document positions, end exclusive.
struct Match
{
    int start = 0;
    int end = 0;

    bool operator==(const Match &) const = default;
};

std::optional<Location> locate(QTextDocument &document, const QStringList &candidates);
// The text-only half of `locate`: it reads the blocks' text and structure, never their
// layout, so it may run on a document of the same page made on another thread.
std::optional<Match> find(const QTextDocument &document, const QStringList &candidates);
// The layout half: the location of a match `find` made for `candidates` on a document of
// the same page. Nothing when `document` does not hold one of the candidates there (its
// page is not the one the match was made on).
std::optional<Location> place(QTextDocument &document, const Match &match, const QStringList &candidates);
// The rectangles of [start, end) line by line, in document coordinates.
QList<QRectF> lineRects(QTextDocument &document, int start, int end);

} // namespace SponsorshipHighlightLocator
