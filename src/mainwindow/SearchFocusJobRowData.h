#pragma once

#include "jobs/JobPosting.h"

#include <QDateTime>
#include <QVariantMap>

// A job of the search focus workspace as the shared job row reads it: the same fields the
// job feed's rows carry, in one map.
namespace SearchFocusJobRowData {

QVariantMap rowData(const JobPosting &job, const QDateTime &now);

} // namespace SearchFocusJobRowData
