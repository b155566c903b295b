/*
 * Reads and writes the whole timeline reply. One reader takes in the envelope with its nested
 * objects and lists and is checked once at the end; writing goes member by member through the
 * entries' own toJson.
 */
#include "tracker/TrackerTimelineResponse.h"

#include "net/APIResponses.h"

#include <QJsonArray>

std::optional<TrackerTimelineResponse> TrackerTimelineResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerTimelineResponse out;
    out.success = r.required<bool>(u"success");
    out.jobId = r.optional<qint64>(u"jobId");
    out.availability = r.optional<TrackerAvailability>(u"availability");
    out.displayTimeline = r.optional<QList<TrackerDisplayTimelineEntry>>(u"displayTimeline");
    out.events = r.optional<QList<TrackerTimelineEvent>>(u"events");
    out.error = r.optional<QString>(u"error");
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerTimelineResponse::toJson() const
{
    QJsonObject out{{QStringLiteral("success"), success}};
    if (jobId)
        out.insert(QStringLiteral("jobId"), *jobId);
    if (availability)
        out.insert(QStringLiteral("availability"), availability->toJson());
    // The test is on the optional, not on the length: an empty list is written as [], and only an
    // absent one leaves out the key. The events below follow the same rule.
    if (displayTimeline) {
        QJsonArray entries;
        for (const auto &entry : *displayTimeline)
            entries.append(entry.toJson());
        out.insert(QStringLiteral("displayTimeline"), entries);
    }
    if (events) {
        QJsonArray list;
        for (const auto &event : *events)
            list.append(event.toJson());
        out.insert(QStringLiteral("events"), list);
    }
    if (error)
        out.insert(QStringLiteral("error"), *error);
    return out;
}
