#pragma once

#include <QString>

#include <optional>

// The two pure rules of an offer: whether its build is newer than the installed one, and the
// version label the toast and the alerts show.
namespace UpdateOfferPolicy {

// Numeric comparison: runs of digits compare as numbers (1.10 after 1.9), everything else
// character by character. No installed build, or an empty one: every offer is newer.
bool isNewer(const QString &offeredBuild, const std::optional<QString> &installedBuild);
// Negative, zero or positive as `a` sorts before, with or after `b` numerically.
int compareNumerically(const QString &a, const QString &b);
// "2.3.1" with build "812" and "2.3.1.812" with build "812" both give "2.3.1 (812)";
// "812" with build "812" gives "812".
QString displayLabel(const QString &shortVersion, const QString &build);

} // namespace UpdateOfferPolicy
