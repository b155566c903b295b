/*
 * Maps the sponsorship filter modes to and from their strings and labels through one table, and
 * decides through isFiltering whether a mode has a request value at all.
 */
#include "jobs/SponsorshipFilterMode.h"

#include <array>

namespace {

struct ModeInfo
{
    SponsorshipFilterMode mode;
    QLatin1StringView raw;
    // UTF-16 rather than Latin-1 like raw, because the curly quotes in the labels do not exist in
    // Latin-1.
    const char16_t *displayName;
};

// Rows must stay in enum order, as rawValue and displayName index by the enum's number: OnlyYes is
// 2, the third row.
constexpr std::array<ModeInfo, 3> sponsorshipTable{{
    {SponsorshipFilterMode::All, QLatin1StringView("all"), u"All jobs"},
    {SponsorshipFilterMode::ExcludeNo, QLatin1StringView("exclude_no"), u"Hide \u201CNo sponsorship\u201D"},
    {SponsorshipFilterMode::OnlyYes, QLatin1StringView("only_yes"), u"Only \u201CSponsors visa\u201D"},
}};

} // namespace

namespace SponsorshipFilterModes {

const QList<SponsorshipFilterMode> &allCases()
{
    static const QList<SponsorshipFilterMode> cases{SponsorshipFilterMode::All, SponsorshipFilterMode::ExcludeNo,
                                                    SponsorshipFilterMode::OnlyYes};
    return cases;
}

QString rawValue(SponsorshipFilterMode mode) { return sponsorshipTable[std::size_t(mode)].raw; }

std::optional<SponsorshipFilterMode> fromRawValue(QStringView raw)
{
    for (const auto &entry : sponsorshipTable) {
        if (raw == entry.raw)
            return entry.mode;
    }
    return std::nullopt;
}

std::optional<QString> apiValue(SponsorshipFilterMode mode)
{
    // All gives no value instead of "all", while ExcludeNo gives "exclude_no".
    if (!isFiltering(mode))
        return std::nullopt;
    return rawValue(mode);
}

QString displayName(SponsorshipFilterMode mode) { return QString::fromUtf16(sponsorshipTable[std::size_t(mode)].displayName); }

bool isFiltering(SponsorshipFilterMode mode) { return mode != SponsorshipFilterMode::All; }

} // namespace SponsorshipFilterModes
