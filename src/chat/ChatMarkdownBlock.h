#pragma once

#include "chat/ChatInlineText.h"

#include <QList>
#include <QString>

// One block of an assistant reply as the bubble draws it. Which fields matter depends on
// the kind: `text` for paragraph, heading and quote (`level` 3, 4 or 5 for a heading),
// `items` for the lists (an ordered list always counts from its first item), `code` for a
// code block (verbatim), nothing for a rule.
struct ChatMarkdownBlock
{
    enum class Kind { Paragraph, Heading, BulletList, OrderedList, Blockquote, CodeBlock, Rule };

    Kind kind = Kind::Paragraph;
    int level = 0;
    ChatInlineText text;
    QList<ChatInlineText> items;
    QString code;

    static ChatMarkdownBlock paragraph(ChatInlineText text) { return {Kind::Paragraph, 0, std::move(text), {}, {}}; }
    static ChatMarkdownBlock heading(int level, ChatInlineText text) { return {Kind::Heading, level, std::move(text), {}, {}}; }
    static ChatMarkdownBlock bulletList(QList<ChatInlineText> items) { return {Kind::BulletList, 0, {}, std::move(items), {}}; }
    static ChatMarkdownBlock orderedList(QList<ChatInlineText> items) { return {Kind::OrderedList, 0, {}, std::move(items), {}}; }
    static ChatMarkdownBlock blockquote(ChatInlineText text) { return {Kind::Blockquote, 0, std::move(text), {}, {}}; }
    static ChatMarkdownBlock codeBlock(QString code) { return {Kind::CodeBlock, 0, {}, {}, std::move(code)}; }
    static ChatMarkdownBlock rule() { return {Kind::Rule, 0, {}, {}, {}}; }

    bool operator==(const ChatMarkdownBlock &) const = default;
};
