#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// Where the work happens; a session-only browse filter.
enum class JobWorkArrangement {
    Remote,
    Hybrid,
    InPerson,
    Unspecified,
};

namespace JobWorkArrangements {

const QList<JobWorkArrangement> &allCases();

QString rawValue(JobWorkArrangement arrangement); // "remote", "hybrid", "in_person", "unspecified"; also the id
std::optional<JobWorkArrangement> fromRawValue(QStringView raw);
QString displayName(JobWorkArrangement arrangement);

} // namespace JobWorkArrangements

inline size_t qHash(JobWorkArrangement arrangement, size_t seed = 0) { return qHash(int(arrangement), seed); }
