#pragma once

#include "chat/ChatInlineText.h"
#include "chat/ChatLinkDecision.h"
#include "chat/ChatMarkdownBlock.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// An assistant reply as the message bubble shows it: its blocks, the job and company
// markers the assistant writes ([job:42], (company 7)) turned into in-app links, what a
// click on a link may do, the safety footer split off, and the plain text that Copy puts
// on the clipboard. Nothing is cached here: parseSettled() tells a caller which part of a
// growing reply it need not parse again. Stateless apart from constants built once; any thread.
namespace ChatMarkdown {

// Block structure of a reply body (the scanner of ChatMarkdownBlockScanner).
QList<ChatMarkdownBlock> parse(const QString &text);

struct SettledParse
{
    QList<ChatMarkdownBlock> blocks;
    // How much of the text's start, and how many of the blocks, no appended text can change.
    qsizetype settledLength = 0;
    qsizetype settledBlocks = 0;
};

// As parse(), for text whose lines end in "\n" alone, with the part that is settled.
SettledParse parseSettled(const QString &text);

// Inline rendering of one block's text, entity markers linked; never fails.
ChatInlineText inlineAttributed(const QString &text);

// Entity markers outside `code spans` rewritten as Markdown links to pellora://kind/id,
// the marker itself (brackets escaped) as their text.
QString linkifyEntities(const QString &text);

// pellora://kind/id; pellora://invalid when that does not form an address.
QUrl pelloraEntityURL(const QString &kind, qint64 id);

// The in-app destination of a pellora:// address, if it names one.
std::optional<ChatNavTarget> route(const QUrl &url);

// In-app links navigate; https and mailto open outside when the link policy allows them;
// everything else is blocked.
ChatLinkDecision linkDecision(const QUrl &url);

// Rich text of one rendered piece: links that would be blocked, and links whose visible
// text names another host than they lead to, are written as plain text.
QString html(const ChatInlineText &text);

// The reply without Markdown, for copying; the footer follows after a blank line.
QString plainText(const QString &text);

struct FooterSplit
{
    QString body;
    std::optional<QString> footer;
    bool operator==(const FooterSplit &) const = default;
};

// The reply's last non-blank line when it is one of the service's notices (a safety note,
// how well jobs match, no job found, citations), cleaned of its italics and parentheses.
FooterSplit splitSafetyFooter(const QString &text);

// Whether a link text may be followed at all: anchors, in-app links and paths, https and
// mailto. Control characters are removed and percent escapes decoded before judging.
bool isAllowedLink(const QString &link);

} // namespace ChatMarkdown
