/*
 * Builds the bracketed context sentence for a job or company and takes it off again when text
 * comes back. stripPreamble handles a complete preamble, and both title functions go through it
 * first; they then deal with titles cut short by the server and with making a short title locally.
 * Builders and strippers depend on the same fixed wording, so the two sides must change together.
 */
#include "chat/AutoContext.h"

#include "chat/HorizontalSpace.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

const QString preambleOpening = u"[Auto-context:"_qs;

// The first `count` user-perceived characters, or nothing when the text holds `count` or
// fewer.
std::optional<QString> cutAfterCharacters(const QString &text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype at = 0;
    // The boundary must fall inside the text. With count 3, "abcd" reaches boundary 3 of 4 and
    // gives "abc"; "abc" reaches its own end and gives nothing, which tells the caller that no cut
    // is needed.
    for (int n = 0; n < count; ++n) {
        at = finder.toNextBoundary();
        if (at < 0 || at >= text.size())
            return std::nullopt;
    }
    return text.left(at);
}

} // namespace

namespace AutoContext {

QString jobPreamble(qint64 jobId)
{
    // Must hold no ']' before the final one, since stripPreamble stops at the first. The two line
    // feeds it also looks for are not added here; they belong to whoever joins preamble and
    // message.
    return u"[Auto-context: the user is viewing job id "_qs + QString::number(jobId)
        + u" in their feed. When they refer to \"this job\", \"this role\", or \"it\", call get_job with that id.]"_qs;
}

QString companyPreamble(qint64 companyId)
{
    return u"[Auto-context: the user is viewing company id "_qs + QString::number(companyId)
        + u" in their browser. When they refer to \"this company\", \"them\", or \"it\", call get_company with that id.]"_qs;
}

QString stripPreamble(const QString &text)
{
    if (!text.startsWith(preambleOpening))
        return text;
    const qsizetype bracket = text.indexOf(u']');
    if (bracket < 0 || QStringView(text).mid(bracket + 1, 2) != u"\n\n")
        return text;
    // Skips the bracket and both line feeds: in "[Auto-context: x]\n\nHi" the bracket is at 16 and
    // the text resumes at 19 with "Hi".
    return text.mid(bracket + 3);
}

QString stripPreambleFromTitle(const QString &title)
{
    const QString stripped = stripPreamble(title);
    if (stripped != title)
        return stripped;
    // A title cut inside the preamble has no closing bracket, so it is recognised by its opening
    // words, with or without the '['. Trimming serves this test only; an ordinary title is
    // returned as it came.
    const QString trimmed = HorizontalSpace::trimmed(title);
    if (trimmed.startsWith(u"[Auto-context: the user is viewing ") || trimmed.startsWith(u"Auto-context: the user is viewing "))
        return {};
    return title;
}

QString optimisticTitle(const QString &firstMessage)
{
    static const QRegularExpression lineBreak(u"\r\n|[\n\x0B\f\r\u0085\u2028\u2029]"_qs);
    static const QRegularExpression blanks(u"[ \t]+"_qs);
    const QStringList lines = stripPreamble(firstMessage).split(lineBreak, Qt::SkipEmptyParts);
    const QString firstLine = lines.isEmpty() ? QString() : lines.first();
    const QString title = firstLine.split(blanks, Qt::SkipEmptyParts).join(u' ').trimmed();
    if (title.isEmpty())
        return {};
    const std::optional<QString> cut = cutAfterCharacters(title, optimisticTitleMaxChars);
    if (!cut)
        return title;
    // Trimmed again because the cut can fall just after a space, which would leave a gap before
    // the ellipsis.
    return HorizontalSpace::trimmed(*cut) + QChar(0x2026);
}

} // namespace AutoContext
