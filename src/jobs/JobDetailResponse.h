#pragma once

#include "jobs/APIJobDetail.h"

#include <QJsonObject>

#include <optional>

// The decoded detail of one job.
struct JobDetailResponse
{
    bool success = false;
    std::optional<APIJobDetail> job;

    static std::optional<JobDetailResponse> fromJson(const QJsonObject &object);
};
