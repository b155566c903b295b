// Plain-text descriptions as HTML: escaping, paragraphs, bullet lists and links.
#include "description/DescriptionText.h"
#include "description/JobDescriptionFormatter.h"

#include <QRegularExpression>
#include <QUrl>

namespace JobDescriptionFormatter {

namespace {

// Opening minus closing delimiters of each kind; a negative count means closers without an opener.
struct Balances
{
    int parentheses = 0;
    int brackets = 0;
    int braces = 0;
};

Balances delimiterBalances(const QString &text)
{
    Balances b;
    for (const QChar c : text) {
        b.parentheses += (c == u'(') - (c == u')');
        b.brackets += (c == u'[') - (c == u']');
        b.braces += (c == u'{') - (c == u'}');
    }
    return b;
}

// Both entities compared here are four characters long, hence the fixed width.
bool hasEntityBefore(const QString &candidate, qsizetype end, QStringView entity)
{
    return end >= 4 && QStringView(candidate).mid(end - 4, 4).compare(entity, Qt::CaseInsensitive) == 0;
}

// Without a scheme a browser would resolve the link against the current page.
QString withScheme(const QString &url)
{
    if (url.startsWith(u"www."_qs, Qt::CaseInsensitive))
        return u"https://"_qs + url;
    return url;
}

// An address that is more than a host keeps a "!" that the text does not end with.
bool terminalExclamationBelongsToURL(const QString &candidate)
{
    if (!candidate.endsWith(u'!'))
        return false;
    // The scheme is added first because otherwise the host would be parsed as part of the path.
    const QUrl url(withScheme(candidate.chopped(1)), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // A path of "/" alone does not count as more than a host; "/jobs" does.
    return url.path().size() > 1 || url.hasQuery() || url.hasFragment();
}

// A "!" ends the sentence when the address ends the line or a capital letter follows.
bool shouldTrimTerminalBangAfterURL(const QString &line, qsizetype matchEnd)
{
    for (qsizetype i = matchEnd; i < line.size(); ++i) {
        const char16_t unit = line.at(i).unicode();
        if (unit == 9 || unit == 10 || unit == 13 || unit == 32)
            continue;
        return unit >= u'A' && unit <= u'Z';
    }
    return true;
}

// Returns whether `end` moved; false stops the trimming.
bool trimClosingDelimiter(QChar c, Balances &b, qsizetype &end)
{
    int *balance = c == u')' ? &b.parentheses : c == u']' ? &b.brackets : &b.braces;
    // A closer with its opener inside the address belongs to it: "/a_(b)" keeps its bracket, while
    // "/a)" has a balance of -1 and loses it, which brings the balance back to 0.
    if (*balance >= 0)
        return false;
    --end;
    ++*balance;
    return true;
}

// Peels characters off the end until one belongs to the address. For "/jobs)." the full stop goes
// first, then the unmatched bracket, so the trailing part is ").". The two parts joined always
// give the candidate back.
std::pair<QString, QString> splitURLAndTrailingPunctuation(const QString &candidate, bool trimTerminalBang)
{
    Balances balances = delimiterBalances(candidate);
    qsizetype end = candidate.size();
    while (end > 0) {
        // Escaped angle brackets are checked before single characters, or the ";" would go alone
        // and tear the entity apart.
        if (hasEntityBefore(candidate, end, u"&gt;") || hasEntityBefore(candidate, end, u"&lt;")) {
            end -= 4;
            continue;
        }
        const QChar c = candidate.at(end - 1);
        if (c == u')' || c == u']' || c == u'}') {
            if (!trimClosingDelimiter(c, balances, end))
                break;
        } else if (QStringView(u".,;:?\"'").contains(c)) {
            --end;
        } else if (c == u'!') {
            // The test sees what is left after earlier trimming, not the whole candidate.
            if (!trimTerminalBang && terminalExclamationBelongsToURL(candidate.left(end)))
                break;
            --end;
        } else {
            break;
        }
    }
    return {candidate.left(end), candidate.mid(end)};
}

QString renderPlainBlock(const QString &block)
{
    // White space must follow the marker, so "-5" and "office" are ordinary text although "-" and
    // "o" are markers.
    static const QRegularExpression bullet(u"^[-*•·‣▪◦o]\\s+"_qs, QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = DescriptionText::trimWhitespace(block);
    if (trimmed.isEmpty())
        return {};
    QString output;
    QStringList paragraph;
    QStringList items;
    // Adding to one buffer flushes the other first, so at most one is filled at a time and the
    // output keeps the order of the lines.
    const auto flushPara = [&] {
        if (!paragraph.isEmpty())
            output += u"<p>"_qs + paragraph.join(u"<br>"_qs) + u"</p>"_qs;
        paragraph.clear();
    };
    const auto flushList = [&] {
        if (!items.isEmpty())
            output += u"<ul><li>"_qs + items.join(u"</li><li>"_qs) + u"</li></ul>"_qs;
        items.clear();
    };
    for (const QString &rawLine : trimmed.split(u'\n')) {
        const QString line = DescriptionText::trimHorizontal(rawLine);
        // A line of mere spaces is dropped without a flush, so the lines around it stay in the
        // same paragraph or list.
        if (line.isEmpty())
            continue;
        const auto marker = bullet.match(line);
        if (marker.hasMatch()) {
            flushPara();
            items.append(linkifyURLs(line.mid(marker.capturedEnd())));
        } else {
            flushList();
            paragraph.append(linkifyURLs(line));
        }
    }
    flushList();
    flushPara();
    return output;
}

} // namespace

QString linkifyURLs(const QString &line)
{
    // A cheap test that spares most lines the pattern match. The line must already be escaped, as
    // it is returned or copied as it stands.
    if (!line.contains(u"://"_qs) && !line.contains(u"www."_qs, Qt::CaseInsensitive))
        return line;
    static const QRegularExpression address(u"(?i)(https?://[^\\s<]+|www\\.[^\\s<]+)"_qs,
                                            QRegularExpression::UseUnicodePropertiesOption);
    if (!address.isValid())
        return line;
    QString out;
    qsizetype cursor = 0;
    for (auto it = address.globalMatch(line); it.hasNext();) {
        const auto match = it.next();
        out += line.mid(cursor, match.capturedStart() - cursor);
        // Depends on what follows the match in the line, which the matched text alone can't tell.
        const bool trimBang = shouldTrimTerminalBangAfterURL(line, match.capturedEnd());
        const auto [url, trailing] = splitURLAndTrailingPunctuation(match.captured(), trimBang);
        QString href = withScheme(url);
        // Escaping the text left quotes alone, and one inside the address would end the attribute
        // early. "&" is already an entity and must not be escaped again.
        href.replace(u'"', u"&quot;"_qs);
        out += u"<a href=\""_qs + href + u"\">"_qs + url + u"</a>"_qs + trailing;
        cursor = match.capturedEnd();
    }
    return out + line.mid(cursor);
}

QString convertPlainTextToHTML(const QString &text)
{
    QString escaped = text;
    // Pairs are replaced before single carriage returns; otherwise each pair would become two line
    // feeds and read as a paragraph break.
    escaped.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
    // "&" has to come first, or the entities made for "<" and ">" would be escaped a second time.
    escaped.replace(u'&', u"&amp;"_qs).replace(u'<', u"&lt;"_qs).replace(u'>', u"&gt;"_qs);
    QString html;
    for (const QString &block : escaped.split(u"\n\n"_qs))
        html += renderPlainBlock(block);
    // Reached when no block has visible text; empty input gives one empty paragraph.
    if (html.isEmpty())
        return u"<p>"_qs + escaped + u"</p>"_qs;
    return html;
}

} // namespace JobDescriptionFormatter
