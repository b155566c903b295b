#pragma once

#include "core/Json.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

// Whether a posting offers visa sponsorship. A job whose server string is missing or
// unknown has no value, which is not the same as `Unknown` ("Not mentioned").
enum class SponsorshipStatus {
    Yes,
    No,
    Unknown,
};

namespace SponsorshipStatuses {

QString rawValue(SponsorshipStatus status);
std::optional<SponsorshipStatus> fromRawValue(QStringView raw);
QString displayName(SponsorshipStatus status);

} // namespace SponsorshipStatuses

inline size_t qHash(SponsorshipStatus status, size_t seed = 0) { return qHash(int(status), seed); }

// JSON form: the server string; any other string fails the decode.
template<>
std::optional<SponsorshipStatus> Json::fromValue<SponsorshipStatus>(const QJsonValue &value);
