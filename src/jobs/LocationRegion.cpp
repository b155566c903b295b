/*
 * Holds the region vocabulary with its US and Canadian subdivisions, and converts between location
 * texts, region sets and the older three-way scope. Texts are trimmed and lower-cased, then parsed
 * by browseDefaults into a set; apiBrowseValue turns a set back into a canonical string and
 * browseDisplaySummary into a label. normalizedAPIValue and legacyFilter are built on that
 * parsing. The shared lists and sets are function-local statics, built on first use from the
 * constant tables and handed out by const reference.
 */
#include "jobs/LocationRegion.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

struct RegionInfo
{
    LocationRegion region;
    QLatin1StringView raw;
    QLatin1StringView displayName;
};

// Rows must follow the enum's order, because rawValue and displayName index by its number.
// allCases is built from this table, so a region without a row would also be missing from
// allRegions and nonUSRegions.
constexpr std::array<RegionInfo, 8> regionTable{{
    {LocationRegion::Us, QLatin1StringView("us"), QLatin1StringView("US")},
    {LocationRegion::Canada, QLatin1StringView("canada"), QLatin1StringView("Canada")},
    {LocationRegion::Latam, QLatin1StringView("latam"), QLatin1StringView("Latin America")},
    {LocationRegion::Europe, QLatin1StringView("europe"), QLatin1StringView("Europe")},
    {LocationRegion::MiddleEast, QLatin1StringView("middle_east"), QLatin1StringView("Middle East")},
    {LocationRegion::Africa, QLatin1StringView("africa"), QLatin1StringView("Africa")},
    {LocationRegion::Asia, QLatin1StringView("asia"), QLatin1StringView("Asia")},
    {LocationRegion::Oceania, QLatin1StringView("oceania"), QLatin1StringView("Oceania")},
}};

// Codes are upper case, and callers must match that before looking one up in usStateCodes. The row
// order is the order usStates returns.
const char *const usStateTable[][2] = {
    {"AL", "Alabama"}, {"AK", "Alaska"}, {"AZ", "Arizona"}, {"AR", "Arkansas"},
    {"CA", "California"}, {"CO", "Colorado"}, {"CT", "Connecticut"}, {"DC", "D.C."},
    {"DE", "Delaware"}, {"FL", "Florida"}, {"GA", "Georgia"}, {"HI", "Hawaii"},
    {"ID", "Idaho"}, {"IL", "Illinois"}, {"IN", "Indiana"}, {"IA", "Iowa"},
    {"KS", "Kansas"}, {"KY", "Kentucky"}, {"LA", "Louisiana"}, {"ME", "Maine"},
    {"MD", "Maryland"}, {"MA", "Massachusetts"}, {"MI", "Michigan"}, {"MN", "Minnesota"},
    {"MS", "Mississippi"}, {"MO", "Missouri"}, {"MT", "Montana"}, {"NE", "Nebraska"},
    {"NV", "Nevada"}, {"NH", "New Hampshire"}, {"NJ", "New Jersey"}, {"NM", "New Mexico"},
    {"NY", "New York"}, {"NC", "North Carolina"}, {"ND", "North Dakota"}, {"OH", "Ohio"},
    {"OK", "Oklahoma"}, {"OR", "Oregon"}, {"PA", "Pennsylvania"}, {"RI", "Rhode Island"},
    {"SC", "South Carolina"}, {"SD", "South Dakota"}, {"TN", "Tennessee"}, {"TX", "Texas"},
    {"UT", "Utah"}, {"VT", "Vermont"}, {"VA", "Virginia"}, {"WA", "Washington"},
    {"WV", "West Virginia"}, {"WI", "Wisconsin"}, {"WY", "Wyoming"}, {"PR", "Puerto Rico"},
};

const char *const canadaProvinceTable[][2] = {
    {"AB", "Alberta"}, {"BC", "British Columbia"}, {"MB", "Manitoba"}, {"NB", "New Brunswick"},
    {"NL", "Newfoundland"}, {"NS", "Nova Scotia"}, {"ON", "Ontario"}, {"PE", "P.E.I."},
    {"QC", "Quebec"}, {"SK", "Saskatchewan"}, {"NT", "Northwest Territories"}, {"NU", "Nunavut"},
    {"YT", "Yukon"},
};

// Takes the table by array reference so that N is deduced from it; a table that has decayed to a
// pointer will not compile here.
template<std::size_t N>
QList<LocationStateOption> optionsOf(const char *const (&rows)[N][2])
{
    QList<LocationStateOption> out;
    out.reserve(qsizetype(N));
    for (const auto &row : rows)
        out.append({QString::fromLatin1(row[0]), QString::fromLatin1(row[1])});
    return out;
}

QSet<QString> codesOf(const QList<LocationStateOption> &options)
{
    QSet<QString> out;
    for (const auto &option : options)
        out.insert(option.abbr);
    return out;
}

// Shared by the text parsers below, so " US " and "us" mean the same to all of them.
QString trimmedLower(QStringView text) { return text.trimmed().toString().toLower(); }

} // namespace

namespace LocationRegions {

const QList<LocationRegion> &allCases()
{
    static const QList<LocationRegion> cases = [] {
        QList<LocationRegion> out;
        for (const auto &entry : regionTable)
            out.append(entry.region);
        return out;
    }();
    return cases;
}

const LocationRegionSet &allRegions()
{
    static const LocationRegionSet regions(allCases().cbegin(), allCases().cend());
    return regions;
}

const LocationRegionSet &nonUSRegions()
{
    static const LocationRegionSet regions = [] {
        // Copies the full set and removes the US, so a region added to the table joins this set
        // without a change here.
        LocationRegionSet out = allRegions();
        out.remove(LocationRegion::Us);
        return out;
    }();
    return regions;
}

QString rawValue(LocationRegion region) { return regionTable[std::size_t(region)].raw; }

std::optional<LocationRegion> fromRawValue(QStringView raw)
{
    for (const auto &entry : regionTable) {
        if (raw == entry.raw)
            return entry.region;
    }
    return std::nullopt;
}

QString displayName(LocationRegion region) { return regionTable[std::size_t(region)].displayName; }

const QList<LocationStateOption> &usStates()
{
    static const QList<LocationStateOption> options = optionsOf(usStateTable);
    return options;
}

const QList<LocationStateOption> &canadaProvinces()
{
    static const QList<LocationStateOption> options = optionsOf(canadaProvinceTable);
    return options;
}

const QSet<QString> &usStateCodes()
{
    static const QSet<QString> codes = codesOf(usStates());
    return codes;
}

const QSet<QString> &canadaProvinceCodes()
{
    static const QSet<QString> codes = codesOf(canadaProvinces());
    return codes;
}

// An empty optional means the region has no subdivisions to offer, which a caller can tell apart
// from an empty list.
std::optional<QList<LocationStateOption>> stateOptions(LocationRegion region)
{
    if (region == LocationRegion::Us)
        return usStates();
    if (region == LocationRegion::Canada)
        return canadaProvinces();
    return std::nullopt;
}

LocationRegionSet browseDefaults(LocationFilter filter)
{
    switch (filter) {
    case LocationFilter::UsOnly:
        return {LocationRegion::Us};
    case LocationFilter::NonUS:
        return nonUSRegions();
    case LocationFilter::Worldwide:
        // Leaves the switch for the allRegions return below.
        break;
    }
    return allRegions();
}

LocationRegionSet browseDefaults(QStringView locationText)
{
    const QString text = trimmedLower(locationText);
    // The scope words are handled before splitting because "all" and "non_us" are not region
    // names; in the loop below they would be dropped and the result would fall back to the US.
    if (text.isEmpty() || text == u"all")
        return allRegions();
    if (text == u"us")
        return {LocationRegion::Us};
    if (text == u"non_us")
        return nonUSRegions();
    LocationRegionSet regions;
    // Unknown pieces are skipped one by one: "europe, mars, asia" gives Europe and Asia.
    for (const QString &piece : text.split(u',', Qt::SkipEmptyParts)) {
        if (const auto region = fromRawValue(piece.trimmed()))
            regions.insert(*region);
    }
    // Reached when no piece was a region, as with "mars" or a lone ",". Only a blank text or "all"
    // means every region, so unreadable text narrows to the US instead of widening.
    if (regions.isEmpty())
        return {LocationRegion::Us};
    return regions;
}

QString normalizedAPIValue(QStringView locationText)
{
    const QString text = trimmedLower(locationText);
    // Scope words pass through unchanged. Without this, "non_us" would come back as a list of
    // seven regions, since apiBrowseValue has no short form for that set. Other texts are rebuilt:
    // "Europe, asia" becomes "asia,europe", a blank text "all" and "mars" "us".
    if (text == u"us" || text == u"non_us" || text == u"all")
        return text;
    return apiBrowseValue(browseDefaults(text));
}

LocationFilter legacyFilter(QStringView locationText)
{
    const QString text = trimmedLower(locationText);
    // A blank text matches no scope here, but browseDefaults turns it into all regions and so into
    // Worldwide.
    if (const auto scope = LocationFilters::fromRawValue(text))
        return *scope;
    const LocationRegionSet regions = browseDefaults(text);
    if (regions == LocationRegionSet{LocationRegion::Us})
        return LocationFilter::UsOnly;
    if (regions == nonUSRegions())
        return LocationFilter::NonUS;
    // The three scopes cannot express other selections, so those widen: "canada" alone also gives
    // Worldwide.
    return LocationFilter::Worldwide;
}

QString apiBrowseValue(const LocationRegionSet &regions)
{
    // An empty set counts as no restriction, so it reads the same as the full one.
    if (regions.isEmpty() || regions == allRegions())
        return QStringLiteral("all");
    QStringList values;
    for (LocationRegion region : regions)
        values.append(rawValue(region));
    // QSet iterates in no fixed order; sorting makes equal sets give equal strings, for example
    // "asia,us" for the US and Asia.
    std::sort(values.begin(), values.end());
    return values.join(u',');
}

QString browseDisplaySummary(const LocationRegionSet &regions)
{
    if (regions.isEmpty() || regions == allRegions())
        return QStringLiteral("All Regions");
    QStringList names;
    for (LocationRegion region : regions)
        names.append(displayName(region));
    std::sort(names.begin(), names.end());
    if (names.size() <= 3)
        return names.join(QStringLiteral(", "));
    // At least four names remain here, so both indexes are valid. Africa, Asia, Canada and Europe
    // give "Africa, Asia +2 more". The first arg call fills %1 and %2 together and the second
    // fills %3.
    return QStringLiteral("%1, %2 +%3 more").arg(names[0], names[1]).arg(names.size() - 2);
}

} // namespace LocationRegions
