/*
 * Converts the feed order to and from its text, matching exactly and giving nothing, not a
 * default, for unknown text.
 */
#include "jobs/JobSort.h"

namespace JobSorts {

QString rawValue(JobSort sort)
{
    return sort == JobSort::Newest ? QStringLiteral("newest") : QStringLiteral("match");
}

std::optional<JobSort> fromRawValue(QStringView raw)
{
    if (raw == u"newest")
        return JobSort::Newest;
    if (raw == u"match")
        return JobSort::Match;
    return std::nullopt;
}

} // namespace JobSorts
