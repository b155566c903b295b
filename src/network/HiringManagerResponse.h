#pragma once

#include "network/APIHiringManager.h"

#include <optional>

// A job's hiring manager, when the server knows one. Strict.
struct HiringManagerResponse
{
    bool success = false;
    std::optional<APIHiringManager> hiringManager;

    bool operator==(const HiringManagerResponse &) const = default;
    static std::optional<HiringManagerResponse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
