#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One run of inline text with its presentation: what the inline Markdown reader gives for a
// paragraph, heading, quote or list item. A link keeps its destination exactly as written;
// whether it may become a link on screen is decided when the run is written out.
struct ChatInlineSpan
{
    QString text;
    bool strong = false;
    bool emphasis = false;
    bool code = false;
    std::optional<QString> link;

    bool operator==(const ChatInlineSpan &) const = default;
};

// A rendered piece of inline text: its runs in order.
struct ChatInlineText
{
    QList<ChatInlineSpan> spans;

    // A text with no presentation at all (the reader's fallback).
    static ChatInlineText plain(const QString &text);

    // The characters as shown, presentation dropped.
    QString text() const;

    // Decides, for a link's destination and its visible text, the href to write; nothing
    // writes the text without a link.
    using LinkFilter = std::function<std::optional<QString>(const QString &destination, const QString &visibleText)>;

    // Rich text for a QTextDocument: every character escaped, line feeds as <br>, runs of
    // blanks kept with no-break spaces, and only <strong>, <em>, <code> and <a href> around
    // them, each run closing its own tags so nesting is always sound.
    QString toHtml(const LinkFilter &linkFilter) const;

    bool operator==(const ChatInlineText &) const = default;
};
