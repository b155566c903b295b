#pragma once

#include <QDateTime>
#include <QString>

// The phrase of an instant relative to now, for rows drawn once and not refreshed:
// "in 3 hr", "5 min ago", "2 days ago", "now". The short style writes "3h", "5m", "2d".
namespace RelativeDateText {

QString abbreviated(const QDateTime &instant, const QDateTime &now);
QString shortStyle(const QDateTime &instant, const QDateTime &now);
// The abbreviated phrase of a server timestamp; the text itself when it does not parse.
QString abbreviatedOrVerbatim(const QString &timestamp, const QDateTime &now);

} // namespace RelativeDateText
