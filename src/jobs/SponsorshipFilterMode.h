#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// How the browse filters treat visa sponsorship; a session-only filter.
enum class SponsorshipFilterMode {
    All,
    ExcludeNo,
    OnlyYes,
};

namespace SponsorshipFilterModes {

const QList<SponsorshipFilterMode> &allCases();

QString rawValue(SponsorshipFilterMode mode); // "all", "exclude_no", "only_yes"; also the id
std::optional<SponsorshipFilterMode> fromRawValue(QStringView raw);
// The request value; nothing for All, which does not filter.
std::optional<QString> apiValue(SponsorshipFilterMode mode);
QString displayName(SponsorshipFilterMode mode);
bool isFiltering(SponsorshipFilterMode mode);

} // namespace SponsorshipFilterModes

inline size_t qHash(SponsorshipFilterMode mode, size_t seed = 0) { return qHash(int(mode), seed); }
