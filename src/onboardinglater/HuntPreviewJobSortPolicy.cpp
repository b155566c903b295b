#include "onboardinglater/HuntPreviewJobSortPolicy.h"

#include "core/DateParsing.h"

#include <algorithm>

namespace HuntPreviewJobSortPolicy {

namespace {

// Earlier than any posting date, so dateless jobs sort after every dated one.
QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
}

} // namespace

QDateTime orderingInstant(const JobPosting &job)
{
    const JobPosting::DatePresentation presentation = job.datePresentation();
    if (const auto day = DateParsing::calendarDayDate(presentation.calendarDay))
        return *day;
    if (presentation.date && presentation.date->isValid())
        return *presentation.date;
    return distantPast();
}

QList<JobPosting> sorted(QList<JobPosting> jobs)
{
    // The instants are computed once per job; the lists are tiny, but a comparison that
    // rebuilt the presentation would also be needlessly easy to get inconsistent.
    QList<std::pair<QDateTime, qsizetype>> keys;
    keys.reserve(jobs.size());
    for (qsizetype i = 0; i < jobs.size(); ++i)
        keys.append({orderingInstant(jobs.at(i)), i});
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<JobPosting> ordered;
    ordered.reserve(jobs.size());
    for (const auto &key : keys)
        ordered.append(jobs.at(key.second));
    return ordered;
}

QList<JobPosting> topJobs(const QList<JobPosting> &jobs, qsizetype limit)
{
    Q_ASSERT(limit >= 0);
    return sorted(jobs).mid(0, std::max<qsizetype>(limit, 0));
}

} // namespace HuntPreviewJobSortPolicy
