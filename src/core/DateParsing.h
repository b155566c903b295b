#pragma once

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

// The one place the application reads server timestamps and calendar days, and the short
// date labels rows and timelines show. Stateless; safe to call from any thread.
//
// A calendar day is exactly "yyyy-MM-dd" naming a real Gregorian day. It names a day, not
// an instant: wherever it must become an instant it is read as 12:00 UTC of that day.
namespace DateParsing {

// ISO-8601 internet date-time with a zone designator, with or without fractional seconds.
// Returns the instant in UTC; a date without time, a time without zone or any other text
// gives nothing.
std::optional<QDateTime> parse(QStringView text);

// Same as parse(); the name the JSON records use.
std::optional<QDateTime> parseTimestamp(QStringView text);

// ISO-8601 in UTC with milliseconds, as request bodies carry it ("2026-01-02T03:04:05.000Z").
QString formatTimestamp(const QDateTime &instant);

// The string itself when it is a calendar day, else nothing (no trimming).
std::optional<QString> validatedCalendarDay(const std::optional<QString> &text);
// Noon UTC of the calendar day, else nothing.
std::optional<QDateTime> calendarDayDate(const std::optional<QString> &text);
// The calendar day of `instant` in UTC, whatever the user's zone.
QString calendarDayUTC(const QDateTime &instant);

// The label every label operation formats with unless told otherwise ("May 1", "10:00 AM").
QLocale posixLocale();

// "May 1" for a day of the current year (the year of `now` in `currentTimeZone`), else
// "May 1, 2023". Nothing when `day` is not a calendar day.
std::optional<QString> sourceCalendarDayLabel(const QString &day,
                                              const QDateTime &now = QDateTime::currentDateTimeUtc(),
                                              const QTimeZone &currentTimeZone = QTimeZone::systemTimeZone(),
                                              const QLocale &locale = posixLocale());
// "May 1", never with a year.
std::optional<QString> dateOnlyLabel(const QString &day, const QLocale &locale = posixLocale());
// Day label of a server timestamp in `timeZone`.
std::optional<QString> localDateLabel(const QString &timestamp,
                                      const QTimeZone &timeZone = QTimeZone::systemTimeZone(),
                                      const QLocale &locale = posixLocale());
// "May 1, 10:00 AM" of a server timestamp in `timeZone`.
std::optional<QString> minuteLabel(const QString &timestamp,
                                   const QTimeZone &timeZone = QTimeZone::systemTimeZone(),
                                   const QLocale &locale = posixLocale());
QString shortDateLabel(const QDateTime &instant,
                       const QTimeZone &timeZone = QTimeZone::systemTimeZone(),
                       const QLocale &locale = posixLocale());
QString shortMinuteLabel(const QDateTime &instant,
                         const QTimeZone &timeZone = QTimeZone::systemTimeZone(),
                         const QLocale &locale = posixLocale());

enum class ComparisonResult { Ascending = -1, Same = 0, Descending = 1 };

// Orders timeline entries that mix calendar days and timestamps. Different days are
// ordered by day alone; on the same day, entries known only to the day (a calendar-day
// string, or a day listed in `dayPrecisionDays`) are the same, others go by exact time.
// An invalid calendar-day string counts as absent.
ComparisonResult compareTimelineDates(const std::optional<QString> &leftCalendarDay,
                                      const std::optional<QDateTime> &leftDate,
                                      const std::optional<QString> &rightCalendarDay,
                                      const std::optional<QDateTime> &rightDate,
                                      const QSet<QString> &dayPrecisionDays = {});

} // namespace DateParsing
