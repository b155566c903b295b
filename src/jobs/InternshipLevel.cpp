/*
 * Maps internship levels to their request strings and labels, and request strings back to levels,
 * through one constant table.
 */
#include "jobs/InternshipLevel.h"

#include <array>

namespace {

struct LevelInfo
{
    InternshipLevel level;
    QLatin1StringView raw;
    QLatin1StringView displayName;
};

// Rows stand in the enum's order, because rawValue and displayName index by the enum's integer
// value: Mba is 2 and reads the third row. A reordered row would give a level another's text, and
// a new level needs a row here and an entry in allCases.
constexpr std::array<LevelInfo, 4> levelTable{{
    {InternshipLevel::Undergraduate, QLatin1StringView("undergraduate"), QLatin1StringView("Undergraduate")},
    {InternshipLevel::Graduate, QLatin1StringView("graduate"), QLatin1StringView("Graduate")},
    {InternshipLevel::Mba, QLatin1StringView("mba"), QLatin1StringView("MBA")},
    {InternshipLevel::NotSpecified, QLatin1StringView("not_specified"), QLatin1StringView("Not Specified")},
}};

} // namespace

namespace InternshipLevels {

const QList<InternshipLevel> &allCases()
{
    static const QList<InternshipLevel> cases{InternshipLevel::Undergraduate, InternshipLevel::Graduate,
                                              InternshipLevel::Mba, InternshipLevel::NotSpecified};
    return cases;
}

QString rawValue(InternshipLevel level) { return levelTable[std::size_t(level)].raw; }

std::optional<InternshipLevel> fromRawValue(QStringView raw)
{
    for (const auto &entry : levelTable) {
        if (raw == entry.raw)
            return entry.level;
    }
    return std::nullopt;
}

QString displayName(InternshipLevel level) { return levelTable[std::size_t(level)].displayName; }

} // namespace InternshipLevels
