#pragma once

class QQuickItem;

// Qt Quick 6.4 leaves a bare `Text` out of the accessibility tree: it gives a node only to an
// item with Accessible attached, and a Text attaches none of its own, so a reader passes over
// what the screen says. While a reader runs, every node asked for its children first has each
// Text below it (down to the next node) attached as a static text named by its words, kept
// equal to them as they change; from then on Qt's own tree and events hold it. Left as they
// are: a Text that attached Accessible itself (ReadableText, SymbolImage), one with no words
// (a glyph of the symbol font), and the label of a control whose own name or description
// already says it (a button's text). What is hidden or faded out is in the tree but invisible.
class AccessibleTexts
{
public:
    // Attaches Accessible to the texts under `item` that a node of it lists in its place.
    static void readTextsBelow(QQuickItem *item);
    // Whether `item` is a text whose Accessible was attached here.
    static bool isReadHere(const QQuickItem *item);
    // Whether `item`, or an item holding it, is drawn fully transparent.
    static bool isFadedOut(const QQuickItem *item);
    // The words `text` (a Text) shows: rich or styled text and Markdown without their markup.
    static QString plainTextOf(const QQuickItem *text);

private:
    static void readText(QQuickItem *text, QQuickItem *holder);
    static void collect(QQuickItem *item, QQuickItem *holder);
};
