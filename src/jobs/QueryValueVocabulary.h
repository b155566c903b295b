#pragma once

#include <QString>
#include <QStringList>

// The values each filter parameter of a job or company query may carry. A value outside
// its vocabulary is never sent: it could only come from damaged preferences or a server
// answer, and the server would read it as something else.
namespace QueryValueVocabulary {

// "us", "non_us", "all", a comma list of regions, or empty; case-insensitive.
bool isLocation(const QString &value);
// "full_time", "internship" or "all", exactly.
bool isModality(const QString &value);
// A folder's server status ("new", "check_later", "applied_confirmed", ...).
bool isStatus(const QString &value);
// "newest" or "match".
bool isSort(const QString &value);

// The known values of each list, in the given order (unknown ones dropped).
QStringList internshipLevels(const QStringList &values);
QStringList experienceRanges(const QStringList &values);
// Normalised lists: lower-case pieces, compared case-insensitively.
QStringList workArrangements(const QStringList &normalized);
QStringList usStates(const QStringList &normalized);
QStringList caProvinces(const QStringList &normalized);

} // namespace QueryValueVocabulary
