#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// The order of the job feed.
enum class JobSort {
    Newest,
    Match,
};

namespace JobSorts {

QString rawValue(JobSort sort);
std::optional<JobSort> fromRawValue(QStringView raw);

} // namespace JobSorts

inline size_t qHash(JobSort sort, size_t seed = 0) { return qHash(int(sort), seed); }
