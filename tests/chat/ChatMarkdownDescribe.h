/*
 * Turns parsed markdown blocks into one-line strings, so that a test can state a whole document as
 * a list of strings and a failed comparison prints readable text. Items are joined with a bare
 * bar, so an item that itself contains one reads like two items.
 */
#pragma once

#include "chat/ChatMarkdownBlock.h"

#include <QStringList>

// Blocks as short texts for table-driven tests: "p:text", "h4:text", "ul:a|b", "ol:a|b",
// "q:text", "code:text", "hr"; inline presentation dropped.
inline QString describeBlock(const ChatMarkdownBlock &block)
{
    QStringList items;
    for (const ChatInlineText &item : block.items)
        items.append(item.text());
    switch (block.kind) {
    case ChatMarkdownBlock::Kind::Paragraph: return u"p:"_qs + block.text.text();
    case ChatMarkdownBlock::Kind::Heading: return u"h"_qs + QString::number(block.level) + u':' + block.text.text();
    case ChatMarkdownBlock::Kind::BulletList: return u"ul:"_qs + items.join(u'|');
    case ChatMarkdownBlock::Kind::OrderedList: return u"ol:"_qs + items.join(u'|');
    case ChatMarkdownBlock::Kind::Blockquote: return u"q:"_qs + block.text.text();
    case ChatMarkdownBlock::Kind::CodeBlock: return u"code:"_qs + block.code;
    case ChatMarkdownBlock::Kind::Rule: return u"hr"_qs;
    }
    // Reached only if the kind holds a value without a case above.
    return {};
}

inline QStringList describeBlocks(const QList<ChatMarkdownBlock> &blocks)
{
    QStringList out;
    for (const ChatMarkdownBlock &block : blocks)
        out.append(describeBlock(block));
    return out;
}
