// Assistant replies as the bubble renders them. Beyond not crashing: the rich text holds
// only <strong>, <em>, <code>, <br> and <a href>, every href is an in-app, https or mailto
// address that the link decision lets through, and with the hrefs set aside the text is a
// fixed point of the description's allow-list sanitiser (nothing in it would be dropped).
// Plain text, the footer split and the link policy run on the same bytes.
#include "FuzzInput.h"
#include "chat/ChatMarkdown.h"
#include "chat/ChatMarkdownModel.h"
#include "description/DescriptionSanitizer.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrlQuery>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

namespace {

void checkRichText(const QString &html)
{
    static const QRegularExpression tag(u"<[^>]*>"_qs);
    static const QRegularExpression allowedTag(
        u"^(?:<(?:strong|em|code|br)>|</(?:strong|em|code|a)>|<a href=\"(?:pellora|https|mailto):[^\"<>]*\">)$"_qs);
    static const QRegularExpression href(u"<a href=\"([^\"]*)\">"_qs);
    for (auto it = tag.globalMatch(html); it.hasNext();)
        FuzzInput::check(allowedTag.match(it.next().captured(0)).hasMatch());
    for (auto it = href.globalMatch(html); it.hasNext();) {
        const QString address = it.next().captured(1).replace(u"&amp;"_qs, u"&"_qs).replace(u"&quot;"_qs, u"\""_qs);
        FuzzInput::check(ChatMarkdownModel::decisionFor(address).kind != ChatLinkDecision::Kind::Block);
    }
    QString placeheld = html;
    placeheld.replace(href, u"<a href=\"https://example.invalid/\">"_qs);
    if (placeheld.size() <= DescriptionSanitizer::maxMarkupLength)
        FuzzInput::check(DescriptionSanitizer::sanitize(placeheld) == placeheld);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 16384)
        return 0;
    const QString text = FuzzInput::text(data, size);
    const ChatMarkdown::FooterSplit split = ChatMarkdown::splitSafetyFooter(text);
    for (const ChatMarkdownModel::Row &row : ChatMarkdownModel::rowsFor(split.body)) {
        checkRichText(row.html);
        for (const QString &item : row.items)
            checkRichText(item);
        if (row.kind != u"codeBlock")
            FuzzInput::check(row.code.isEmpty());
    }
    ChatMarkdown::plainText(text);
    ChatMarkdown::isAllowedLink(text);
    const ChatLinkDecision decision = ChatMarkdownModel::decisionFor(text);
    if (decision.kind == ChatLinkDecision::Kind::Navigate)
        FuzzInput::check(decision.target && decision.target->id >= 1);
    if (decision.kind == ChatLinkDecision::Kind::OpenExternally) {
        const QString scheme = decision.destination.scheme();
        FuzzInput::check(scheme == u"https" || scheme == u"mailto");
        if (scheme == u"mailto") {
            for (const auto &[key, value] : QUrlQuery(decision.destination).queryItems())
                FuzzInput::check(key == u"subject" || key == u"body");
        }
    }
    return 0;
}
