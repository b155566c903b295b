/*
 * Derives a reminder's icon, colours, due phrase and available actions from its status and due
 * text. The caller passes in the current time, so one list can be judged against a single moment.
 */
#include "tracker/TrackerReminderPresentation.h"

#include "core/DateParsing.h"
#include "tracker/RelativeDateText.h"

namespace TrackerReminderPresentation {

namespace {

constexpr qint64 daySeconds = 86'400;

// Gives no instant for a done reminder, a missing due time or text that does not parse; isOverdue
// and isDue are then both false.
std::optional<QDateTime> dueInstant(const TrackerReminder &reminder)
{
    if (reminder.status == u"done" || !reminder.dueAt)
        return std::nullopt;
    return DateParsing::parse(*reminder.dueAt);
}

} // namespace

bool isOverdue(const TrackerReminder &reminder, const QDateTime &now)
{
    const auto due = dueInstant(reminder);
    return due && *due < now;
}

bool isDue(const TrackerReminder &reminder, const QDateTime &now)
{
    const auto due = dueInstant(reminder);
    // The range includes now and excludes its end: at 10:00 on May 4, a reminder for 10:00 that
    // day is due, one for 10:00 on May 5 is not.
    return due && *due >= now && *due < now.addSecs(daySeconds);
}

QString statusIconName(const TrackerReminder &reminder)
{
    return reminder.status == u"done" ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("bell.fill");
}

QString statusColorName(const TrackerReminder &reminder, const QDateTime &now)
{
    if (reminder.status == u"done")
        return QStringLiteral("success");
    if (isOverdue(reminder, now))
        return QStringLiteral("danger");
    if (isDue(reminder, now))
        return QStringLiteral("warning");
    return QStringLiteral("textMuted");
}

// Works from the bare due text and uses the same limits as isOverdue and isDue, but gives a later
// time textSecondary where statusColorName gives textMuted.
QString dueColorName(const QString &dueAt, const QString &status, const QDateTime &now)
{
    const auto due = DateParsing::parse(dueAt);
    if (status == u"done" || !due)
        return QStringLiteral("textMuted");
    if (*due < now)
        return QStringLiteral("danger");
    if (*due < now.addSecs(daySeconds))
        return QStringLiteral("warning");
    return QStringLiteral("textSecondary");
}

QString dueText(const QString &dueAt, const QDateTime &now)
{
    const auto due = DateParsing::parse(dueAt);
    return due ? RelativeDateText::shortStyle(*due, now) : dueAt;
}

bool offersActions(const TrackerReminder &reminder)
{
    return reminder.status != u"done" && reminder.status != u"cancelled";
}

} // namespace TrackerReminderPresentation
