/*
 * Turns a reply into blocks, styled inline text, HTML and copyable plain text, and decides what
 * its links may do. For display, inlineAttributed() rewrites entity markers as Markdown links and
 * hands the result to the inline reader; html() then puts each link through linkDecision(), which
 * asks route() first and the link policy after. A link refused on that way loses its href but
 * keeps its text. plainText() takes a path of its own and strips the Markdown with regular
 * expressions. The functions share only constant patterns built on first use.
 */
#include "chat/ChatMarkdown.h"

#include "chat/ChatInlineMarkdown.h"
#include "chat/ChatMarkdownBlockScanner.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QUrlQuery>

namespace {

// Groups 1 and 2 hold kind and id of the bracket form, 3 and 4 those of the parenthesis form;
// linkifyPlainSegment() tells them apart by whether group 1 took part. \d accepts digits of any
// script here, while route() later takes ASCII digits only.
const QRegularExpression &entityRegex()
{
    static const QRegularExpression regex(
        uR"(\[(job|company):(\d+)\]|\((job|company)\s+(\d+)\))"_qs,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return regex;
}

struct InlineSegment
{
    QString text;
    bool isCode = false;
};

// Pairs of single backticks from the left, over user-perceived characters; a backtick with
// no partner after it is plain text.
QList<InlineSegment> splitOnInlineCode(const QString &text)
{
    QList<qsizetype> starts;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // starts gets one index per character plus the text's length as an end mark, so starts[k + 1]
    // is valid for each character k. A backtick joined with a combining mark is a longer unit and
    // does not count.
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = finder.toNextBoundary())
        starts.append(at);
    starts.append(text.size());
    const auto isBacktick = [&](qsizetype k) { return starts[k + 1] - starts[k] == 1 && text.at(starts[k]) == u'`'; };

    QList<InlineSegment> segments;
    QString buffer;
    for (qsizetype k = 0; k + 1 < starts.size(); ++k) {
        if (!isBacktick(k)) {
            buffer += QStringView(text).mid(starts[k], starts[k + 1] - starts[k]);
            continue;
        }
        qsizetype close = k + 1;
        while (close + 1 < starts.size() && !isBacktick(close))
            ++close;
        if (close + 1 >= starts.size()) {
            buffer += u'`';
            continue;
        }
        if (!buffer.isEmpty())
            segments.append({std::exchange(buffer, {}), false});
        segments.append({text.mid(starts[k], starts[close + 1] - starts[k]), true});
        k = close;
    }
    if (!buffer.isEmpty())
        segments.append({buffer, false});
    return segments;
}

QString linkifyPlainSegment(const QString &segment)
{
    QString out;
    qsizetype cursor = 0;
    QRegularExpressionMatchIterator matches = entityRegex().globalMatch(segment);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const bool bracket = match.capturedStart(1) >= 0;
        const QString kind = match.captured(bracket ? 1 : 3).toLower();
        const QString id = match.captured(bracket ? 2 : 4);
        QString label = match.captured(0);
        label.replace(u'[', u"\\["_qs).replace(u']', u"\\]"_qs);
        out += QStringView(segment).mid(cursor, match.capturedStart(0) - cursor);
        out += u'[' + label + u"](pellora://"_qs + kind + u'/' + id + u')';
        cursor = match.capturedEnd(0);
    }
    if (cursor == 0)
        return segment;
    out += QStringView(segment).mid(cursor);
    return out;
}

// A decimal integer with an optional sign, ASCII digits only, inside 64 bits.
std::optional<qint64> readDecimal(const QString &text)
{
    QStringView digits(text);
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty())
        return std::nullopt;
    // Checked by hand because toLongLong() also accepts blanks around the number.
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    // A minus stays on for the conversion so that the lowest 64-bit value fits; overflow clears
    // ok.
    const qint64 value = QStringView(text).startsWith(u'+') ? digits.toLongLong(&ok) : QStringView(text).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// A mail link reduced to its address, subject and body: headers such as attach=, cc= or
// bcc= could add files or recipients the user never sees.
QUrl reducedMailLink(const QUrl &url)
{
    const QUrlQuery query(url);
    QUrlQuery kept;
    for (const QString &key : {u"subject"_qs, u"body"_qs}) {
        // The first subject and the first body win, whatever the case of their names, and later
        // repeats are dropped.
        for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (name.compare(key, Qt::CaseInsensitive) == 0) {
                // Encoding the value again keeps an "&" or "%" in it from being read as query
                // syntax.
                kept.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
                break;
            }
        }
    }
    QUrl reduced;
    reduced.setScheme(u"mailto"_qs);
    reduced.setPath(url.path(QUrl::FullyDecoded));
    if (!kept.isEmpty())
        reduced.setQuery(kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return reduced;
}

// The host a link's visible text names, when the text reads as an address: it holds
// "scheme://", a "www." name, or is itself a dotted name (with or without a path).
std::optional<QString> hostNamedBy(const QString &visibleText)
{
    static const QRegularExpression named(
        uR"((?:[a-z][a-z0-9+.-]*://([^\s/?#:@]+)|(?:^|[\s(<\["'])(www\.[^\s/?#:@)>\]"']+)|^\s*((?:[\p{L}\p{N}-]+\.)+\p{L}{2,})(?:[/?#:][^\s]*)?[\s.,;:!)]*$))"_qs,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = named.match(visibleText);
    if (!match.hasMatch())
        return std::nullopt;
    for (int group = 1; group <= 3; ++group)
        if (match.capturedStart(group) >= 0)
            return match.captured(group).toLower();
    return std::nullopt;
}

QString withoutWww(const QString &host)
{
    return host.startsWith(u"www.") ? host.mid(4) : host;
}

} // namespace

namespace ChatMarkdown {

QList<ChatMarkdownBlock> parse(const QString &text)
{
    QString normalized = text;
    normalized.replace(u"\r\n"_qs, u"\n"_qs);
    return ChatMarkdownBlockScanner(normalized.split(u'\n')).run();
}

SettledParse parseSettled(const QString &text)
{
    const QStringList lines = text.split(u'\n');
    ChatMarkdownBlockScanner scanner(lines);
    SettledParse out;
    out.blocks = scanner.run();
    out.settledBlocks = scanner.settledBlocks();
    // Each line counts one more for its line feed: with lines "ab", "" and "cd", of which two are
    // settled, 3 + 1 gives 4, the index where "cd" starts.
    for (qsizetype i = 0; i < scanner.settledLines(); ++i)
        out.settledLength += lines.at(i).size() + 1;
    return out;
}

ChatInlineText inlineAttributed(const QString &text)
{
    // Markers must become links before the inline reader runs, as it knows nothing of them.
    return ChatInlineMarkdown::parse(linkifyEntities(text));
}

QString linkifyEntities(const QString &text)
{
    QString out;
    for (const InlineSegment &segment : splitOnInlineCode(text))
        out += segment.isCode ? segment.text : linkifyPlainSegment(segment.text);
    return out;
}

QUrl pelloraEntityURL(const QString &kind, qint64 id)
{
    const QUrl url(u"pellora://"_qs + kind.toLower() + u'/' + QString::number(id), QUrl::StrictMode);
    return url.isValid() ? url : QUrl(u"pellora://invalid"_qs);
}

std::optional<ChatNavTarget> route(const QUrl &url)
{
    if (url.scheme().compare(u"pellora", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString host = url.host().toLower();
    const QStringList pieces = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    // Only the first path piece is read; more pieces after the id are ignored.
    const std::optional<qint64> id = readDecimal(pieces.first());
    if (!id || *id < 1)
        return std::nullopt;
    if (host == u"job")
        return ChatNavTarget{ChatNavTarget::Kind::Job, *id};
    if (host == u"company")
        return ChatNavTarget{ChatNavTarget::Kind::Company, *id};
    return std::nullopt;
}

ChatLinkDecision linkDecision(const QUrl &url)
{
    if (const std::optional<ChatNavTarget> target = route(url))
        return ChatLinkDecision::navigate(*target);
    const QString scheme = url.scheme().toLower();
    // An in-app address that named no target ends here too, as its scheme is neither of the two.
    if (scheme != u"https" && scheme != u"mailto")
        return ChatLinkDecision::block();
    if (!isAllowedLink(url.toString(QUrl::FullyEncoded)))
        return ChatLinkDecision::block();
    // Mail links return before the host test, which they would fail for having no host.
    if (scheme == u"mailto")
        return ChatLinkDecision::openExternally(reducedMailLink(url));
    // The same test the link gate makes when it opens the address.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return ChatLinkDecision::block();
    return ChatLinkDecision::openExternally(url);
}

QString html(const ChatInlineText &text)
{
    return text.toHtml([](const QString &destination, const QString &visibleText) -> std::optional<QString> {
        const QUrl url(destination.trimmed(), QUrl::StrictMode);
        if (!url.isValid())
            return std::nullopt;
        const ChatLinkDecision decision = linkDecision(url);
        if (decision.kind == ChatLinkDecision::Kind::Block)
            return std::nullopt;
        if (const std::optional<QString> named = hostNamedBy(visibleText)) {
            const bool sameHost = decision.kind == ChatLinkDecision::Kind::OpenExternally
                && decision.destination.scheme() == u"https"
                && withoutWww(decision.destination.host().toLower()) == withoutWww(*named);
            if (!sameHost)
                return std::nullopt;
        }
        // A navigate decision carries an empty destination, so the address itself is written.
        const QUrl href = decision.kind == ChatLinkDecision::Kind::OpenExternally ? decision.destination : url;
        return href.toString(QUrl::FullyEncoded);
    });
}

QString plainText(const QString &text)
{
    static const QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    static const QRegularExpression link(uR"(\[([^\]]+)\]\([^)]+\))"_qs, options);
    static const QRegularExpression heading(uR"((*ANY)(?m)^[ \t]*#{1,6}[ \t]+)"_qs, options);
    static const QRegularExpression quote(uR"((*ANY)(?m)^[ \t]*>[ \t]?)"_qs, options);
    static const QRegularExpression strong(uR"(\*\*([^*\n]+)\*\*)"_qs, options);
    static const QRegularExpression emphasis(uR"(\*([^*\n]+)\*)"_qs, options);
    static const QRegularExpression code(uR"(`([^`\n]+)`)"_qs, options);
    static const QRegularExpression blanks(uR"([ \t]{2,})"_qs, options);

    const FooterSplit split = splitSafetyFooter(text);
    QString body = split.body;
    // Leaves two blanks where a marker stood between words; the blanks pattern later makes them
    // one.
    body.remove(entityRegex());
    body.replace(link, u"\\1"_qs);
    body.remove(heading);
    body.remove(quote);
    // Strong has to go first: the emphasis pattern would turn "**a**" into "*a*", which the strong
    // pattern no longer matches.
    body.replace(strong, u"\\1"_qs);
    body.replace(emphasis, u"\\1"_qs);
    body.replace(code, u"\\1"_qs);
    body.replace(blanks, u" "_qs);
    body = body.trimmed();
    if (split.footer && !split.footer->isEmpty())
        return body.isEmpty() ? *split.footer : body + u"\n\n"_qs + *split.footer;
    return body;
}

} // namespace ChatMarkdown
