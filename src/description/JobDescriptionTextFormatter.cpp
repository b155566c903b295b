#include "description/JobDescriptionTextFormatter.h"

#include "description/DescriptionText.h"

#include <QRegularExpression>
#include <QStringList>

namespace JobDescriptionTextFormatter {

namespace {

constexpr auto patternOptions = QRegularExpression::UseUnicodePropertiesOption;
constexpr auto caseless = QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;

QString stripScriptStyle(QString text)
{
    static const QRegularExpression script(u"<script\\b[^>]*>[\\s\\S]*?</script>"_qs, caseless);
    static const QRegularExpression style(u"<style\\b[^>]*>[\\s\\S]*?</style>"_qs, caseless);
    text.remove(script);
    text.remove(style);
    return text;
}

// `base` 10 or 16; the reference is kept when it names no Unicode scalar.
QString replaceNumericReferences(QString text, const QRegularExpression &pattern, int base)
{
    QList<QRegularExpressionMatch> matches;
    for (auto it = pattern.globalMatch(text); it.hasNext();)
        matches.append(it.next());
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        bool ok = false;
        const uint value = m->captured(1).toUInt(&ok, base);
        if (!ok || value >= 0x110000 || (value >= 0xD800 && value <= 0xDFFF))
            continue;
        const char32_t scalar = value;
        text.replace(m->capturedStart(), m->capturedLength(), QString::fromUcs4(&scalar, 1));
    }
    return text;
}

QString decodeEntitiesOnce(QString text)
{
    if (!text.contains(u'&'))
        return text;
    static const QRegularExpression decimal(u"&#(\\d+);"_qs, patternOptions);
    static const QRegularExpression hex(u"&#[xX]([0-9a-fA-F]+);"_qs, patternOptions);
    text = replaceNumericReferences(text, decimal, 10);
    text = replaceNumericReferences(text, hex, 16);
    static const std::pair<const char16_t *, const char16_t *> named[] = {
        {u"&nbsp;", u" "},       {u"&lt;", u"<"},        {u"&gt;", u">"},         {u"&quot;", u"\""},
        {u"&apos;", u"'"},       {u"&rsquo;", u"\u2019"}, {u"&lsquo;", u"\u2018"}, {u"&ldquo;", u"\u201C"},
        {u"&rdquo;", u"\u201D"}, {u"&mdash;", u"\u2014"}, {u"&ndash;", u"\u2013"}, {u"&bull;", u"\u2022"},
        {u"&hellip;", u"\u2026"}, {u"&middot;", u"\u00B7"}, {u"&trade;", u"\u2122"}, {u"&reg;", u"\u00AE"},
        {u"&copy;", u"\u00A9"},  {u"&deg;", u"\u00B0"},  {u"&eacute;", u"\u00E9"}, {u"&amp;", u"&"},
    };
    for (const auto &[entity, character] : named)
        text.replace(QString::fromUtf16(entity), QString::fromUtf16(character));
    return text;
}

QString collapseWhitespace(QString text)
{
    static const QRegularExpression spaceRuns(u"[ \\t]+"_qs, patternOptions);
    static const QRegularExpression blankRuns(u"\\n{3,}"_qs, patternOptions);
    text.replace(spaceRuns, u" "_qs);
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        line = DescriptionText::trimHorizontal(line);
    text = lines.join(u'\n');
    text.replace(blankRuns, u"\n\n"_qs);
    return DescriptionText::trimWhitespace(text);
}

QString removeTags(QString text)
{
    static const QRegularExpression listItem(u"<li\\b[^>]*>"_qs, caseless);
    static const QRegularExpression blockEnd(
        u"</(p|div|h[1-6]|tr|ul|ol|section|article|header|footer|blockquote)\\s*>"_qs, caseless);
    static const QRegularExpression lineBreak(u"<br\\s*/?>"_qs, caseless);
    // Neighbouring cells of a table row are words apart: "Remote" and "We sponsor visas"
    // would otherwise run together, for the reader, the copied posting and the evidence search.
    static const QRegularExpression cellEnd(u"</t[dh]\\s*>"_qs, caseless);
    // A tag opens with a name, "/" or "!": a lone comparison sign ("< 100k") decoded from
    // the text is no tag and keeps the words up to the next ">".
    static const QRegularExpression anyTag(u"<[A-Za-z/!?][^>]*>"_qs, patternOptions);
    text.replace(listItem, u"\n- "_qs);
    text.replace(blockEnd, u"\n"_qs);
    text.replace(lineBreak, u"\n"_qs);
    text.replace(cellEnd, u" "_qs);
    text.remove(anyTag);
    return text;
}

} // namespace

bool looksLikeHTML(const QString &text)
{
    static const QRegularExpression tag(QString::fromUtf16(htmlTagPattern), caseless);
    return text.contains(tag);
}

QString htmlToPlainText(const QString &text, std::optional<bool> isHTML)
{
    if (text.isEmpty())
        return {};
    // Entities are decoded before tags are looked for: a description sent HTML-escaped
    // (&lt;p&gt;...) is markup once decoded, and its escaped scripts go too.
    const QString decoded = stripScriptStyle(decodeEntities(stripScriptStyle(text)));
    if (!isHTML.value_or(false) && !looksLikeHTML(decoded))
        return collapseWhitespace(decoded);
    // An entity split by a tag ("&nbs<b></b>p;") is whole once the tags are gone; the pane
    // reads it so, and so does this text.
    return collapseWhitespace(decodeEntities(removeTags(decoded)));
}

QString decodeEntities(const QString &text)
{
    if (!text.contains(u'&'))
        return text;
    QString current = text;
    for (int pass = 0; pass < 3; ++pass) {
        QString next = decodeEntitiesOnce(current);
        if (next == current)
            break;
        current = std::move(next);
    }
    return current;
}

} // namespace JobDescriptionTextFormatter
