/*
 * Gives each measured route a stable key and a display title, and finds the route again from its
 * key. InternalDiagnosticsService files samples under the key, then uses the reverse lookup to
 * choose a title.
 */
#include "analytics/InternalPerfRoute.h"

namespace InternalPerfRoutes {

QString rawValue(InternalPerfRoute route)
{
    switch (route) {
    case InternalPerfRoute::JobsFeed: return QStringLiteral("jobs.feed");
    case InternalPerfRoute::JobsBestMatch: return QStringLiteral("jobs.best_match");
    case InternalPerfRoute::JobsLoadMore: return QStringLiteral("jobs.load_more");
    case InternalPerfRoute::CompaniesAll: return QStringLiteral("companies.all");
    case InternalPerfRoute::CompaniesFavorites: return QStringLiteral("companies.favorites");
    }
    Q_UNREACHABLE();
    return QString();
}

// For display only; unlike the raw value, this text is never parsed back here, so rewording it
// leaves the lookup intact.
QString title(InternalPerfRoute route)
{
    switch (route) {
    case InternalPerfRoute::JobsFeed: return QStringLiteral("Jobs Feed");
    case InternalPerfRoute::JobsBestMatch: return QStringLiteral("Jobs Best Match");
    case InternalPerfRoute::JobsLoadMore: return QStringLiteral("Jobs Load More");
    case InternalPerfRoute::CompaniesAll: return QStringLiteral("Companies All");
    case InternalPerfRoute::CompaniesFavorites: return QStringLiteral("Companies Favorites");
    }
    Q_UNREACHABLE();
    return QString();
}

std::optional<InternalPerfRoute> fromRawValue(QStringView raw)
{
    // The list is written out by hand, so a new route must be added here too. Otherwise its key
    // isn't recognised, and the diagnostics summary shows the key, such as "jobs.feed", in place
    // of the title.
    for (auto route : {InternalPerfRoute::JobsFeed, InternalPerfRoute::JobsBestMatch, InternalPerfRoute::JobsLoadMore,
                       InternalPerfRoute::CompaniesAll, InternalPerfRoute::CompaniesFavorites}) {
        if (raw == rawValue(route))
            return route;
    }
    return std::nullopt;
}

} // namespace InternalPerfRoutes
