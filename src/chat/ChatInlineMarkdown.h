#pragma once

#include "chat/ChatInlineText.h"

#include <QString>

// Our reader of inline Markdown: code spans, emphasis and strong emphasis with "*" and "_",
// links written [text](destination "title") and autolinks <scheme:...>, backslash escapes
// of ASCII punctuation. It never reads block syntax: a leading "#", ">" or list marker is
// text, and line breaks and runs of blanks come out as written. Raw HTML and entities are
// text too: nothing in a reply can become markup except through the runs this reader
// makes. Every input gives a result. Stateless; any thread.
namespace ChatInlineMarkdown {

ChatInlineText parse(const QString &text);

} // namespace ChatInlineMarkdown
