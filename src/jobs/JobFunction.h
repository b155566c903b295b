#pragma once

#include "core/Json.h"

#include <QColor>
#include <QList>
#include <QHashFunctions>
#include <QString>

#include <optional>

// The role family of a job. Values compare and hash by their server string.
enum class JobFunction {
    Product,
    Engineering,
    Design,
    Data,
    Marketing,
    Sales,
    Partnerships,
    Finance,
    Strategy,
    Operations,
    People,
    Legal,
    Support,
    Other,
};

namespace JobFunctions {

// The fourteen families in display order.
const QList<JobFunction> &allCases();

QString rawValue(JobFunction function); // server string, also the id
// Exact, case-sensitive match; nothing for any other text.
std::optional<JobFunction> fromRawValue(QStringView raw);

QString displayName(JobFunction function);
QString icon(JobFunction function); // symbol name, mapped to an icon by the screens
QColor color(JobFunction function);

// The known families among `functions` (trimmed, lower-cased), sorted and without repeats;
// empty when every family is there, which means all roles.
QStringList canonicalList(const QStringList &functions);

} // namespace JobFunctions

inline size_t qHash(JobFunction function, size_t seed = 0) { return qHash(int(function), seed); }

// JSON form: the server string; any other string fails the decode.
template<>
std::optional<JobFunction> Json::fromValue<JobFunction>(const QJsonValue &value);
