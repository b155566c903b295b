#include "description/DescriptionSanitizer.h"

#include "description/JobDescriptionFormatter.h"
#include "description/JobDescriptionTextFormatter.h"

#include <QByteArray>
#include <QSet>
#include <QUrl>

#include <gumbo.h>

#include <algorithm>
#include <memory>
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

    void element(const GumboElement &element)
    {
        if (isDroppedWithContent(element))
            return;
        if (!isKeptElement(element.tag)) {
            m_frames.push_back({&element.children, 0, {}});
            return;
        }
        const QString name = QString::fromUtf8(gumbo_normalized_tagname(element.tag));
        if (element.tag == GUMBO_TAG_BR || element.tag == GUMBO_TAG_HR) {
            result += u'<' + name + u'>';
            return;
        }
        if (element.tag == GUMBO_TAG_A) {
            const auto href = safeHref(element);
            if (!href) {
                m_frames.push_back({&element.children, 0, {}});
                return;
            }
            result += u"<a href=\""_qs + href->toHtmlEscaped() + u"\">"_qs;
        } else {
            result += u'<' + name + u'>';
        }
        m_frames.push_back({&element.children, 0, u"</"_qs + name + u'>'});
    }

    std::vector<Frame> m_frames;
};

// The deepest nesting of elements the text asks for, roughly: void and self-closing
// elements and those that close their predecessor (p, li, table cells) do not nest.
int requestedNesting(const QString &html)
{
    static const QSet<QString> flat{u"br"_qs, u"hr"_qs, u"img"_qs, u"input"_qs, u"meta"_qs, u"link"_qs, u"wbr"_qs,
                                    u"area"_qs, u"base"_qs, u"col"_qs, u"embed"_qs, u"source"_qs, u"track"_qs,
                                    u"p"_qs, u"li"_qs, u"dt"_qs, u"dd"_qs, u"tr"_qs, u"td"_qs, u"th"_qs, u"option"_qs};
    int depth = 0;
    int deepest = 0;
    for (qsizetype i = html.indexOf(u'<'); i >= 0 && i + 1 < html.size(); i = html.indexOf(u'<', i + 1)) {
        if (html.at(i + 1) == u'/') {
            depth = std::max(0, depth - 1);
            continue;
        }
        qsizetype end = i + 1;
        while (end < html.size() && html.at(end).isLetterOrNumber())
            ++end;
        if (end == i + 1 || !html.at(i + 1).isLetter() || flat.contains(html.mid(i + 1, end - i - 1).toLower()))
            continue;
        deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

// The HTML parser slows down with the square of the nesting depth; no description needs
// more than this.
constexpr int maxNesting = 256;

struct OutputDeleter
{
    void operator()(GumboOutput *output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

} // namespace

QString sanitize(const QString &html)
{
    if (requestedNesting(html) > maxNesting) {
        // Kept as text, without its markup.
        const QString text = JobDescriptionTextFormatter::htmlToPlainText(html, true);
        return sanitize(JobDescriptionFormatter::convertPlainTextToHTML(text));
    }
    const QByteArray utf8 = html.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.fragment_context = GUMBO_TAG_DIV;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    const std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size())));
    if (!output || !output->root || output->root->type != GUMBO_NODE_ELEMENT)
        return {};
    Writer writer;
    writer.write(output->root->v.element.children);
    return writer.result;
}

} // namespace DescriptionSanitizer
