/*
 * Maps the experience bands to their stored text and their display text and back. One constant
 * table serves both directions: the enum value indexes it directly, while parsing searches it row
 * by row.
 */
#include "jobs/ExperienceRange.h"

#include <array>

namespace {

struct RangeInfo
{
    ExperienceRange range;
    QLatin1StringView raw;
    QLatin1StringView displayName;
};

// Rows must stand in the order of the enumerators, because lookups use the enum value as the
// index: SixPlus is 3 and must be the fourth row. A new band needs a row here, a larger array size
// and an entry in allCases.
constexpr std::array<RangeInfo, 4> rangeTable{{
    {ExperienceRange::ZeroToTwo, QLatin1StringView("0-2"), QLatin1StringView("0-2 years")},
    {ExperienceRange::TwoToFour, QLatin1StringView("2-4"), QLatin1StringView("2-4 years")},
    {ExperienceRange::FourToSix, QLatin1StringView("4-6"), QLatin1StringView("4-6 years")},
    {ExperienceRange::SixPlus, QLatin1StringView("6+"), QLatin1StringView("6+ years")},
}};

} // namespace

namespace ExperienceRanges {

const QList<ExperienceRange> &allCases()
{
    // A function-level static, so the returned reference stays valid for callers that hold on to
    // it.
    static const QList<ExperienceRange> cases{ExperienceRange::ZeroToTwo, ExperienceRange::TwoToFour,
                                              ExperienceRange::FourToSix, ExperienceRange::SixPlus};
    return cases;
}

const QList<ExperienceRange> &selectableCases() { return allCases(); }

QString rawValue(ExperienceRange range) { return rangeTable[std::size_t(range)].raw; }

// The match is exact: "6+" gives SixPlus, while "6+ years" or " 6+" gives nullopt.
std::optional<ExperienceRange> fromRawValue(QStringView raw)
{
    for (const auto &entry : rangeTable) {
        if (raw == entry.raw)
            return entry.range;
    }
    return std::nullopt;
}

QString displayName(ExperienceRange range) { return rangeTable[std::size_t(range)].displayName; }

} // namespace ExperienceRanges
