#include "tracker/TrackerSummary.h"

#include "net/APIResponses.h"
#include "tracker/TrackerJsonFields.h"

std::optional<TrackerSummary> TrackerSummary::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerSummary out;
    out.stages = r.optional<TrackerStageCounts>(u"stages");
    out.reminders = r.optional<TrackerReminderCounts>(u"reminders");
    out.stale = r.optional<TrackerStaleCounts>(u"stale");
    out.autoApplyActionRequired = r.optional<qint64>(u"autoApplyActionRequired");
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerSummary::toJson() const
{
    QJsonObject o;
    TrackerJsonFields::put(o, QStringLiteral("stages"), stages);
    TrackerJsonFields::put(o, QStringLiteral("reminders"), reminders);
    TrackerJsonFields::put(o, QStringLiteral("stale"), stale);
    TrackerJsonFields::put(o, QStringLiteral("autoApplyActionRequired"), autoApplyActionRequired);
    return o;
}
