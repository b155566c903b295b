/*
 * Converts the three reminder counts from and to JSON.
 */
#include "tracker/TrackerReminderCounts.h"

#include "net/APIResponses.h"

std::optional<TrackerReminderCounts> TrackerReminderCounts::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerReminderCounts out;
    out.pending = r.required<qint64>(u"pending");
    out.due = r.required<qint64>(u"due");
    out.overdue = r.required<qint64>(u"overdue");
    // A count that cannot be read rejects the whole object, so it is not mistaken for a real zero.
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerReminderCounts::toJson() const
{
    return {{QStringLiteral("pending"), pending}, {QStringLiteral("due"), due}, {QStringLiteral("overdue"), overdue}};
}
