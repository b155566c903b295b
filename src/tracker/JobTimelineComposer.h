#pragma once

#include "jobs/JobPosting.h"
#include "tracker/JobLifecycle.h"
#include "tracker/JobTimelineContext.h"
#include "tracker/JobTimelineRow.h"
#include "tracker/JobUnavailableSignalModel.h"

#include <QList>
#include <QString>

#include <optional>

// Turns a job and its lifecycle into the ordered rows of its timeline, and builds the
// no-longer-listed banner. Pure: reads nothing but its arguments.
//
// The service's milestones are the backbone when there are any; the user's own status adds
// a row the service did not report, and the job's source dates refine or complete the
// posted rows. Rows go in date order, except that posted, reposted and applied always read
// together in that order, at the place where the first of them fell.
namespace JobTimelineComposer {

QList<JobTimelineRow> rows(const JobPosting &job, const std::optional<JobLifecycle> &lifecycle,
                           const JobTimelineContext &context = {});

// None unless the listing is gone; the caller decides by status whether to show it.
std::optional<JobUnavailableSignalModel> unavailableSignal(const std::optional<JobLifecycle> &lifecycle,
                                                           const JobTimelineContext &context = {});

// "Listed at least 3 days." from the posted day to the observation that the listing was gone.
std::optional<QString> listedAtLeastInsight(const JobLifecycle &lifecycle, const JobTimelineContext &context = {});

// Whole local days from the day "yyyy-MM-dd" to the local day of `timestamp`, never below 0.
std::optional<int> calendarDaysBetween(const QString &dateOnly, const QString &timestamp,
                                       const QTimeZone &timeZone = QTimeZone::systemTimeZone());

} // namespace JobTimelineComposer
