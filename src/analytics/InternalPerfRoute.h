#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// A measured list load; the raw value keys its latency history.
enum class InternalPerfRoute {
    JobsFeed,
    JobsBestMatch,
    JobsLoadMore,
    CompaniesAll,
    CompaniesFavorites,
};

namespace InternalPerfRoutes {

QString rawValue(InternalPerfRoute route);
QString title(InternalPerfRoute route);
std::optional<InternalPerfRoute> fromRawValue(QStringView raw);

} // namespace InternalPerfRoutes

inline size_t qHash(InternalPerfRoute route, size_t seed = 0) { return qHash(int(route), seed); }
