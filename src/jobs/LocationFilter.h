#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The legacy three-way location scope of older preferences and the onboarding location step.
enum class LocationFilter {
    UsOnly,
    NonUS,
    Worldwide,
};

namespace LocationFilters {

const QList<LocationFilter> &allCases();

QString rawValue(LocationFilter filter); // "us", "non_us", "all"
std::optional<LocationFilter> fromRawValue(QStringView raw);
QString displayName(LocationFilter filter);

} // namespace LocationFilters

inline size_t qHash(LocationFilter filter, size_t seed = 0) { return qHash(int(filter), seed); }
