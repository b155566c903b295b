/*
 * Converts role hints to text and back through one array indexed by the enum's numeric value, so
 * its entries must keep the enum's order; text that differs even in case gives nullopt.
 */
#include "companies/CompanyRoleHint.h"

#include <array>

namespace {

constexpr std::array<QLatin1StringView, 5> roleHintRawValues{
    QLatin1StringView("pm"), QLatin1StringView("strategy"), QLatin1StringView("operations"),
    QLatin1StringView("partnerships"), QLatin1StringView("mba")};

} // namespace

namespace CompanyRoleHints {

QString rawValue(CompanyRoleHint hint) { return roleHintRawValues[std::size_t(hint)]; }

std::optional<CompanyRoleHint> fromRawValue(QStringView raw)
{
    for (std::size_t i = 0; i < roleHintRawValues.size(); ++i) {
        if (raw == roleHintRawValues[i])
            return CompanyRoleHint(i);
    }
    return std::nullopt;
}

} // namespace CompanyRoleHints
