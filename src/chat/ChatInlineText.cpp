#include "chat/ChatInlineText.h"

namespace {

// Code points an HTML parser does not keep as written: controls other than tab, line feed
// and form feed, and the noncharacters. They show as the replacement character, as the
// description's sanitiser would leave them.
bool isReplacedInHtml(char32_t code)
{
    return (code < 0x20 && code != u'\t' && code != u'\n' && code != u'\f' && code != u'\r')
        || (code >= 0x7f && code <= 0x9f) || (code >= 0xfdd0 && code <= 0xfdef) || (code & 0xfffe) == 0xfffe;
}

// Characters a rich-text view or an HTML parser would not show as written become the
// replacement character (lone surrogates too); a lone carriage return, no line break in a
// reply, becomes a blank.
// `previousBlank` carries over from run to run: a blank after a blank, or at the start of
// a line, is written as a no-break space so that it is not collapsed.
QString inlineHtmlEscaped(QStringView text, bool &previousBlank)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (isReplacedInHtml(QChar::surrogateToUcs4(c, text.at(i + 1)))) {
                out += QChar(QChar::ReplacementCharacter);
            } else {
                out += c;
                out += text.at(i + 1);
            }
            ++i;
            previousBlank = false;
            continue;
        }
        if (c.isSurrogate() || isReplacedInHtml(c.unicode()))
            c = QChar::ReplacementCharacter;
        else if (c == u'\r')
            c = u' ';
        switch (c.unicode()) {
        case '&': out += u"&amp;"; break;
        case '<': out += u"&lt;"; break;
        case '>': out += u"&gt;"; break;
        case '"': out += u"&quot;"; break;
        case '\n': out += u"<br>"; break;
        case ' ': out += previousBlank ? QChar(QChar::Nbsp) : QChar(u' '); break;
        default: out += c; break;
        }
        previousBlank = c == u' ' || c == u'\n';
    }
    return out;
}

} // namespace

ChatInlineText ChatInlineText::plain(const QString &text)
{
    ChatInlineText result;
    if (!text.isEmpty())
        result.spans.append(ChatInlineSpan{text, false, false, false, std::nullopt});
    return result;
}

QString ChatInlineText::text() const
{
    QString out;
    for (const ChatInlineSpan &span : spans)
        out += span.text;
    return out;
}

QString ChatInlineText::toHtml(const LinkFilter &linkFilter) const
{
    QString out;
    bool previousBlank = true;
    qsizetype i = 0;
    while (i < spans.size()) {
        // Runs that share one destination form one link.
        qsizetype end = i + 1;
        while (end < spans.size() && spans.at(end).link == spans.at(i).link)
            ++end;
        std::optional<QString> href;
        if (spans.at(i).link) {
            QString visible;
            for (qsizetype k = i; k < end; ++k)
                visible += spans.at(k).text;
            href = linkFilter ? linkFilter(*spans.at(i).link, visible) : std::nullopt;
        }
        if (href)
            out += u"<a href=\""_qs + href->toHtmlEscaped() + u"\">"_qs;
        for (qsizetype k = i; k < end; ++k) {
            const ChatInlineSpan &span = spans.at(k);
            if (span.text.isEmpty())
                continue;
            if (span.strong)
                out += u"<strong>"_qs;
            if (span.emphasis)
                out += u"<em>"_qs;
            if (span.code)
                out += u"<code>"_qs;
            out += inlineHtmlEscaped(span.text, previousBlank);
            if (span.code)
                out += u"</code>"_qs;
            if (span.emphasis)
                out += u"</em>"_qs;
            if (span.strong)
                out += u"</strong>"_qs;
        }
        if (href)
            out += u"</a>"_qs;
        i = end;
    }
    return out;
}
