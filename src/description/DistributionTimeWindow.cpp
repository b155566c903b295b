/*
 * Maps a time window to its raw string, its label and the company count it selects. The switches
 * leave AllTime to the return after them, so that return is also the fallback. fromRawValue
 * compares against rawValue, which keeps both directions of the mapping in one place.
 */
#include "description/DistributionTimeWindow.h"

namespace DistributionTimeWindows {

QString rawValue(DistributionTimeWindow window)
{
    switch (window) {
    case DistributionTimeWindow::Last24h: return u"last24h"_qs;
    case DistributionTimeWindow::Last7d: return u"last7d"_qs;
    case DistributionTimeWindow::AllTime: break;
    }
    return u"allTime"_qs;
}

std::optional<DistributionTimeWindow> fromRawValue(QStringView raw)
{
    // A new window must join this list too, or its raw value gives nullopt.
    for (const auto window : {DistributionTimeWindow::Last24h, DistributionTimeWindow::Last7d, DistributionTimeWindow::AllTime}) {
        if (raw == rawValue(window))
            return window;
    }
    return std::nullopt;
}

QString displayName(DistributionTimeWindow window)
{
    switch (window) {
    case DistributionTimeWindow::Last24h: return u"24h"_qs;
    case DistributionTimeWindow::Last7d: return u"7d"_qs;
    case DistributionTimeWindow::AllTime: break;
    }
    return u"All"_qs;
}

qint64 count(const CompanyDistribution &company, DistributionTimeWindow window)
{
    switch (window) {
    case DistributionTimeWindow::Last24h: return company.last24h;
    case DistributionTimeWindow::Last7d: return company.last7d;
    case DistributionTimeWindow::AllTime: break;
    }
    return company.jobCount;
}

} // namespace DistributionTimeWindows
