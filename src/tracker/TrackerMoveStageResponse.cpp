#include "tracker/TrackerMoveStageResponse.h"

#include "net/APIResponses.h"
#include "tracker/TrackerJsonFields.h"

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

QJsonObject TrackerMoveStageResponse::toJson() const
{
    using TrackerJsonFields::put;
    QJsonObject o{{QStringLiteral("success"), success}};
    put(o, QStringLiteral("status"), status);
    put(o, QStringLiteral("applyStartedAt"), applyStartedAt);
    put(o, QStringLiteral("appliedConfirmedAt"), appliedConfirmedAt);
    put(o, QStringLiteral("statusUpdatedAt"), statusUpdatedAt);
    put(o, QStringLiteral("discardReason"), discardReason);
    put(o, QStringLiteral("trackerStage"), trackerStage);
    put(o, QStringLiteral("error"), error);
    return o;
}
