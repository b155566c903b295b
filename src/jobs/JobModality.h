#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

// Which kinds of role the user browses. Values compare and hash by their server string.
enum class JobModality {
    FullTime,
    Internship,
    All,
};

namespace JobModalities {

const QList<JobModality> &allCases();

QString rawValue(JobModality modality); // "full_time", "internship", "all"
// Exact, case-sensitive match; nothing for any other text ("FULL_TIME", "fulltime").
std::optional<JobModality> fromRawValue(QStringView raw);
QString displayName(JobModality modality);

bool includesFullTime(JobModality modality);
bool includesInternships(JobModality modality);

} // namespace JobModalities

inline size_t qHash(JobModality modality, size_t seed = 0) { return qHash(int(modality), seed); }
