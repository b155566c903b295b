#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The salary of a listing card. The bounds are whole numbers: a fractional bound, or one
// sent as text, fails the range (the card then has none).
struct SalaryRange
{
    std::optional<qint64> min;
    std::optional<qint64> max;
    std::optional<QString> currency;
    std::optional<QString> period;

    static std::optional<SalaryRange> fromJson(const QJsonObject &object);
    bool operator==(const SalaryRange &) const = default;
};

size_t qHash(const SalaryRange &range, size_t seed = 0);
