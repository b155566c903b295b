#pragma once

#include "chat/ChatMarkdownBlock.h"

#include <QList>
#include <QString>
#include <QStringList>

// Turns the lines of a reply into blocks, one pass, run once: fenced code, paragraphs
// separated by blank lines, rules, "#" headings, quotes, and flat lists of one-line items.
// There is no nesting, no indented code, no setext heading and no lazy continuation; every
// step that starts a block first closes the open paragraph. Every input is accepted.
class ChatMarkdownBlockScanner
{
public:
    explicit ChatMarkdownBlockScanner(QStringList lines);

    QList<ChatMarkdownBlock> run();

    // After run(): the leading lines that end with a finished blank line outside code (every
    // block before it closed), and the blocks made of them. Text appended after the last
    // line cannot change either, so a growing reply need not scan them again.
    qsizetype settledLines() const { return m_settledLines; }
    qsizetype settledBlocks() const { return m_settledBlocks; }

private:
    bool scanFence(const QString &trimmed);
    bool scanBlockquote(const QString &trimmed);
    bool scanList(const QString &trimmed, bool ordered);
    void flushParagraph();

    QStringList m_lines;
    qsizetype m_index = 0;
    QList<ChatMarkdownBlock> m_blocks;
    QStringList m_paragraphBuffer;
    qsizetype m_settledLines = 0;
    qsizetype m_settledBlocks = 0;
};
