#pragma once

#include <QString>

// The only way server HTML reaches a rich-text view. The text is parsed as an HTML5
// fragment (libgumbo) and a new document is written from the parsed tree, keeping only an
// allow-list of formatting elements and, on links, an http or https href. Scripts, styles,
// frames, objects, embeds, form controls, meta refreshes, images and every other attribute
// (on* handlers, style, src) are gone, so the result can neither run nor load anything.
// Unknown elements are unwrapped: their text stays. Markup nested deeper than any
// description needs is not parsed: its text is kept as plain text. Stateless; any thread.
namespace DescriptionSanitizer {

QString sanitize(const QString &html);

} // namespace DescriptionSanitizer
