#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// The legacy bands of professional experience that older preferences still carry.
enum class ExperienceRange {
    ZeroToTwo,
    TwoToFour,
    FourToSix,
    SixPlus,
};

namespace ExperienceRanges {

const QList<ExperienceRange> &allCases();
// The bands a picker offers: all of them, in order.
const QList<ExperienceRange> &selectableCases();

QString rawValue(ExperienceRange range); // "0-2", "2-4", "4-6", "6+"; also the id
std::optional<ExperienceRange> fromRawValue(QStringView raw);
QString displayName(ExperienceRange range);

} // namespace ExperienceRanges

inline size_t qHash(ExperienceRange range, size_t seed = 0) { return qHash(int(range), seed); }
