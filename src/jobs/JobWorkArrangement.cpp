/*
 * Maps the work arrangements to and from their server strings and labels through one constant
 * table, which is indexed by enum value in one direction and searched by string in the other.
 */
#include "jobs/JobWorkArrangement.h"

#include <array>

namespace {

struct ArrangementInfo
{
    JobWorkArrangement arrangement;
    QLatin1StringView raw;
    QLatin1StringView displayName;
};

// Rows must stand in enum order, because rawValue and displayName use the enum's number as the
// index: InPerson is 2 and so reads the third row. A new case needs its row here and an entry in
// allCases.
constexpr std::array<ArrangementInfo, 4> arrangementTable{{
    {JobWorkArrangement::Remote, QLatin1StringView("remote"), QLatin1StringView("Remote")},
    {JobWorkArrangement::Hybrid, QLatin1StringView("hybrid"), QLatin1StringView("Hybrid")},
    {JobWorkArrangement::InPerson, QLatin1StringView("in_person"), QLatin1StringView("In person")},
    {JobWorkArrangement::Unspecified, QLatin1StringView("unspecified"), QLatin1StringView("Unspecified")},
}};

} // namespace

namespace JobWorkArrangements {

const QList<JobWorkArrangement> &allCases()
{
    static const QList<JobWorkArrangement> cases{JobWorkArrangement::Remote, JobWorkArrangement::Hybrid,
                                                 JobWorkArrangement::InPerson, JobWorkArrangement::Unspecified};
    return cases;
}

QString rawValue(JobWorkArrangement arrangement) { return arrangementTable[std::size_t(arrangement)].raw; }

std::optional<JobWorkArrangement> fromRawValue(QStringView raw)
{
    // The comparison is exact, so "remote" matches and "Remote" does not.
    for (const auto &entry : arrangementTable) {
        if (raw == entry.raw)
            return entry.arrangement;
    }
    return std::nullopt;
}

QString displayName(JobWorkArrangement arrangement) { return arrangementTable[std::size_t(arrangement)].displayName; }

} // namespace JobWorkArrangements
