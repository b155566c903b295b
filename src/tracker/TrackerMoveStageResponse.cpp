/*
 * Converts the reply to a stage move between JSON and a struct that holds the job's status facts.
 */
#include "tracker/TrackerMoveStageResponse.h"

#include "net/APIResponses.h"
#include "core/WireJson.h"

// Only success is required, so a refused move with just an error text still parses. Callers check
// success before using the other members. An absent fact means the reply did not give it, not that
// it was cleared.
std::optional<TrackerMoveStageResponse> TrackerMoveStageResponse::fromJson(const QJsonObject &object)
{
    auto r = APIResponses::reader(object);
    TrackerMoveStageResponse out;
    out.success = r.required<bool>(u"success");
    out.status = r.optional<QString>(u"status");
    out.applyStartedAt = r.optional<QString>(u"applyStartedAt");
    out.appliedConfirmedAt = r.optional<QString>(u"appliedConfirmedAt");
    out.statusUpdatedAt = r.optional<QString>(u"statusUpdatedAt");
    out.discardReason = r.optional<QString>(u"discardReason");
    out.trackerStage = r.optional<QString>(u"trackerStage");
    out.error = r.optional<QString>(u"error");
    return r.ok() ? std::optional(out) : std::nullopt;
}

// Writes success first, then the facts under the keys fromJson() reads; a renamed key must change
// in both.
QJsonObject TrackerMoveStageResponse::toJson() const
{
    QJsonObject o{{QStringLiteral("success"), success}};
    WireJson::putIfPresent(o, QStringLiteral("status"), status);
    WireJson::putIfPresent(o, QStringLiteral("applyStartedAt"), applyStartedAt);
    WireJson::putIfPresent(o, QStringLiteral("appliedConfirmedAt"), appliedConfirmedAt);
    WireJson::putIfPresent(o, QStringLiteral("statusUpdatedAt"), statusUpdatedAt);
    WireJson::putIfPresent(o, QStringLiteral("discardReason"), discardReason);
    WireJson::putIfPresent(o, QStringLiteral("trackerStage"), trackerStage);
    WireJson::putIfPresent(o, QStringLiteral("error"), error);
    return o;
}
