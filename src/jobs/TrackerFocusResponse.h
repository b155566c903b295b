#pragma once

#include "net/APIResponses.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The decoded tracker focus list.
// The response caches keep it whole; its domain's endpoints complete its fields.
struct TrackerFocusResponse
{
    bool success = false;

    static std::optional<TrackerFocusResponse> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        TrackerFocusResponse out;
        out.success = r.required<bool>(u"success");

        return r.ok() ? std::optional(out) : std::nullopt;
    }
};
