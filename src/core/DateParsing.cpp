#include "core/DateParsing.h"

#include <QDate>
#include <QRegularExpression>

namespace DateParsing {

namespace {

const QTimeZone &utc()
{
    static const QTimeZone zone = QTimeZone::utc();
    return zone;
}

// "yyyy-MM-dd" with ASCII digits only, the whole string.
bool hasCalendarDayShape(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7)
            continue;
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    }
    return true;
}

// The real Gregorian day the text names; an impossible day (February 30, month 13) is none.
std::optional<QDate> calendarDay(const std::optional<QString> &text)
{
    if (!text || !hasCalendarDayShape(*text))
        return std::nullopt;
    const QDate day(text->left(4).toInt(), text->mid(5, 2).toInt(), text->mid(8, 2).toInt());
    if (!day.isValid())
        return std::nullopt;
    return day;
}

// The locale's own order of day and month for a short "MMMd" / "MMMdyyyy" label.
QString dayMonthPattern(const QLocale &locale, bool withYear)
{
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    const bool dayFirst = shortFormat.indexOf(u'd') < shortFormat.indexOf(u'M');
    if (dayFirst)
        return withYear ? QStringLiteral("d MMM yyyy") : QStringLiteral("d MMM");
    return withYear ? QStringLiteral("MMM d, yyyy") : QStringLiteral("MMM d");
}

const QString &minutePattern()
{
    // Unicode "MMM d, h:mm a"; Qt spells the upper-case day period "AP".
    static const QString pattern = QStringLiteral("MMM d, h:mm AP");
    return pattern;
}

QString format(const QDateTime &instant, const QTimeZone &zone, const QLocale &locale,
               const QString &pattern)
{
    return locale.toString(instant.toTimeZone(zone), pattern);
}

} // namespace

std::optional<QDateTime> parse(QStringView text)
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

std::optional<QDateTime> parseTimestamp(QStringView text)
{
    return parse(text);
}

QString formatTimestamp(const QDateTime &instant)
{
    return instant.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QString> validatedCalendarDay(const std::optional<QString> &text)
{
    if (!calendarDay(text))
        return std::nullopt;
    return text;
}

std::optional<QDateTime> calendarDayDate(const std::optional<QString> &text)
{
    const auto day = calendarDay(text);
    if (!day)
        return std::nullopt;
    return QDateTime(*day, QTime(12, 0), utc());
}

QString calendarDayUTC(const QDateTime &instant)
{
    const QDate day = instant.toTimeZone(utc()).date();
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

QLocale posixLocale()
{
    // US English month names, order and "AM"/"PM", independent of the user's settings.
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

std::optional<QString> sourceCalendarDayLabel(const QString &day, const QDateTime &now,
                                              const QTimeZone &currentTimeZone,
                                              const QLocale &locale)
{
    const auto noon = calendarDayDate(day);
    if (!noon)
        return std::nullopt;
    const bool sameYear = noon->date().year() == now.toTimeZone(currentTimeZone).date().year();
    return format(*noon, utc(), locale, dayMonthPattern(locale, !sameYear));
}

std::optional<QString> dateOnlyLabel(const QString &day, const QLocale &locale)
{
    const auto noon = calendarDayDate(day);
    if (!noon)
        return std::nullopt;
    return format(*noon, utc(), locale, dayMonthPattern(locale, false));
}

std::optional<QString> localDateLabel(const QString &timestamp, const QTimeZone &timeZone,
                                      const QLocale &locale)
{
    const auto instant = parse(timestamp);
    if (!instant)
        return std::nullopt;
    return shortDateLabel(*instant, timeZone, locale);
}

std::optional<QString> minuteLabel(const QString &timestamp, const QTimeZone &timeZone,
                                   const QLocale &locale)
{
    const auto instant = parse(timestamp);
    if (!instant)
        return std::nullopt;
    return shortMinuteLabel(*instant, timeZone, locale);
}

QString shortDateLabel(const QDateTime &instant, const QTimeZone &timeZone, const QLocale &locale)
{
    return format(instant, timeZone, locale, dayMonthPattern(locale, false));
}

QString shortMinuteLabel(const QDateTime &instant, const QTimeZone &timeZone, const QLocale &locale)
{
    return format(instant, timeZone, locale, minutePattern());
}

namespace {

std::optional<QString> dayKey(const std::optional<QString> &calendarDayText,
                              const std::optional<QDateTime> &date)
{
    if (auto day = validatedCalendarDay(calendarDayText))
        return day;
    if (date)
        return calendarDayUTC(*date);
    return std::nullopt;
}

ComparisonResult compareExact(const std::optional<QDateTime> &left,
                              const std::optional<QDateTime> &right)
{
    if (!left || !right || *left == *right)
        return ComparisonResult::Same;
    return *left < *right ? ComparisonResult::Ascending : ComparisonResult::Descending;
}

} // namespace

ComparisonResult compareTimelineDates(const std::optional<QString> &leftCalendarDay,
                                      const std::optional<QDateTime> &leftDate,
                                      const std::optional<QString> &rightCalendarDay,
                                      const std::optional<QDateTime> &rightDate,
                                      const QSet<QString> &dayPrecisionDays)
{
    const auto leftKey = dayKey(leftCalendarDay, leftDate);
    const auto rightKey = dayKey(rightCalendarDay, rightDate);
    if (leftKey && rightKey) {
        // "yyyy-MM-dd" sorts chronologically as text.
        if (*leftKey != *rightKey)
            return *leftKey < *rightKey ? ComparisonResult::Ascending : ComparisonResult::Descending;
        const bool knownToTheDay = validatedCalendarDay(leftCalendarDay)
            || validatedCalendarDay(rightCalendarDay) || dayPrecisionDays.contains(*leftKey);
        if (knownToTheDay)
            return ComparisonResult::Same;
    }
    return compareExact(leftDate, rightDate);
}

} // namespace DateParsing
