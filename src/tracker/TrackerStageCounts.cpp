/*
 * Converts the per-stage counters between JSON and the struct.
 */
#include "tracker/TrackerStageCounts.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<TrackerStageCounts> TrackerStageCounts::fromJson(const QJsonObject &object)
{
    // The reader is asked for its verdict once, after the last field, so a half-filled struct
    // never leaves this function.
    auto r = APIResponses::reader(object);
    TrackerStageCounts out;
    out.backlog = r.required<qint64>(u"backlog");
    out.inProgress = r.required<qint64>(u"inProgress");
    out.applied = r.required<qint64>(u"applied");
    out.offers = r.optional<qint64>(u"offers");
    out.discarded = r.required<qint64>(u"discarded");
    out.totalTracked = r.required<qint64>(u"totalTracked");
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerStageCounts::toJson() const
{
    QJsonObject o{{QStringLiteral("backlog"), backlog},
                  {QStringLiteral("inProgress"), inProgress},
                  {QStringLiteral("applied"), applied},
                  {QStringLiteral("discarded"), discarded},
                  {QStringLiteral("totalTracked"), totalTracked}};
    // An absent offers count is not the same as 0, so it is kept apart from the counts that are
    // written unconditionally.
    WireJson::putIfPresent(o, QStringLiteral("offers"), offers);
    return o;
}
