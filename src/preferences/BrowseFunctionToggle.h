#pragma once

#include "jobs/JobFunction.h"

#include <QSet>
#include <QStringList>

// What a click on a role family does to a choice in which the empty list means every
// family: from "all" it narrows to the clicked one, a choice that grows to the whole
// catalogue collapses back to empty.
namespace BrowseFunctionToggle {

// `current` and `catalogue` hold server strings, compared exactly.
QStringList next(const QStringList &current, const QString &clicked, const QStringList &catalogue);
// The same over families; members missing from `catalogue` are dropped.
QSet<JobFunction> nextSet(const QSet<JobFunction> &current, JobFunction clicked, const QList<JobFunction> &catalogue);

} // namespace BrowseFunctionToggle
