#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// A kind of role a company-filter query asks for, beyond the job functions it names.
enum class CompanyRoleHint {
    Pm,
    Strategy,
    Operations,
    Partnerships,
    Mba,
};

namespace CompanyRoleHints {

QString rawValue(CompanyRoleHint hint); // "pm", "strategy", "operations", "partnerships", "mba"
std::optional<CompanyRoleHint> fromRawValue(QStringView raw);

} // namespace CompanyRoleHints

inline size_t qHash(CompanyRoleHint hint, size_t seed = 0) { return qHash(int(hint), seed); }
