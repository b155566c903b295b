#include "chatscreens/ChatHistoryRowText.h"

#include "chat/AutoContext.h"
#include "core/Clock.h"
#include "core/DateParsing.h"

QString ChatHistoryRowText::title(const QString &rawTitle)
{
    const QString stripped = AutoContext::stripPreambleFromTitle(rawTitle).trimmed();
    return stripped.isEmpty() ? tr("Untitled chat") : stripped;
}

QString ChatHistoryRowText::subtitle(const QString &lastMessageAt)
{
    if (lastMessageAt.isEmpty())
        return {};
    const std::optional<QDateTime> instant = DateParsing::parse(lastMessageAt);
    return instant ? relative(*instant, Clock::shared().now()) : QString();
}

QString ChatHistoryRowText::relative(const QDateTime &instant, const QDateTime &now)
{
    const qint64 seconds = instant.secsTo(now);
    const bool past = seconds >= 0;
    const qint64 span = past ? seconds : -seconds;
    // The largest unit with at least one whole count, abbreviated.
    struct Unit { qint64 seconds; const char *one; const char *many; };
    static constexpr Unit units[] = {
        {365 * 86400, "%n yr.", "%n yr."}, {30 * 86400, "%n mo.", "%n mo."}, {7 * 86400, "%n wk.", "%n wk."},
        {86400, "%n day", "%n days"},      {3600, "%n hr.", "%n hr."},       {60, "%n min.", "%n min."},
        {1, "%n sec.", "%n sec."},
    };
    QString amount = tr("%n sec.", nullptr, 0);
    for (const Unit &unit : units) {
        if (span >= unit.seconds) {
            const int n = int(span / unit.seconds);
            amount = QString::fromLatin1(n == 1 ? unit.one : unit.many).replace(u"%n"_qs, QString::number(n));
            break;
        }
    }
    return past ? tr("%1 ago").arg(amount) : tr("in %1").arg(amount);
}
