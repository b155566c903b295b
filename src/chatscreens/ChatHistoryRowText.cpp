/*
 * Turns a chat's raw title and last-message time into display text, falling back to a translated
 * placeholder or an empty string.
 */
#include "chatscreens/ChatHistoryRowText.h"

#include "chat/AutoContext.h"
#include "core/DateParsing.h"
#include "core/RelativeDateFormatter.h"

QString ChatHistoryRowText::title(const QString &rawTitle)
{
    // Trimmed after the preamble is gone, so a title that held nothing else becomes empty and gets
    // the placeholder.
    const QString stripped = AutoContext::stripPreambleFromTitle(rawTitle).trimmed();
    return stripped.isEmpty() ? tr("Untitled chat") : stripped;
}

QString ChatHistoryRowText::subtitle(const QString &lastMessageAt, const QDateTime &now)
{
    if (lastMessageAt.isEmpty())
        return {};
    const std::optional<QDateTime> instant = DateParsing::parse(lastMessageAt);
    return instant ? relative(*instant, now) : QString();
}

QString ChatHistoryRowText::relative(const QDateTime &instant, const QDateTime &now)
{
    return RelativeDateFormatter::abbreviated().format(instant, now);
}
