#include "description/DescriptionSanitizer.h"

#include "description/JobDescriptionTextFormatter.h"

#include <QByteArray>
#include <QUrl>

#include <gumbo.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace DescriptionSanitizer {

namespace {

// Formatting the view shows; anything else is unwrapped or dropped.
bool isKeptElement(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P: case GUMBO_TAG_BR: case GUMBO_TAG_UL: case GUMBO_TAG_OL: case GUMBO_TAG_LI:
    case GUMBO_TAG_A: case GUMBO_TAG_STRONG: case GUMBO_TAG_B: case GUMBO_TAG_EM: case GUMBO_TAG_I:
    case GUMBO_TAG_U: case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4:
    case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_DIV:
    case GUMBO_TAG_SPAN: case GUMBO_TAG_PRE: case GUMBO_TAG_CODE: case GUMBO_TAG_HR:
    case GUMBO_TAG_TABLE: case GUMBO_TAG_THEAD: case GUMBO_TAG_TBODY: case GUMBO_TAG_TR:
    case GUMBO_TAG_TD: case GUMBO_TAG_TH: case GUMBO_TAG_SUB: case GUMBO_TAG_SUP: case GUMBO_TAG_S:
    case GUMBO_TAG_SMALL:
        return true;
    default:
        return false;
    }
}

// Elements removed together with everything inside them: active content, resources,
// form controls, document metadata and foreign (SVG, MathML) content.
bool isDroppedWithContent(const GumboElement &element)
{
    if (element.tag_namespace != GUMBO_NAMESPACE_HTML)
        return true;
    switch (element.tag) {
    case GUMBO_TAG_SCRIPT: case GUMBO_TAG_STYLE: case GUMBO_TAG_IFRAME: case GUMBO_TAG_FRAME:
    case GUMBO_TAG_FRAMESET: case GUMBO_TAG_NOFRAMES: case GUMBO_TAG_OBJECT: case GUMBO_TAG_EMBED:
    case GUMBO_TAG_APPLET: case GUMBO_TAG_PARAM: case GUMBO_TAG_META: case GUMBO_TAG_LINK:
    case GUMBO_TAG_BASE: case GUMBO_TAG_TITLE: case GUMBO_TAG_HEAD: case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE: case GUMBO_TAG_IMG: case GUMBO_TAG_IMAGE: case GUMBO_TAG_SVG: case GUMBO_TAG_MATH:
    case GUMBO_TAG_SOURCE: case GUMBO_TAG_VIDEO: case GUMBO_TAG_AUDIO: case GUMBO_TAG_TRACK:
    case GUMBO_TAG_CANVAS: case GUMBO_TAG_MAP: case GUMBO_TAG_AREA: case GUMBO_TAG_INPUT:
    case GUMBO_TAG_BUTTON: case GUMBO_TAG_SELECT: case GUMBO_TAG_OPTION: case GUMBO_TAG_OPTGROUP:
    case GUMBO_TAG_TEXTAREA: case GUMBO_TAG_DATALIST: case GUMBO_TAG_KEYGEN: case GUMBO_TAG_OUTPUT:
    case GUMBO_TAG_PROGRESS: case GUMBO_TAG_METER: case GUMBO_TAG_MENUITEM:
        return true;
    default:
        return false;
    }
}

// Only absolute http and https addresses with a host survive; they still go through the
// link gate when clicked.
std::optional<QString> safeHref(const GumboElement &element)
{
    const GumboAttribute *href = gumbo_get_attribute(&element.attributes, "href");
    if (!href)
        return std::nullopt;
    const QUrl url(QString::fromUtf8(href->value).trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()
        || !url.userInfo().isEmpty())
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

// Elements the view indents their content by: every level takes a step off the pane's width.
bool isIndenting(GumboTag tag)
{
    return tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL || tag == GUMBO_TAG_BLOCKQUOTE;
}

bool isTablePart(GumboTag tag)
{
    return tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_TR || tag == GUMBO_TAG_TD
        || tag == GUMBO_TAG_TH;
}

bool isElement(const GumboNode *node, std::initializer_list<GumboTag> tags)
{
    return node->type == GUMBO_NODE_ELEMENT && std::find(tags.begin(), tags.end(), node->v.element.tag) != tags.end();
}

qsizetype cellCount(const GumboElement &row)
{
    qsizetype cells = 0;
    for (unsigned i = 0; i < row.children.length; ++i)
        cells += isElement(static_cast<const GumboNode *>(row.children.data[i]), {GUMBO_TAG_TD, GUMBO_TAG_TH}) ? 1 : 0;
    return cells;
}

struct TableShape
{
    qsizetype rows = 0;
    qsizetype widestRow = 0;
};

// The rows of a table and the cells of its widest one. The rich-text view pads every row
// to the widest, so a ragged table costs rows times widest row to lay out, however few
// cells were written.
TableShape tableShape(const GumboElement &table)
{
    TableShape shape;
    const auto countRow = [&shape](const GumboNode *node) {
        if (!isElement(node, {GUMBO_TAG_TR}))
            return;
        ++shape.rows;
        shape.widestRow = std::max(shape.widestRow, cellCount(node->v.element));
    };
    for (unsigned i = 0; i < table.children.length; ++i) {
        const auto *child = static_cast<const GumboNode *>(table.children.data[i]);
        countRow(child);
        if (!isElement(child, {GUMBO_TAG_THEAD, GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT}))
            continue;
        for (unsigned j = 0; j < child->v.element.children.length; ++j)
            countRow(static_cast<const GumboNode *>(child->v.element.children.data[j]));
    }
    return shape;
}

// Our own fixed attributes only: an http or https address on a link, and wrapping on
// preformatted text, which the view would otherwise lay out as one line per source line,
// running off the pane's edge.
QString openingTag(const QString &name, const std::optional<QString> &href)
{
    if (href)
        return u"<a href=\""_qs + href->toHtmlEscaped() + u"\">"_qs;
    if (name == u"pre")
        return u"<pre style=\"white-space: pre-wrap\">"_qs;
    return u'<' + name + u'>';
}

// Writes the kept tree. Iterative, so a deeply nested document cannot exhaust the stack.
class Writer
{
public:
    QString result;

    void write(const GumboVector &top)
    {
        m_frames.push_back({&top, 0, {}});
        while (!m_frames.empty()) {
            Frame &frame = m_frames.back();
            if (frame.next == frame.nodes->length) {
                result += frame.closing;
                m_depth -= frame.kept ? 1 : 0;
                m_tableDepth -= frame.keptTable ? 1 : 0;
                m_flatTables -= frame.flatTable ? 1 : 0;
                m_indents -= frame.keptIndent ? 1 : 0;
                m_flatLists -= frame.flatList ? 1 : 0;
                m_frames.pop_back();
                continue;
            }
            node(*static_cast<const GumboNode *>(frame.nodes->data[frame.next++]));
        }
    }

private:
    struct Frame
    {
        const GumboVector *nodes;
        unsigned next;
        QString closing; // written once every child is
        bool kept = false; // an element written with its tags
        bool keptTable = false;
        bool flatTable = false;  // a table written as lines of text
        bool keptIndent = false; // a list or quote written with its tags
        bool flatList = false;   // a list written as lines of text
    };

    void node(const GumboNode &node)
    {
        switch (node.type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            result += QString::fromUtf8(node.v.text.text).toHtmlEscaped();
            break;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            element(node.v.element);
            break;
        default: // comments and the document node
            break;
        }
    }

    void unwrap(const GumboElement &element, QString closing = {}, bool flatTable = false)
    {
        m_flatTables += flatTable ? 1 : 0;
        m_frames.push_back({&element.children, 0, std::move(closing), false, false, flatTable});
    }

    // An item of a list written as text starts a line; items nested in items share it.
    void flatItem(const GumboElement &element)
    {
        if (!result.endsWith(u"<br>"_qs))
            result += u"<br>"_qs;
        unwrap(element);
    }

    // A list past the indents the view is given: its items become lines of text at the
    // level reached, and so does every list inside it; a quote there is not indented again.
    void flattenIndent(const GumboElement &element)
    {
        if (element.tag == GUMBO_TAG_BLOCKQUOTE)
            return unwrap(element);
        ++m_flatLists;
        Frame frame{&element.children, 0, {}};
        frame.flatList = true;
        m_frames.push_back(std::move(frame));
    }

    void element(const GumboElement &element)
    {
        if (isDroppedWithContent(element))
            return;
        if (!isKeptElement(element.tag))
            return unwrap(element);
        const bool tooDeep = m_depth >= maxElementDepth;
        if (element.tag == GUMBO_TAG_TABLE && !keepsTable(element))
            return unwrap(element, u"<br>"_qs, true); // its cells as lines of text
        if (isTablePart(element.tag) && (tooDeep || m_flatTables > 0)) {
            const bool cell = element.tag == GUMBO_TAG_TD || element.tag == GUMBO_TAG_TH;
            return unwrap(element, cell ? u" "_qs : element.tag == GUMBO_TAG_TR ? u"<br>"_qs : QString());
        }
        const QString name = QString::fromUtf8(gumbo_normalized_tagname(element.tag));
        if (element.tag == GUMBO_TAG_BR || element.tag == GUMBO_TAG_HR) {
            result += u'<' + name + u'>';
            return;
        }
        if (isIndenting(element.tag) && (m_indents >= maxIndentDepth || m_flatLists > 0))
            return flattenIndent(element);
        if (element.tag == GUMBO_TAG_LI && m_flatLists > 0)
            return flatItem(element);
        if (tooDeep)
            return unwrap(element);
        const auto href = element.tag == GUMBO_TAG_A ? safeHref(element) : std::nullopt;
        if (element.tag == GUMBO_TAG_A && !href)
            return unwrap(element);
        result += openingTag(name, href);
        const bool table = element.tag == GUMBO_TAG_TABLE;
        ++m_depth;
        m_tableDepth += table ? 1 : 0;
        Frame frame{&element.children, 0, u"</"_qs + name + u'>', true, table};
        frame.keptIndent = isIndenting(element.tag);
        m_indents += frame.keptIndent ? 1 : 0;
        m_frames.push_back(std::move(frame));
    }

    // A table is kept whole or not at all: body, row and cell need three levels below it,
    // and its cells, every row counted as wide as the widest, come out of what the
    // description's tables may still hold.
    bool keepsTable(const GumboElement &table)
    {
        if (m_depth + 4 > maxElementDepth || m_tableDepth >= maxTableDepth || m_flatTables > 0)
            return false;
        const TableShape shape = tableShape(table);
        const qsizetype cells = shape.rows * shape.widestRow;
        if (shape.widestRow > maxTableColumns || cells > m_tableCellsLeft)
            return false;
        m_tableCellsLeft -= cells;
        return true;
    }

    std::vector<Frame> m_frames;
    qsizetype m_tableCellsLeft = maxTableCells;
    int m_depth = 0;      // elements written with their tags, open now
    int m_tableDepth = 0; // of those, tables
    int m_flatTables = 0; // tables being written as text, open now
    int m_indents = 0;    // lists and quotes written with their tags, open now
    int m_flatLists = 0;  // lists being written as lines of text, open now
};

struct OutputDeleter
{
    void operator()(GumboOutput *output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

QString sanitizeMarkup(const QString &html)
{
    const QByteArray utf8 = html.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    options.max_errors = 0; // nobody reads them; hostile markup makes one per tag
    const std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size())));
    if (!output || !output->root || output->root->type != GUMBO_NODE_ELEMENT)
        return {};
    Writer writer;
    writer.write(output->root->v.element.children);
    return writer.result;
}

} // namespace

Cut cutAtBoundary(const QString &html, qsizetype limit)
{
    if (html.size() <= limit)
        return {html, {}};
    // Where a tag begins, unless that throws away much of the allowance; else at white
    // space; else anywhere that does not split a surrogate pair.
    qsizetype at = html.lastIndexOf(u'<', limit);
    if (at < limit / 2) {
        at = limit;
        while (at > limit / 2 && !html.at(at).isSpace())
            --at;
        if (at == limit / 2)
            at = html.at(limit - 1).isHighSurrogate() ? limit - 1 : limit;
    }
    return {html.left(at), html.mid(at)};
}

QString plainParagraphs(const QString &text)
{
    QString out;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            out += u"<p>"_qs + trimmed.toString().toHtmlEscaped() + u"</p>"_qs;
    }
    return out;
}

QString sanitize(const QString &html)
{
    const Cut cut = cutAtBoundary(html);
    QString out = sanitizeMarkup(cut.markup);
    if (!cut.rest.isEmpty())
        out += plainParagraphs(JobDescriptionTextFormatter::htmlToPlainText(cut.rest, true));
    return out;
}

} // namespace DescriptionSanitizer
