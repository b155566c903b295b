/*
 * Converts the reduced job inside a focus item from and to JSON. Id, title and company name are
 * required, while the three status texts may be missing.
 */
#include "tracker/TrackerFocusJob.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

std::optional<TrackerFocusJob> TrackerFocusJob::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerFocusJob out;
    out.id = r.required<qint64>(u"id");
    out.title = r.required<QString>(u"title");
    out.companyName = r.required<QString>(u"companyName");
    // The status texts stay plain strings here, so a word this code does not know is kept as sent.
    out.userStatus = r.optional<QString>(u"userStatus");
    out.trackerStage = r.optional<QString>(u"trackerStage");
    out.autoApplyStatus = r.optional<QString>(u"autoApplyStatus");
    return r.ok() ? std::optional(out) : std::nullopt;
}

QJsonObject TrackerFocusJob::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("title"), title}, {QStringLiteral("companyName"), companyName}};
    // Absent texts get no key, so they are absent again when the object is read back.
    WireJson::putIfPresent(o, QStringLiteral("userStatus"), userStatus);
    WireJson::putIfPresent(o, QStringLiteral("trackerStage"), trackerStage);
    WireJson::putIfPresent(o, QStringLiteral("autoApplyStatus"), autoApplyStatus);
    return o;
}
