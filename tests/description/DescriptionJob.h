#pragma once

#include "core/Json.h"
#include "jobs/APIJobDetail.h"
#include "jobs/JobPosting.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

// A job built the way the detail pane builds one: from a detail reply's JSON. `fields`
// is laid over a small complete job.
inline JobPosting descriptionTestJob(const QJsonObject &fields = {})
{
    QJsonObject json{{"id", 41},
                     {"title", "Payments Engineer"},
                     {"company", QJsonObject{{"id", 7}, {"name", "Acme"}}},
                     {"jobUrl", "https://jobs.example.com/41"}};
    for (auto it = fields.begin(); it != fields.end(); ++it)
        json.insert(it.key(), it.value());
    auto decoded = Json::decode<APIJobDetail>(QJsonDocument(json).toJson());
    if (!decoded)
        qFatal("test job did not decode");
    return JobPosting(decoded.value(), QDateTime(QDate(2026, 12, 1), QTime(12, 0), QTimeZone::utc()));
}
