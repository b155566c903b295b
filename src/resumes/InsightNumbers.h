#pragma once

#include <QJsonValue>

#include <optional>

// The whole-number fields of the resume analysis, read leniently: the analysis is produced
// by a model whose counts sometimes arrive as 10.0 or 64.5, and a fraction there should
// not cost the user the whole screen. Fractions are truncated toward zero (7.9 gives 7,
// -2.5 gives -2); a number outside the 64-bit range counts as unreadable.
namespace InsightNumbers {

// Years and graduation years: any number, truncated; anything else gives nothing.
std::optional<qint64> truncatedOrEmpty(const QJsonValue &value);
// The four match counts: any number, truncated; nothing means the record fails.
std::optional<qint64> requiredCount(const QJsonValue &value);
// Average and top score: any number, truncated; anything else gives nothing.
std::optional<qint64> optionalScore(const QJsonValue &value);
// A job's score and a gap's frequency: any number, truncated; anything else gives 0.
qint64 countOrZero(const QJsonValue &value);

} // namespace InsightNumbers
