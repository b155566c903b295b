#pragma once

#include "jobs/JobPosting.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// How fresh a shared job is, one line per source date ("Posted 3 days ago" over "March 2,
// 2025"). Calendar arithmetic and formatting are done in Los Angeles time, whatever the
// user's own zone. Stateless and pure.
namespace JobSharingRecency {

struct Labels
{
    QString relative;
    QString absolute;
    bool operator==(const Labels &) const = default;
};

// The job's source date rows; a row whose source only knows the day becomes a day row.
QList<JobPosting::SourceDateRow> rows(const JobPosting &job);
// Nothing for a row that cannot be labelled.
std::optional<Labels> labels(const JobPosting::SourceDateRow &row, const QDateTime &now);

} // namespace JobSharingRecency
