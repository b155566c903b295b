#pragma once

#include "jobs/APIJobPosting.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One page of the job feed. Decoded leniently throughout: only a body that is not a JSON
// object fails. Jobs that do not decode drop out, but `receivedJobCount` keeps the number
// the server sent, so paging still advances by the server's row count.
struct JobsResponse
{
    std::optional<bool> success;
    std::optional<QList<APIJobPosting>> jobs; // absent when "jobs" is not a list
    std::optional<qint64> total;   // "total", else the pagination object's
    std::optional<bool> hasMore;   // "hasMore", else the pagination object's
    std::optional<QString> error;
    std::optional<QString> message;
    qint64 receivedJobCount = 0;

    static std::optional<JobsResponse> fromJson(const QJsonObject &object);
};
