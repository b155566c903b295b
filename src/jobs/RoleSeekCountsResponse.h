/*
 * Declares the inbox counts reply, whose optional members keep "not sent" distinct from zero or
 * false.
 */
#pragma once

#include "jobs/RoleSeekCounts.h"

#include <QJsonObject>

#include <optional>

// The decoded inbox counts.
struct RoleSeekCountsResponse
{
    bool success = false;
    std::optional<RoleSeekCounts> counts;
    std::optional<bool> pipelineMigrationNoticePending;

    static std::optional<RoleSeekCountsResponse> fromJson(const QJsonObject &object);
};
