/*
 * Breaks a brief down in a chain: copyText joins what items returns, items reads the lines of
 * normalizedLines, and that works on text cleanText has already stripped. Sources take a separate
 * path, where displayReferences filters and dedupes with the help of webURL, and referenceLabel
 * picks the words for one link. The regular expressions and label lists are function-local
 * statics, built on first use and only read afterwards, and the order of the entries in several of
 * them matters.
 */
#include "connections/ConnectionInfoFormatter.h"

#include "core/GraphemeCount.h"
#include "network/LinkedInAddresses.h"

#include <QRegularExpression>
#include <QSet>

namespace ConnectionInfoFormatter {

namespace {

// The Unicode option makes \d and \s match digits and spaces beyond ASCII, such as a no-break
// space before a citation.
QRegularExpression pattern(const char *expression)
{
    return QRegularExpression(QString::fromLatin1(expression), QRegularExpression::UseUnicodePropertiesOption);
}

const QList<QRegularExpression> &citationPatterns()
{
    // The doubled form has to come first: if the single form ran before it, "((2))" would lose
    // only its inner "(2)" and leave "()" in the text.
    static const QList<QRegularExpression> patterns{pattern(R"(\s*\(\(\d+\)\))"), pattern(R"(\s*\(\d+\))"),
                                                    pattern(R"(\s*\[\d+\])")};
    return patterns;
}

const QStringList &preambleMarkers()
{
    // List order is priority, not position in the text. "Role:" stays last because the search
    // ignores case and would otherwise cut into the middle of "Current role:".
    static const QStringList markers{QStringLiteral("Current role:"), QStringLiteral("Current or most recent role:"),
                                     QStringLiteral("Current/most recent role:"), QStringLiteral("Role:")};
    return markers;
}

const QStringList &sectionLabels()
{
    static const QStringList labels{QStringLiteral("Current role:"),
                                    QStringLiteral("Current or most recent role:"),
                                    QStringLiteral("Current/most recent role:"),
                                    QStringLiteral("Career focus relevant to networking:"),
                                    QStringLiteral("Education:"),
                                    QStringLiteral("Warm outreach hook:"),
                                    QStringLiteral("Outreach hook:"),
                                    QStringLiteral("Role:"),
                                    QStringLiteral("Focus:"),
                                    QStringLiteral("Hook:")};
    return labels;
}

bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

// The text from the first preamble marker (in list order) found after its beginning.
QString cutPreamble(const QString &text)
{
    for (const QString &marker : preambleMarkers()) {
        const qsizetype at = text.indexOf(marker, 0, Qt::CaseInsensitive);
        // A marker at 0 has nothing to cut, so the next ones are tried. "Current role: Engineer"
        // thus ends up as "role: Engineer", which displayLabel still shows as "Role".
        if (at > 0)
            return text.mid(at);
    }
    return text;
}

bool isLinkedInHost(const QString &host)
{
    return host.toLower().contains(LinkedInAddresses::domain());
}

} // namespace

QString cleanText(const QString &text)
{
    QString result = text;
    for (const QRegularExpression &citation : citationPatterns())
        result.remove(citation);
    // A lone line break survives this, but two in a row become one space, so normalizedLines needs
    // the section labels to find the breaks again.
    static const QRegularExpression spaces = pattern(R"(\s{2,})");
    result.replace(spaces, QStringLiteral(" "));
    return result.trimmed();
}

QStringList normalizedLines(const QString &brief)
{
    QString text = cutPreamble(cleanText(brief));
    // This match respects case, unlike the preamble search, so " Outreach hook:" does not split
    // "Warm outreach hook:". The new line break replaces the space before the label.
    for (const QString &label : sectionLabels())
        text.replace(u' ' + label, u'\n' + label);
    QStringList lines;
    qsizetype start = 0;
    // Runs one step past the last character so that the final line, which has no break after it,
    // is added too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isNewline(text.at(i)))
            continue;
        const QString line = text.mid(start, i - start).trimmed();
        if (!line.isEmpty())
            lines.append(line);
        start = i + 1;
    }
    return lines;
}

QList<ConnectionInfoSummaryItem> items(const QString &brief)
{
    static const QRegularExpression listNumber = pattern(R"(^\d+\)\s*)");
    QList<ConnectionInfoSummaryItem> result;
    for (QString line : normalizedLines(brief)) {
        // A line holding only "2)" is empty after this, hence the second check for emptiness.
        line.remove(listNumber);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Only the first colon divides: "Hook: Talk: Qt" gives the body "Talk: Qt".
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0) {
            result.append({QStringLiteral("Summary"), line});
            continue;
        }
        const QString label = line.left(colon).trimmed();
        const QString body = line.mid(colon + 1).trimmed();
        if (body.isEmpty() || label.compare(u"Education", Qt::CaseInsensitive) == 0)
            continue;
        result.append({displayLabel(label), body});
    }
    return result;
}

QString displayLabel(const QString &label)
{
    const QString lower = label.toLower();
    if (lower.contains(u"role"))
        return QStringLiteral("Role");
    if (lower.contains(u"focus"))
        return QStringLiteral("Focus");
    if (lower.contains(u"education"))
        return QStringLiteral("Education");
    if (lower.contains(u"hook") || lower.contains(u"signal"))
        return QStringLiteral("Hook");
    // Counted in graphemes: "Availability" has 12 and stays, "Certifications" has 14 and becomes
    // "Detail".
    return graphemeCount(label) > 12 ? QStringLiteral("Detail") : label;
}

QString copyText(const QString &brief)
{
    QStringList rows;
    for (const ConnectionInfoSummaryItem &item : items(brief))
        rows.append(item.label + QStringLiteral(": ") + item.body);
    return rows.join(u'\n').trimmed();
}

std::optional<QUrl> webURL(const std::optional<QString> &address)
{
    if (!address || address->isEmpty())
        return std::nullopt;
    const QUrl url(*address, QUrl::StrictMode);
    // An address without a scheme is refused, not completed.
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"https" && scheme != u"http")
        return std::nullopt;
    return url;
}

QList<ConnectionActionReference> displayReferences(const QList<ConnectionActionReference> &references)
{
    QList<ConnectionActionReference> kept;
    QSet<QString> seen;
    for (const ConnectionActionReference &reference : references) {
        const std::optional<QUrl> url = webURL(reference.url);
        if (!url)
            continue;
        const QString host = url->host().toLower();
        const QString path = url->path().toLower();
        if (!host.isEmpty() && isLinkedInHost(host)) {
            if (path.contains(u"/search/"))
                continue;
            if (!path.startsWith(u"/in/") && !path.startsWith(u"/company/"))
                continue;
        }
        const QString key = host + path;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(reference);
    }
    return kept;
}

std::optional<QString> referenceLabel(const ConnectionActionReference &reference, const QUrl &url)
{
    std::optional<QString> base;
    if (const auto hostname = reference.hostname ? std::optional(reference.hostname->trimmed()) : std::nullopt;
        hostname && !hostname->isEmpty())
        base = *hostname;
    else if (!url.host().isEmpty())
        base = url.host();
    if (base) {
        base->remove(QStringLiteral("www."));
        if (isLinkedInHost(*base) && url.path().toLower().startsWith(u"/in/"))
            return QStringLiteral("LinkedIn profile");
    }
    const QString title = reference.title.value_or(QString()).trimmed();
    // A title that mentions "search" or exceeds 28 graphemes gives way to the host.
    if (!title.isEmpty() && !title.contains(u"search", Qt::CaseInsensitive)
        && graphemeCount(title) <= 28)
        return title;
    return base;
}

} // namespace ConnectionInfoFormatter
