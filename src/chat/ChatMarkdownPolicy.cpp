/*
 * Decides which link addresses a reply may use and separates a trailing notice from its body.
 * isAllowedLink() strips control characters, decodes percent escapes once and then tests the
 * result against a short list of forms, refusing whatever matches none. splitSafetyFooter() looks
 * at the last non-blank line alone and leaves the text untouched when that line has no known
 * opening.
 */
#include "chat/ChatMarkdown.h"

#include <QStringDecoder>
#include <QStringList>

namespace {

QString stripControlCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Covers the C0 controls, DEL and the C1 controls, so a tab or line break inside a scheme
        // cannot hide it from the tests.
        if (u <= 0x1f || (u >= 0x7f && u <= 0x9f))
            continue;
        out += c;
    }
    return out;
}

int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// Percent escapes decoded as UTF-8; nothing when an escape is malformed or the bytes are
// not UTF-8.
std::optional<QString> percentDecoded(const QString &text)
{
    QByteArray bytes;
    const QByteArray utf8 = text.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8.at(i) != '%') {
            bytes += utf8.at(i);
            continue;
        }
        // An escape needs two more bytes, so text ending in "%4" is malformed.
        if (i + 2 >= utf8.size())
            return std::nullopt;
        const int high = hexValue(QChar::fromLatin1(utf8.at(i + 1)));
        const int low = hexValue(QChar::fromLatin1(utf8.at(i + 2)));
        if (high < 0 || low < 0)
            return std::nullopt;
        // "%2F" gives 2 * 16 + 15 = 47, a slash. Bytes are collected first because one character
        // may span several escapes.
        bytes += char(high * 16 + low);
        i += 2;
    }
    // Stateless makes a sequence cut off at the end count as an error instead of waiting for more
    // input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

QString rightTrim(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

bool matchesSafetyPrefix(const QString &line)
{
    // One underscore and one bracket may precede the opening, so "_(No job" matches as well as "no
    // job".
    QStringView rest(line);
    if (rest.startsWith(u'_'))
        rest = rest.mid(1);
    if (rest.startsWith(u'('))
        rest = rest.mid(1);
    const QString lower = rest.toString().toLower();
    for (const QStringView opening : {u"pellora safety:", u"matches your", u"no job", u"some citations were"})
        if (lower.startsWith(opening))
            return true;
    return false;
}

QString cleanFooterText(const QString &text)
{
    // Underscores go first because they enclose the brackets: "_(No job found)_" becomes "No job
    // found".
    QString clean = text.trimmed();
    while (clean.startsWith(u'_'))
        clean.remove(0, 1);
    while (clean.endsWith(u'_'))
        clean.chop(1);
    if (clean.startsWith(u'('))
        clean.remove(0, 1);
    if (clean.endsWith(u')'))
        clean.chop(1);
    return clean.trimmed();
}

} // namespace

namespace ChatMarkdown {

bool isAllowedLink(const QString &link)
{
    const QString s = stripControlCharacters(link).trimmed();
    if (s.isEmpty() || s.startsWith(u"//"))
        return false;
    // Text that cannot be decoded is tested as it stands. The "//" test is repeated because
    // "%2F%2Fhost" shows its slashes only now.
    const QString d = percentDecoded(s).value_or(s);
    if (d.startsWith(u"//"))
        return false;
    if (d.startsWith(u'#'))
        return true;
    if (d.toLower().startsWith(u"pellora://"))
        return true;
    // A path that climbs with ".." would leave the two allowed prefixes, so it is refused.
    if (d.startsWith(u"/jobs/") || d.startsWith(u"/companies/"))
        return !d.contains(u"/../") && !d.endsWith(u"/..");
    const qsizetype colon = d.indexOf(u':');
    if (colon < 0)
        return false;
    // Lowercased so that "HTTPS:" counts as https. Plain http is not in the list.
    const QString scheme = d.left(colon).toLower();
    return scheme == u"https" || scheme == u"mailto";
}

FooterSplit splitSafetyFooter(const QString &text)
{
    if (text.isEmpty())
        return {text, std::nullopt};
    const QString t = rightTrim(text);
    const qsizetype lastBreak = t.lastIndexOf(u'\n');
    const QString head = lastBreak >= 0 ? t.left(lastBreak) : QString();
    // Without a line break the whole text is the candidate, and on a match the body is empty.
    const QString candidate = (lastBreak >= 0 ? t.mid(lastBreak + 1) : t).trimmed();
    if (matchesSafetyPrefix(candidate))
        return {head, cleanFooterText(candidate)};
    return {text, std::nullopt};
}

} // namespace ChatMarkdown
