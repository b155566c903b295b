#pragma once

#include "jobs/JobPosting.h"

#include <QDateTime>
#include <QList>

// The newest-first order of both hunt preview lanes. A job dated by calendar day only
// counts as noon UTC of that day, so it sorts after a same-day job later than noon and
// before one earlier; jobs without a date go last. Equal instants keep their input order.
namespace HuntPreviewJobSortPolicy {

QDateTime orderingInstant(const JobPosting &job);
QList<JobPosting> sorted(QList<JobPosting> jobs);
// The first `limit` jobs of `sorted` (all when fewer); `limit` is not negative.
QList<JobPosting> topJobs(const QList<JobPosting> &jobs, qsizetype limit = 3);

} // namespace HuntPreviewJobSortPolicy
