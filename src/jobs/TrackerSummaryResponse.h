#pragma once

#include "net/APIResponses.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The decoded application-tracker summary.
// The response caches keep it whole; its domain's endpoints complete its fields.
struct TrackerSummaryResponse
{
    bool success = false;

    static std::optional<TrackerSummaryResponse> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        TrackerSummaryResponse out;
        out.success = r.required<bool>(u"success");

        return r.ok() ? std::optional(out) : std::nullopt;
    }
};
