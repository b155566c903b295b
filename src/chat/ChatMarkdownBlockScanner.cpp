/*
 * Sorts reply lines into blocks with one cursor, m_index, which moves forward and never back. On
 * each turn run() shows the trimmed line to the classifiers in ChatMarkdownBlocks; a line that
 * none of them claims waits in m_paragraphBuffer until a blank line, another block or the end of
 * the input flushes it as one paragraph. The scan helpers return false and leave the cursor alone
 * when the line is not theirs; otherwise they consume their whole block before returning true.
 */
#include "chat/ChatMarkdownBlockScanner.h"

#include "chat/ChatMarkdown.h"
#include "chat/ChatMarkdownBlocks.h"

ChatMarkdownBlockScanner::ChatMarkdownBlockScanner(QStringList lines)
    : m_lines(std::move(lines))
{
}

QList<ChatMarkdownBlock> ChatMarkdownBlockScanner::run()
{
    while (m_index < m_lines.size()) {
        const QString &line = m_lines.at(m_index);
        const QString trimmed = ChatMarkdownBlocks::trimmedLine(line);
        if (scanFence(trimmed))
            continue;
        if (trimmed.isEmpty()) {
            flushParagraph();
            ++m_index;
            // Only a blank line with a line after it is finished: the last one may still grow.
            if (m_index < m_lines.size()) {
                // The paragraph is already flushed, so both marks describe the same point. For
                // "a", "", "b" they become 2 lines and 1 block.
                m_settledLines = m_index;
                m_settledBlocks = m_blocks.size();
            }
        } else if (ChatMarkdownBlocks::isThematicBreak(trimmed)) {
            // Tested before the lists, because "* * *" also begins with a bullet marker and would
            // become an item.
            flushParagraph();
            m_blocks.append(ChatMarkdownBlock::rule());
            ++m_index;
        } else if (const auto heading = ChatMarkdownBlocks::parseHeading(trimmed)) {
            flushParagraph();
            m_blocks.append(ChatMarkdownBlock::heading(heading->level, ChatMarkdown::inlineAttributed(heading->text)));
            ++m_index;
        } else if (!scanBlockquote(trimmed) && !scanList(trimmed, false) && !scanList(trimmed, true)) {
            // The untrimmed line is kept, so the inline parser still sees its outer blanks.
            m_paragraphBuffer.append(line);
            ++m_index;
        }
    }
    flushParagraph();
    // The settled marks are plain counts, so they stay readable after the list is moved out.
    return std::move(m_blocks);
}

bool ChatMarkdownBlockScanner::scanFence(const QString &trimmed)
{
    const std::optional<QString> open = ChatMarkdownBlocks::fenceMarker(trimmed);
    if (!open)
        return false;
    flushParagraph();
    ++m_index;
    QStringList code;
    while (m_index < m_lines.size()) {
        // The cursor moves before the test, so the closing fence is consumed but not stored.
        // Without one, the code runs to the last line. Blank lines met here leave the settled
        // marks alone.
        const QString &line = m_lines.at(m_index++);
        if (ChatMarkdownBlocks::isClosingFence(ChatMarkdownBlocks::trimmedLine(line), *open))
            break;
        code.append(line);
    }
    m_blocks.append(ChatMarkdownBlock::codeBlock(code.join(u'\n')));
    return true;
}

bool ChatMarkdownBlockScanner::scanBlockquote(const QString &trimmed)
{
    if (!ChatMarkdownBlocks::isBlockquote(trimmed))
        return false;
    flushParagraph();
    QStringList quoted;
    while (m_index < m_lines.size()) {
        const QString next = ChatMarkdownBlocks::trimmedLine(m_lines.at(m_index));
        if (!ChatMarkdownBlocks::isBlockquote(next))
            break;
        quoted.append(ChatMarkdownBlocks::stripBlockquoteMarker(next));
        ++m_index;
    }
    m_blocks.append(ChatMarkdownBlock::blockquote(ChatMarkdown::inlineAttributed(quoted.join(u'\n'))));
    return true;
}

bool ChatMarkdownBlockScanner::scanList(const QString &trimmed, bool ordered)
{
    // Choosing the parser once fixes the kind of list: "- a" followed by "1. b" gives two blocks.
    const auto item = [ordered](const QString &line) {
        return ordered ? ChatMarkdownBlocks::orderedItemContent(line) : ChatMarkdownBlocks::bulletItemContent(line);
    };
    if (!item(trimmed))
        return false;
    flushParagraph();
    QList<ChatInlineText> items;
    while (m_index < m_lines.size()) {
        const std::optional<QString> content = item(ChatMarkdownBlocks::trimmedLine(m_lines.at(m_index)));
        if (!content)
            break;
        items.append(ChatMarkdown::inlineAttributed(*content));
        ++m_index;
    }
    m_blocks.append(ordered ? ChatMarkdownBlock::orderedList(std::move(items))
                            : ChatMarkdownBlock::bulletList(std::move(items)));
    return true;
}

void ChatMarkdownBlockScanner::flushParagraph()
{
    if (m_paragraphBuffer.isEmpty())
        return;
    const QString joined = m_paragraphBuffer.join(u'\n');
    m_paragraphBuffer.clear();
    if (!joined.trimmed().isEmpty())
        m_blocks.append(ChatMarkdownBlock::paragraph(ChatMarkdown::inlineAttributed(joined)));
}
