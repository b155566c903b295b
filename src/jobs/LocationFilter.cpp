/*
 * Maps the three legacy location scopes to and from their stored strings and labels, using one
 * constant table for both directions.
 */
#include "jobs/LocationFilter.h"

#include <array>

namespace {

struct FilterInfo
{
    LocationFilter filter;
    QLatin1StringView raw;
    QLatin1StringView displayName;
};

// Rows must keep the enum's order, since rawValue and displayName index by its number: NonUS is 1
// and reads the second row.
constexpr std::array<FilterInfo, 3> filterTable{{
    {LocationFilter::UsOnly, QLatin1StringView("us"), QLatin1StringView("US")},
    {LocationFilter::NonUS, QLatin1StringView("non_us"), QLatin1StringView("Non-US")},
    {LocationFilter::Worldwide, QLatin1StringView("all"), QLatin1StringView("All")},
}};

} // namespace

namespace LocationFilters {

const QList<LocationFilter> &allCases()
{
    static const QList<LocationFilter> cases{LocationFilter::UsOnly, LocationFilter::NonUS, LocationFilter::Worldwide};
    return cases;
}

QString rawValue(LocationFilter filter) { return filterTable[std::size_t(filter)].raw; }

std::optional<LocationFilter> fromRawValue(QStringView raw)
{
    // Exact, case-sensitive match; callers such as LocationRegions::legacyFilter trim and
    // lower-case the text first.
    for (const auto &entry : filterTable) {
        if (raw == entry.raw)
            return entry.filter;
    }
    return std::nullopt;
}

QString displayName(LocationFilter filter) { return filterTable[std::size_t(filter)].displayName; }

} // namespace LocationFilters
