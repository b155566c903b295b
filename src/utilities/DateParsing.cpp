#include "utilities/DateParsing.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace DateParsing {

std::optional<QDateTime> parseTimestamp(QStringView text)
{
    // Qt accepts more than ISO-8601 (and silently local time without an offset), so the
    // shape is checked first.
    static const QRegularExpression shape(QStringLiteral(
        R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{1,9})?(Z|[+-]\d{2}:?\d{2})$)"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    QString normalised = text.toString();
    // Qt parses at most millisecond precision.
    static const QRegularExpression fraction(QStringLiteral(R"(\.(\d{3})\d+)"));
    normalised.replace(fraction, QStringLiteral(".\\1"));
    QDateTime parsed = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

QString formatTimestamp(const QDateTime &instant)
{
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace DateParsing
