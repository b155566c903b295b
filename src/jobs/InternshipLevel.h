#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The internship levels a user can narrow internships to.
enum class InternshipLevel {
    Undergraduate,
    Graduate,
    Mba,
    NotSpecified,
};

namespace InternshipLevels {

const QList<InternshipLevel> &allCases();

QString rawValue(InternshipLevel level); // "undergraduate", "graduate", "mba", "not_specified"; also the id
// Exact, case-sensitive match; nothing for any other text ("MBA", "phd").
std::optional<InternshipLevel> fromRawValue(QStringView raw);
QString displayName(InternshipLevel level);

} // namespace InternshipLevels

inline size_t qHash(InternshipLevel level, size_t seed = 0) { return qHash(int(level), seed); }
