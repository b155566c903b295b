#pragma once

#include <QString>

// The only way server HTML reaches a rich-text view. The text is parsed as an HTML5
// fragment (libgumbo) and a new document is written from the parsed tree, keeping only an
// allow-list of formatting elements and, on links, an http or https href. Scripts, styles,
// frames, objects, embeds, form controls, meta refreshes, images and every attribute the
// server wrote (on* handlers, style, src) are gone, so the result can neither run nor load
// anything; the one style written, on preformatted text, is our own.
// Unknown elements are unwrapped: their text stays.
//
// Whatever it returns lays out quickly in a QTextDocument. Layout time grows about 2.3
// times with each level of nested tables and steeply with other deep nesting, so structure
// is bounded by the parsed tree (not by counting tags, which stray end tags defeat): tables
// nested deeper than `maxTableDepth` and elements nested deeper than `maxElementDepth` are
// unwrapped, their text kept. The view pads every table row to the widest, so a ragged
// table of a few hundred short rows and one long one costs their product: the tables of one
// description hold at most `maxTableCells` cells counted that way, and `maxTableColumns` in a
// row; a table beyond either is written as lines of text, a line per row. Preformatted text
// wraps at the view's width. Each list or quote indents its content: past `maxIndentDepth`
// of them the deeper lists are written as lines of text and quotes are not indented again,
// so deep nesting cannot leave its text a column of single letters. Markup beyond `maxMarkupLength` characters is not parsed: the
// text is cut at a tag boundary and the rest follows as plain paragraphs. Stateless; any
// thread.
namespace DescriptionSanitizer {

inline constexpr int maxTableDepth = 2;
inline constexpr int maxElementDepth = 24;
inline constexpr int maxIndentDepth = 4;
inline constexpr qsizetype maxTableCells = 2'000;
inline constexpr qsizetype maxTableColumns = 40;
inline constexpr qsizetype maxMarkupLength = 96'000;

QString sanitize(const QString &html);

// `html` split for parsing: `markup` holds at most `limit` characters and ends where a tag
// begins (or, without tags near the limit, at white space); `rest` is everything after.
struct Cut
{
    QString markup;
    QString rest;
};
Cut cutAtBoundary(const QString &html, qsizetype limit = maxMarkupLength);

// Text of no structure as escaped paragraphs, one per non-empty line.
QString plainParagraphs(const QString &text);

} // namespace DescriptionSanitizer
