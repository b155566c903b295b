#pragma once

#include "tracker/TrackerReminder.h"

#include <QDateTime>
#include <QString>

// How a reminder reads: overdue before now, due within the next day, otherwise later.
// "done" reminders are neither; colours are Theme names.
namespace TrackerReminderPresentation {

bool isOverdue(const TrackerReminder &reminder, const QDateTime &now);
bool isDue(const TrackerReminder &reminder, const QDateTime &now);
QString statusIconName(const TrackerReminder &reminder);
QString statusColorName(const TrackerReminder &reminder, const QDateTime &now);
QString dueColorName(const QString &dueAt, const QString &status, const QDateTime &now);
// The short relative phrase of the due time; the text itself when it does not parse.
QString dueText(const QString &dueAt, const QDateTime &now);
// Open reminders offer done, snooze and cancel; done and cancelled ones nothing.
bool offersActions(const TrackerReminder &reminder);

} // namespace TrackerReminderPresentation
