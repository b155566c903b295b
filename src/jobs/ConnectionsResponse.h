#pragma once

#include "net/APIResponses.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The decoded list of people at a job's company.
// The response caches keep it whole; its domain's endpoints complete its fields.
struct ConnectionsResponse
{
    bool success = false;

    static std::optional<ConnectionsResponse> fromJson(const QJsonObject &object)
    {
        auto r = APIResponses::reader(object);
        ConnectionsResponse out;
        out.success = r.required<bool>(u"success");

        return r.ok() ? std::optional(out) : std::nullopt;
    }
};
