#pragma once

#include <QList>
#include <QHashFunctions>
#include <QString>

#include <optional>

// The folder a job feed shows. `Applying` is the legacy folder: it can still be built
// from "applying" and then behaves like check later, but it is not among `allCases`.
enum class JobStatusFilter {
    All,
    New,
    Applying,
    Applied,
    CheckLater,
    NotInterested,
};

namespace JobStatusFilters {

// All, New, Applied, CheckLater, NotInterested.
const QList<JobStatusFilter> &allCases();

QString rawValue(JobStatusFilter filter); // client-side id ("checkLater")
std::optional<JobStatusFilter> fromRawValue(QStringView raw);
QString title(JobStatusFilter filter);
// The status the feed query sends; nothing for All (no status is sent).
std::optional<QString> apiValue(JobStatusFilter filter);

} // namespace JobStatusFilters

inline size_t qHash(JobStatusFilter filter, size_t seed = 0) { return qHash(int(filter), seed); }
