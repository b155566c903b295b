#pragma once

#include "jobs/LocationFilter.h"

#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The eight world regions of the region filter. Values compare and hash by their server string.
enum class LocationRegion {
    Us,
    Canada,
    Latam,
    Europe,
    MiddleEast,
    Africa,
    Asia,
    Oceania,
};

inline size_t qHash(LocationRegion region, size_t seed = 0) { return qHash(int(region), seed); }

using LocationRegionSet = QSet<LocationRegion>;

// One US state or Canadian province: its upper-case code and the name shown for it.
struct LocationStateOption
{
    QString abbr;
    QString name;

    bool operator==(const LocationStateOption &) const = default;
};

namespace LocationRegions {

const QList<LocationRegion> &allCases();
const LocationRegionSet &allRegions();
const LocationRegionSet &nonUSRegions(); // the seven regions other than the US

QString rawValue(LocationRegion region); // also the id
std::optional<LocationRegion> fromRawValue(QStringView raw);
QString displayName(LocationRegion region);

const QList<LocationStateOption> &usStates();       // 52 entries, D.C. and Puerto Rico included
const QList<LocationStateOption> &canadaProvinces(); // 13 entries
const QSet<QString> &usStateCodes();
const QSet<QString> &canadaProvinceCodes();
// The states of the US, the provinces of Canada; nothing for any other region.
std::optional<QList<LocationStateOption>> stateOptions(LocationRegion region);

LocationRegionSet browseDefaults(LocationFilter filter);
// The regions a stored location text stands for: "all" or empty is every region, "us" and
// "non_us" their scopes, otherwise the comma-separated region names it holds, or the US
// when it holds none.
LocationRegionSet browseDefaults(QStringView locationText);
// The canonical form of a location text: "us", "non_us", "all" or a sorted region list.
QString normalizedAPIValue(QStringView locationText);
LocationFilter legacyFilter(QStringView locationText);

// "all" for no region or all eight; otherwise the sorted server strings joined by ",".
QString apiBrowseValue(const LocationRegionSet &regions);
// "All Regions", up to three names, or "A, B +n more".
QString browseDisplaySummary(const LocationRegionSet &regions);

} // namespace LocationRegions
