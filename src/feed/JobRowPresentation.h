#pragma once

#include "jobs/JobPosting.h"

#include <QDateTime>
#include <QString>

#include <optional>

// What a job row shows besides the record's own fields: the badges, the location and
// date texts, the match colour and the one spoken label of the row. Pure functions.
namespace JobRowPresentation {

// "Series B · $850M"; none without an allowed stage (a valuation alone is never shown).
std::optional<QString> fundingBadgeText(const JobPosting &job);
// "YC W21"; none for a missing or blank batch.
std::optional<QString> acceleratorBadgeText(const JobPosting &job);
// The first location with "+N more", else the display location.
QString locationLabel(const JobPosting &job);
// The activity date, or the presentation's label when the job has no date.
QString dateText(const JobPosting &job, const QDateTime &now);
// "Applied", "Not interested", "Check later"; empty for an open job.
QString statusWord(const std::optional<JobUserStatus> &status);
QString accessibilityLabel(const JobPosting &job, const QDateTime &now);

} // namespace JobRowPresentation
