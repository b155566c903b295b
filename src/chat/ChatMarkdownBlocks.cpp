/*
 * Classifies single lines for the block scanner without keeping any state. Most functions count a
 * leading run of one character and compare it with the line's length, so they rely on the outer
 * blanks being gone already. Those that return an optional use nullopt for "not this kind of
 * line".
 */
#include "chat/ChatMarkdownBlocks.h"

#include "chat/HorizontalSpace.h"

namespace {

qsizetype leadingRun(const QString &text, QChar c)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == c)
        ++n;
    return n;
}

} // namespace

namespace ChatMarkdownBlocks {

QString trimmedLine(QStringView line)
{
    return HorizontalSpace::trimmed(line);
}

std::optional<QString> fenceMarker(const QString &trimmed)
{
    for (const QChar fence : {QChar(u'`'), QChar(u'~')}) {
        const qsizetype run = leadingRun(trimmed, fence);
        // The whole run is returned because its length matters later: a block opened with four
        // backticks is not closed by three.
        if (run >= 3)
            return QString(run, fence);
    }
    return std::nullopt;
}

bool isClosingFence(const QString &trimmed, const QString &openFence)
{
    if (openFence.isEmpty() || trimmed.isEmpty() || trimmed.size() < openFence.size())
        return false;
    return leadingRun(trimmed, openFence.front()) == trimmed.size();
}

bool isThematicBreak(const QString &trimmed)
{
    if (trimmed.size() <= 2)
        return false;
    QString rest = trimmed;
    // With the blanks gone, "- - -" becomes "---" and one run must cover all of it; "--*" fails.
    rest.remove(u' ');
    if (rest.size() <= 2)
        return false;
    for (const QChar mark : {QChar(u'-'), QChar(u'*'), QChar(u'_')})
        if (leadingRun(rest, mark) == rest.size())
            return true;
    return false;
}

std::optional<Heading> parseHeading(const QString &trimmed)
{
    const qsizetype hashes = leadingRun(trimmed, u'#');
    // The length test comes before at(hashes), so a line of hashes alone is no heading and is not
    // read past its end.
    if (hashes < 1 || hashes > 6 || hashes >= trimmed.size() || trimmed.at(hashes) != u' ')
        return std::nullopt;
    QStringView text = QStringView(trimmed).mid(hashes);
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.mid(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    // One to three hashes give level 3, four give 4, five or six give 5.
    return Heading{int(std::clamp<qsizetype>(hashes, 3, 5)), text.toString()};
}

bool isBlockquote(const QString &line)
{
    return line.startsWith(u'>');
}

QString stripBlockquoteMarker(const QString &line)
{
    QStringView rest(line);
    // Just one marker goes, so ">> a" becomes "> a".
    if (rest.startsWith(u'>'))
        rest = rest.mid(1);
    if (rest.startsWith(u' '))
        rest = rest.mid(1);
    return rest.toString();
}

std::optional<QString> bulletItemContent(const QString &trimmed)
{
    for (const QStringView marker : {u"- ", u"* ", u"+ "})
        if (trimmed.startsWith(marker))
            return trimmed.mid(2);
    return std::nullopt;
}

std::optional<QString> orderedItemContent(const QString &trimmed)
{
    qsizetype i = 0;
    while (i < trimmed.size()) {
        // Numbers outside the basic plane take two QChars, so they are tested and skipped as a
        // pair.
        const bool pair = trimmed.at(i).isHighSurrogate() && i + 1 < trimmed.size()
            && trimmed.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(trimmed.at(i), trimmed.at(i + 1)) : trimmed.at(i).unicode();
        if (!QChar::isNumber(code))
            break;
        i += pair ? 2 : 1;
    }
    // Both the mark and the blank must exist before they are read. For "12) x", i stops at 2 and
    // the content starts at 4.
    if (i == 0 || i + 1 >= trimmed.size())
        return std::nullopt;
    if ((trimmed.at(i) != u'.' && trimmed.at(i) != u')') || trimmed.at(i + 1) != u' ')
        return std::nullopt;
    return trimmed.mid(i + 2);
}

} // namespace ChatMarkdownBlocks
