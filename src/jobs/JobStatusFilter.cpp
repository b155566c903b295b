/*
 * Gives each job folder a client id, a title and a query value. The legacy folder shares its title
 * and query value with check later but keeps its own id, so a trip through rawValue() and
 * fromRawValue() preserves it.
 */
#include "jobs/JobStatusFilter.h"

namespace JobStatusFilters {

// A new folder has to be added by hand both here and to the list in fromRawValue(); neither is
// derived from the enum.
const QList<JobStatusFilter> &allCases()
{
    static const QList<JobStatusFilter> cases{JobStatusFilter::All, JobStatusFilter::New, JobStatusFilter::Applied,
                                              JobStatusFilter::CheckLater, JobStatusFilter::NotInterested};
    return cases;
}

QString rawValue(JobStatusFilter filter)
{
    switch (filter) {
    case JobStatusFilter::All: return QStringLiteral("all");
    case JobStatusFilter::New: return QStringLiteral("new");
    case JobStatusFilter::Applying: return QStringLiteral("applying");
    case JobStatusFilter::Applied: return QStringLiteral("applied");
    case JobStatusFilter::CheckLater: return QStringLiteral("checkLater");
    case JobStatusFilter::NotInterested: return QStringLiteral("notInterested");
    }
    // Reached only by a value outside the enum, which is undefined behaviour; the return merely
    // gives the function a value on every path.
    Q_UNREACHABLE();
    return QString();
}

std::optional<JobStatusFilter> fromRawValue(QStringView raw)
{
    // Lists the folders itself because allCases() lacks Applying, and "applying" would then not be
    // recognised. Matching is exact: "checkLater" is found, "check_later" is not.
    for (auto filter : {JobStatusFilter::All, JobStatusFilter::New, JobStatusFilter::Applying, JobStatusFilter::Applied,
                        JobStatusFilter::CheckLater, JobStatusFilter::NotInterested}) {
        if (raw == rawValue(filter))
            return filter;
    }
    return std::nullopt;
}

QString title(JobStatusFilter filter)
{
    switch (filter) {
    case JobStatusFilter::All: return QStringLiteral("All");
    case JobStatusFilter::New: return QStringLiteral("New");
    case JobStatusFilter::Applying:
    case JobStatusFilter::CheckLater: return QStringLiteral("Check Later");
    case JobStatusFilter::Applied: return QStringLiteral("Applied");
    case JobStatusFilter::NotInterested: return QStringLiteral("Not Interested");
    }
    Q_UNREACHABLE();
    return QString();
}

// These spellings are not interchangeable with rawValue(): CheckLater is "check_later" here.
std::optional<QString> apiValue(JobStatusFilter filter)
{
    switch (filter) {
    case JobStatusFilter::All: return std::nullopt;
    case JobStatusFilter::New: return QStringLiteral("new");
    case JobStatusFilter::Applying:
    case JobStatusFilter::CheckLater: return QStringLiteral("check_later");
    case JobStatusFilter::Applied: return QStringLiteral("applied_confirmed");
    case JobStatusFilter::NotInterested: return QStringLiteral("not_interested");
    }
    Q_UNREACHABLE();
    return std::nullopt;
}

} // namespace JobStatusFilters
