#pragma once

#include "jobs/APIJobPosting.h"
#include "jobs/JobPosting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Job cards as the server sends them, for the preview's tests.
namespace PreviewJobs {

inline QDateTime now()
{
    return QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
}

// A card posted at an exact instant ("2026-03-05T15:00:00Z"), or without any date.
inline QJsonObject card(qint64 id, const QString &postedAt = {}, const QString &company = QStringLiteral("Acme"))
{
    QJsonObject object{{"id", id}, {"title", QStringLiteral("Role %1").arg(id)}, {"companyName", company},
                       {"companyId", 1}};
    if (!postedAt.isEmpty())
        object.insert("postedAt", postedAt);
    return object;
}

// A card known only by its calendar day.
inline QJsonObject dayCard(qint64 id, const QString &day)
{
    QJsonObject object = card(id);
    object.insert("originalPostedAt", day + QStringLiteral("T00:00:00Z"));
    object.insert("sourceDateMeta",
                  QJsonObject{{"original", QJsonObject{{"precision", "day"}, {"calendarDay", day}}}});
    return object;
}

inline JobPosting job(const QJsonObject &card)
{
    return JobPosting(*APIJobPosting::fromJson(card), now());
}

inline QList<qint64> ids(const QList<JobPosting> &jobs)
{
    QList<qint64> out;
    for (const JobPosting &job : jobs)
        out.append(job.id());
    return out;
}

inline QJsonObject page(const QJsonArray &jobs)
{
    return QJsonObject{{"success", true}, {"jobs", jobs}};
}

} // namespace PreviewJobs
