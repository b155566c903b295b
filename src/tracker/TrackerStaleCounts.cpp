/*
 * Reads and writes the two stale counters as one JSON object; a read gives a value only if the
 * reader is satisfied after both.
 */
#include "tracker/TrackerStaleCounts.h"

#include "net/APIResponses.h"

std::optional<TrackerStaleCounts> TrackerStaleCounts::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerStaleCounts out;
    out.inProgress = r.required<qint64>(u"inProgress");
    out.backlog = r.required<qint64>(u"backlog");
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerStaleCounts::toJson() const
{
    return {{QStringLiteral("inProgress"), inProgress}, {QStringLiteral("backlog"), backlog}};
}
