/*
 * Turns a string of inline Markdown into a flat list of styled spans. One pass over the text
 * builds a list of nodes; plain characters gather in a buffer that is flushed before another kind
 * of node is added, so source order holds. Runs of "*" and "_" enter the list as provisional nodes
 * and, if they could open or close, a side vector too. A second step pairs them and moves the
 * nodes between a pair into a wrapper. The tree is then walked depth first into spans.
 */
#include "chat/ChatInlineMarkdown.h"

#include <QSet>

#include <algorithm>
#include <list>
#include <vector>

namespace {

// The reader's tree: text, code and delimiter runs at first; emphasis, strong emphasis and
// links hold children.
struct InlineNode
{
    enum class Kind { Text, Code, Delimiter, Emphasis, Strong, Link };
    Kind kind = Kind::Text;
    QString text;
    QString destination;
    std::list<InlineNode> children;
};

using InlineNodes = std::list<InlineNode>;

// A run that may open or close emphasis. The list iterator stays valid while other nodes are
// inserted or moved, which pairing relies on. count falls as characters are used up; originalCount
// keeps the length first read for the rule of three.
struct DelimiterRun
{
    InlineNodes::iterator node;
    QChar character;
    int count = 0;
    int originalCount = 0;
    bool canOpen = false;
    bool canClose = false;
};

bool isAsciiPunctuation(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '!' && u <= '/') || (u >= ':' && u <= '@') || (u >= '[' && u <= '`') || (u >= '{' && u <= '~');
}

bool isUnicodeWhitespace(QChar c)
{
    return c.isSpace();
}

bool isUnicodePunctuation(QChar c)
{
    return isAsciiPunctuation(c) || c.isPunct() || c.isSymbol();
}

// Serves one read() only, as that call moves the node list out. It holds a view, so the caller's
// string must outlive the call.
class InlineReader
{
public:
    InlineReader(QStringView text, bool linksAllowed)
        : m_text(text)
        , m_linksAllowed(linksAllowed)
    {
    }

    InlineNodes read()
    {
        // Each pass must move m_pos forward. readLink() and readAutolink() change nothing when
        // they return false, so their "[" or "<" falls through to the last branch and becomes
        // plain text.
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c == u'\\' && m_pos + 1 < m_text.size() && isAsciiPunctuation(m_text.at(m_pos + 1))) {
                // The escaped character goes straight to the text buffer, so "\*" yields "*" and
                // never starts a delimiter run. A backslash before anything else, or at the end of
                // the text, stays as written.
                m_pending += m_text.at(m_pos + 1);
                m_pos += 2;
            } else if (c == u'`') {
                readBackticks();
            } else if (c == u'*' || c == u'_') {
                readDelimiters(c);
            } else if (c == u'[' && m_linksAllowed && readLink()) {
            } else if (c == u'<' && m_linksAllowed && readAutolink()) {
            } else {
                m_pending += c;
                ++m_pos;
            }
        }
        flushText();
        processEmphasis();
        return std::move(m_nodes);
    }

private:
    void flushText()
    {
        if (m_pending.isEmpty())
            return;
        m_nodes.push_back({InlineNode::Kind::Text, m_pending, {}, {}});
        m_pending.clear();
    }

    qsizetype runLength(qsizetype at, QChar c) const
    {
        qsizetype end = at;
        while (end < m_text.size() && m_text.at(end) == c)
            ++end;
        return end - at;
    }

    // A code span closes at the next run of exactly as many backticks; without one the
    // backticks are text.
    void readBackticks()
    {
        const qsizetype open = runLength(m_pos, u'`');
        // A length that failed once is not searched for again, so a text full of unmatched
        // backticks is scanned to its end at most once per distinct run length.
        qsizetype search = m_unmatchedRuns.contains(open) ? m_text.size() : m_pos + open;
        while (search < m_text.size()) {
            const qsizetype at = m_text.indexOf(QStringView(u"`"), search);
            if (at < 0)
                break;
            const qsizetype close = runLength(at, u'`');
            if (close == open) {
                QString content = m_text.mid(m_pos + open, at - m_pos - open).toString();
                // One blank comes off each side when both are there and the content is not all
                // blanks, so a span can have a backtick at its edge: "`` ` ``" gives "`".
                if (content.size() >= 2 && content.startsWith(u' ') && content.endsWith(u' ')
                    && !content.trimmed().isEmpty())
                    content = content.mid(1, content.size() - 2);
                flushText();
                m_nodes.push_back({InlineNode::Kind::Code, content, {}, {}});
                m_pos = at + close;
                return;
            }
            search = at + close;
        }
        // Every later run was looked at: none of this length closes, from anywhere after.
        m_unmatchedRuns.insert(open);
        m_pending += m_text.mid(m_pos, open);
        m_pos += open;
    }

    void readDelimiters(QChar c)
    {
        const qsizetype length = runLength(m_pos, c);
        const QChar before = m_pos > 0 ? m_text.at(m_pos - 1) : QChar(u' ');
        const QChar after = m_pos + length < m_text.size() ? m_text.at(m_pos + length) : QChar(u' ');
        const bool leftFlanking = !isUnicodeWhitespace(after)
            && (!isUnicodePunctuation(after) || isUnicodeWhitespace(before) || isUnicodePunctuation(before));
        const bool rightFlanking = !isUnicodeWhitespace(before)
            && (!isUnicodePunctuation(before) || isUnicodeWhitespace(after) || isUnicodePunctuation(after));
        bool canOpen = leftFlanking;
        bool canClose = rightFlanking;
        // "_" is stricter than "*": between two letters it neither opens nor closes, so snake_case
        // stays whole, while "snake*case*" puts emphasis on "case".
        if (c == u'_') {
            canOpen = leftFlanking && (!rightFlanking || isUnicodePunctuation(before));
            canClose = rightFlanking && (!leftFlanking || isUnicodePunctuation(after));
        }
        flushText();
        m_nodes.push_back({InlineNode::Kind::Delimiter, m_text.mid(m_pos, length).toString(), {}, {}});
        if (canOpen || canClose)
            m_delimiters.push_back({std::prev(m_nodes.end()), c, int(length), int(length), canOpen, canClose});
        m_pos += length;
    }

    // The "]" that closes the "[" at `open`, skipping escapes and nested pairs. Link texts
    // are bounded, so that a reply of many "[" costs linear time.
    qsizetype closingBracket(qsizetype open) const
    {
        int depth = 0;
        const qsizetype end = std::min(m_text.size(), open + maxLinkTextLength);
        // The "[" at open is the first character seen and raises depth to 1. For "[a[b]c]" depth
        // runs 1, 2, 1, 0 and the last bracket is returned.
        for (qsizetype i = open; i < end; ++i) {
            const QChar c = m_text.at(i);
            if (c == u'\\')
                ++i;
            else if (c == u'[')
                ++depth;
            else if (c == u']' && --depth == 0)
                return i;
        }
        return -1;
    }

    static constexpr qsizetype maxLinkTextLength = 1000;
    static constexpr qsizetype maxDestinationLength = 2000;

    static bool isLinkSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

    // "(" destination, optional title, ")" starting at `at`; the index after ")" or -1.
    qsizetype readDestination(qsizetype at, QString &destination) const
    {
        // Cutting the view here makes running past the limit look like the end of the text, which
        // every branch below turns into -1.
        const QStringView text = m_text.first(std::min(m_text.size(), at + maxDestinationLength));
        qsizetype i = at + 1;
        while (i < text.size() && isLinkSpace(text.at(i)))
            ++i;
        if (i < text.size() && text.at(i) == u'<') {
            ++i;
            while (i < text.size() && text.at(i) != u'>') {
                const QChar c = text.at(i);
                if (c == u'<' || c == u'\n')
                    return -1;
                if (c == u'\\' && i + 1 < text.size() && isAsciiPunctuation(text.at(i + 1)))
                    ++i;
                destination += text.at(i++);
            }
            if (i >= text.size())
                return -1;
            ++i;
        } else {
            int parens = 0;
            while (i < text.size()) {
                const QChar c = text.at(i);
                if (c.unicode() <= 0x20 || c.unicode() == 0x7f)
                    break;
                if (c == u'\\' && i + 1 < text.size() && isAsciiPunctuation(text.at(i + 1))) {
                    destination += text.at(i + 1);
                    i += 2;
                    continue;
                }
                if (c == u'(')
                    ++parens;
                // Balanced parentheses belong to the address: in "(a(b)c)" the first ")" takes
                // parens from 1 to 0 and is kept, the second finds 0 and ends the destination.
                // parens is then -1, so the test below asks for more than 0.
                if (c == u')' && parens-- == 0)
                    break;
                destination += c;
                ++i;
            }
            if (parens > 0)
                return -1;
        }
        const qsizetype afterDestination = i;
        while (i < text.size() && isLinkSpace(text.at(i)))
            ++i;
        // A title counts only after at least one blank. It is checked for its closing mark and
        // then dropped, since the span has no place for it.
        if (i < text.size() && i > afterDestination
            && (text.at(i) == u'"' || text.at(i) == u'\'' || text.at(i) == u'(')) {
            const QChar close = text.at(i) == u'(' ? QChar(u')') : text.at(i);
            ++i;
            while (i < text.size() && text.at(i) != close)
                i += text.at(i) == u'\\' ? 2 : 1;
            if (i >= text.size())
                return -1;
            ++i;
            while (i < text.size() && isLinkSpace(text.at(i)))
                ++i;
        }
        if (i >= text.size() || text.at(i) != u')')
            return -1;
        return i + 1;
    }

    bool readLink()
    {
        const qsizetype close = closingBracket(m_pos);
        if (close < 0 || close + 1 >= m_text.size() || m_text.at(close + 1) != u'(')
            return false;
        QString destination;
        const qsizetype end = readDestination(close + 1, destination);
        if (end < 0)
            return false;
        flushText();
        InlineNode link{InlineNode::Kind::Link, {}, destination, {}};
        // Links do not nest: the label is read without links.
        link.children = InlineReader(m_text.mid(m_pos + 1, close - m_pos - 1), false).read();
        m_nodes.push_back(std::move(link));
        m_pos = end;
        return true;
    }

    bool readAutolink()
    {
        qsizetype i = m_pos + 1;
        const qsizetype schemeStart = i;
        // Takes at most 32 ASCII characters. A longer scheme stops the loop short of its ":" and
        // is refused by the test that follows, as is a single letter.
        while (i < m_text.size() && i - schemeStart < 32
               && (m_text.at(i).isLetterOrNumber() || m_text.at(i) == u'+' || m_text.at(i) == u'.'
                   || m_text.at(i) == u'-') && m_text.at(i).unicode() < 0x80)
            ++i;
        if (i - schemeStart < 2 || i >= m_text.size() || m_text.at(i) != u':' || !m_text.at(schemeStart).isLetter())
            return false;
        while (i < m_text.size() && m_text.at(i) != u'>') {
            const QChar c = m_text.at(i);
            if (c.unicode() <= 0x20 || c == u'<')
                return false;
            ++i;
        }
        if (i >= m_text.size())
            return false;
        const QString address = m_text.mid(m_pos + 1, i - m_pos - 1).toString();
        flushText();
        InlineNode link{InlineNode::Kind::Link, {}, address, {}};
        link.children.push_back({InlineNode::Kind::Text, address, {}, {}});
        m_nodes.push_back(std::move(link));
        m_pos = i + 1;
        return true;
    }

    // Pairs delimiter runs into emphasis from the innermost closer outwards, as CommonMark
    // does; what stays unpaired is text.
    void processEmphasis()
    {
        // After a match the same closer is looked at again, since it may have characters left.
        // Runs used up earlier stay in the vector with a count of 0 and are skipped.
        std::size_t closerIndex = 0;
        while (closerIndex < m_delimiters.size()) {
            DelimiterRun &closer = m_delimiters[closerIndex];
            if (!closer.canClose || closer.count == 0) {
                ++closerIndex;
                continue;
            }
            std::ptrdiff_t openerIndex = std::ptrdiff_t(closerIndex) - 1;
            for (; openerIndex >= 0; --openerIndex) {
                const DelimiterRun &opener = m_delimiters[std::size_t(openerIndex)];
                if (opener.character != closer.character || !opener.canOpen || opener.count == 0)
                    continue;
                // The rule of three: if either run could both open and close, lengths adding up to
                // a multiple of 3 do not pair unless both are multiples of 3. In "*foo**bar*" the
                // middle run pairs with neither neighbour (1 + 2 = 3), so the outer two pair and
                // "**" stays text inside.
                const bool oddMatch = (opener.canClose || closer.canOpen)
                    && (opener.originalCount + closer.originalCount) % 3 == 0
                    && (opener.originalCount % 3 != 0 || closer.originalCount % 3 != 0);
                if (!oddMatch)
                    break;
            }
            if (openerIndex < 0) {
                // No opener: a closer that cannot open is text for good.
                if (closer.canOpen)
                    ++closerIndex;
                else
                    m_delimiters.erase(m_delimiters.begin() + std::ptrdiff_t(closerIndex));
                continue;
            }
            DelimiterRun &opener = m_delimiters[std::size_t(openerIndex)];
            // Two from each side when both have them. "***a***" thus gives strong first, then the
            // one left on each side wraps that in emphasis.
            const int used = opener.count >= 2 && closer.count >= 2 ? 2 : 1;
            InlineNode wrapper{used == 2 ? InlineNode::Kind::Strong : InlineNode::Kind::Emphasis, {}, {}, {}};
            // The wrapper goes between the two runs, so characters left over in either stay
            // outside it. Runs caught inside take no further part and become text; flatten() drops
            // the empty ones.
            wrapper.children.splice(wrapper.children.end(), m_nodes, std::next(opener.node), closer.node);
            for (InlineNode &child : wrapper.children)
                if (child.kind == InlineNode::Kind::Delimiter)
                    child.kind = InlineNode::Kind::Text;
            m_nodes.insert(closer.node, std::move(wrapper));
            opener.count -= used;
            closer.count -= used;
            opener.node->text.chop(used);
            closer.node->text.remove(0, used);
            // The runs in between now have their nodes in the wrapper's own list, so pairing one
            // later would splice across two lists.
            m_delimiters.erase(m_delimiters.begin() + openerIndex + 1, m_delimiters.begin() + std::ptrdiff_t(closerIndex));
            closerIndex = std::size_t(openerIndex) + 1;
        }
    }

    QStringView m_text;
    bool m_linksAllowed;
    qsizetype m_pos = 0;
    QString m_pending;
    InlineNodes m_nodes;
    std::vector<DelimiterRun> m_delimiters;
    QSet<qsizetype> m_unmatchedRuns;
};

// style is passed by value, so what a wrapper adds holds for its children and not for its
// siblings.
void flatten(const InlineNodes &nodes, ChatInlineSpan style, QList<ChatInlineSpan> &out)
{
    for (const InlineNode &node : nodes) {
        switch (node.kind) {
        case InlineNode::Kind::Text:
        case InlineNode::Kind::Delimiter:
        case InlineNode::Kind::Code: {
            if (node.text.isEmpty())
                break;
            ChatInlineSpan span = style;
            span.text = node.text;
            span.code = node.kind == InlineNode::Kind::Code;
            // Neighbours of equal style are joined, which puts leftover delimiters back into the
            // surrounding text. Code spans are never joined, so two side by side remain two.
            if (!out.isEmpty() && out.last().strong == span.strong && out.last().emphasis == span.emphasis
                && out.last().code == span.code && out.last().link == span.link && !span.code)
                out.last().text += span.text;
            else
                out.append(span);
            break;
        }
        case InlineNode::Kind::Emphasis:
        case InlineNode::Kind::Strong: {
            ChatInlineSpan inner = style;
            (node.kind == InlineNode::Kind::Strong ? inner.strong : inner.emphasis) = true;
            flatten(node.children, inner, out);
            break;
        }
        case InlineNode::Kind::Link: {
            ChatInlineSpan inner = style;
            inner.link = node.destination;
            flatten(node.children, inner, out);
            break;
        }
        }
    }
}

} // namespace

namespace ChatInlineMarkdown {

ChatInlineText parse(const QString &text)
{
    ChatInlineText result;
    flatten(InlineReader(text, true).read(), ChatInlineSpan{}, result.spans);
    return result;
}

} // namespace ChatInlineMarkdown
