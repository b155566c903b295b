/*
 * Gathers the stage, reminder and stale counters and one plain count in a single JSON object,
 * leaving each group's format to its own type.
 */
#include "tracker/TrackerSummary.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<TrackerSummary> TrackerSummary::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerSummary out;
    out.stages = r.optional<TrackerStageCounts>(u"stages");
    out.reminders = r.optional<TrackerReminderCounts>(u"reminders");
    out.stale = r.optional<TrackerStaleCounts>(u"stale");
    out.autoApplyActionRequired = r.optional<qint64>(u"autoApplyActionRequired");
    // No member is required, so an object with none of the four keys still gives a summary, with
    // all members empty.
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerSummary::toJson() const
{
    QJsonObject o;
    WireJson::putIfPresent(o, QStringLiteral("stages"), stages);
    WireJson::putIfPresent(o, QStringLiteral("reminders"), reminders);
    WireJson::putIfPresent(o, QStringLiteral("stale"), stale);
    WireJson::putIfPresent(o, QStringLiteral("autoApplyActionRequired"), autoApplyActionRequired);
    return o;
}
