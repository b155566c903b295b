#include "resumes/InsightNumbers.h"

#include <cmath>

namespace InsightNumbers {

namespace {

// 2^63: the first double above every qint64.
constexpr double int64Bound = 9223372036854775808.0;

// The number truncated toward zero; nothing for a non-number or one outside the range.
std::optional<qint64> truncated(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = std::trunc(value.toDouble());
    if (!std::isfinite(d) || d >= int64Bound || d < -int64Bound)
        return std::nullopt;
    // A whole number the document held as an integer keeps its full 64-bit precision.
    return value.toInteger(qint64(d));
}

} // namespace

std::optional<qint64> truncatedOrEmpty(const QJsonValue &value) { return truncated(value); }

std::optional<qint64> requiredCount(const QJsonValue &value) { return truncated(value); }

std::optional<qint64> optionalScore(const QJsonValue &value) { return truncated(value); }

qint64 countOrZero(const QJsonValue &value) { return truncated(value).value_or(0); }

} // namespace InsightNumbers
