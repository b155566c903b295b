#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>

// The one place the application reads server timestamps and calendar days.
namespace DateParsing {

// ISO-8601 timestamp, with or without fractional seconds, "Z" or a numeric offset.
// Returns the instant in UTC, or nothing for any other text.
std::optional<QDateTime> parseTimestamp(QStringView text);

// ISO-8601 in UTC with milliseconds, as request bodies carry it ("2026-01-02T03:04:05.000Z").
QString formatTimestamp(const QDateTime &instant);

} // namespace DateParsing
