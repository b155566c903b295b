/*
 * Turns server text into instants and calendar days, and these into short labels and a timeline
 * order. A timestamp is split into numbers by position, then computed directly as milliseconds
 * since the epoch or, when a time or offset value is out of the usual range, handed to Qt.
 * Calendar days pass a shape check and then a real-date check. Labels end in one helper that
 * converts the instant to the wanted zone before formatting. The comparison reduces both sides to
 * day keys and looks at exact times only when the keys do not settle it.
 */
#include "core/DateParsing.h"

#include <QDate>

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
    // The length is tested first, so the fixed indexes below stay inside the text.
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
    // The shape check guarantees digits here, so the conversions cannot fail; only the date itself
    // can still be impossible.
    const QDate day(text->left(4).toInt(), text->mid(5, 2).toInt(), text->mid(8, 2).toInt());
    if (!day.isValid())
        return std::nullopt;
    return day;
}

// The numbers of "yyyy-MM-ddTHH:mm:ss[.f{1,9}](Z|±HH[:]mm)", ASCII digits only, the whole
// text; nothing for any other shape. Read by hand: this runs for every job of a feed page.
struct TimestampFields
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    int offsetHours = 0, offsetMinutes = 0, offsetSeconds = 0;

    // Values Qt has its own rules for (hour 24, leap seconds, odd offsets) go to Qt.
    bool inUsualRange() const
    {
        // Month and day are not tested here: parse() checks them with QDate::isValid, and Qt
        // checks them on the other path. A second of 60 fails this test and so goes to Qt.
        return hour < 24 && minute < 60 && second < 60 && offsetHours < 24 && offsetMinutes < 60;
    }
};

// The Julian day of 1970-01-01; subtracting it turns a Julian day into days since the Unix epoch.
constexpr qint64 unixEpochJulianDay = 2440588;

// Compares with ASCII bounds because QChar::isDigit also accepts the digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The number of `count` digits at `at`, or -1.
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    if (at + count > text.size())
        return -1;
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        if (!isDigit(text[i]))
            return -1;
        n = n * 10 + (text[i].unicode() - u'0');
    }
    return n;
}

bool hasSeparators(QStringView text)
{
    // Twenty is the nineteen characters up to the seconds plus at least one for the zone. Testing
    // it first keeps the indexes in range.
    return text.size() >= 20 && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' && text[13] == u':'
        && text[16] == u':';
}

// The fraction's milliseconds (Qt reads at most three digits); `at` moves past it.
std::optional<int> fractionAt(QStringView text, qsizetype &at)
{
    if (at >= text.size() || text[at] != u'.')
        return 0;
    const qsizetype first = ++at;
    int millisecond = 0;
    while (at < text.size() && isDigit(text[at])) {
        // Digits after the third are skipped, not rounded: ".1239" gives 123. They still count
        // towards the limit of nine.
        if (at - first < 3)
            millisecond = millisecond * 10 + (text[at].unicode() - u'0');
        ++at;
    }
    const qsizetype digits = at - first;
    if (digits < 1 || digits > 9)
        return std::nullopt;
    // Scales a short fraction up to milliseconds: ".5" reads as 5 and becomes 500, ".05" becomes
    // 50.
    for (qsizetype d = digits; d < 3; ++d)
        millisecond *= 10;
    return millisecond;
}

// "Z", "+HH:mm" or "+HHmm" up to the end of the text.
bool readZone(QStringView text, qsizetype at, TimestampFields &fields)
{
    if (at == text.size() - 1 && text[at] == u'Z')
        return true;
    if (at >= text.size() || (text[at] != u'+' && text[at] != u'-'))
        return false;
    const int sign = text[at] == u'-' ? -1 : 1;
    // With the sign at 19, "+05:30" has its minutes at 23 and "+0530" at 22. The end check below
    // then refuses trailing text for both forms.
    const qsizetype minutesAt = at + 3 < text.size() && text[at + 3] == u':' ? at + 4 : at + 3;
    fields.offsetHours = digitsAt(text, at + 1, 2);
    fields.offsetMinutes = digitsAt(text, minutesAt, 2);
    if (fields.offsetHours < 0 || fields.offsetMinutes < 0 || minutesAt + 2 != text.size())
        return false;
    // The sign covers hours and minutes together: "-05:30" gives -19800.
    fields.offsetSeconds = sign * (fields.offsetHours * 3600 + fields.offsetMinutes * 60);
    return true;
}

std::optional<TimestampFields> timestampFields(QStringView text)
{
    if (!hasSeparators(text))
        return std::nullopt;
    TimestampFields f;
    f.year = digitsAt(text, 0, 4);
    f.month = digitsAt(text, 5, 2);
    f.day = digitsAt(text, 8, 2);
    f.hour = digitsAt(text, 11, 2);
    f.minute = digitsAt(text, 14, 2);
    f.second = digitsAt(text, 17, 2);
    if (f.year < 0 || f.month < 0 || f.day < 0 || f.hour < 0 || f.minute < 0 || f.second < 0)
        return std::nullopt;
    qsizetype at = 19;
    const auto millisecond = fractionAt(text, at);
    // The fraction must be read first, since it moves `at` to where the zone starts; without a
    // fraction `at` stays at 19.
    if (!millisecond || !readZone(text, at, f))
        return std::nullopt;
    f.millisecond = *millisecond;
    return f;
}

// A timestamp of the right shape with a value out of the usual range: Qt decides, as it
// always did (the fraction cut to the milliseconds Qt reads).
std::optional<QDateTime> parseUnusual(QStringView text)
{
    QString normalised = text.toString();
    const qsizetype dot = normalised.indexOf(u'.');
    if (dot >= 0) {
        qsizetype end = dot + 1;
        while (end < normalised.size() && isDigit(normalised[end]))
            ++end;
        // Keeps the dot and three digits: for ".123456" the run is six long, so three characters
        // are removed from dot + 4 and the zone closes up behind ".123".
        if (end - dot - 1 > 3)
            normalised.remove(dot + 4, end - dot - 4);
    }
    const QDateTime parsed = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

// The locale's own order of day and month for a short "MMMd" / "MMMdyyyy" label.
QString dayMonthPattern(const QLocale &locale, bool withYear)
{
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    // Only the relative order in the short format counts: "dd/MM/yyyy" gives "d MMM", while
    // "M/d/yy" gives "MMM d".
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
    const auto fields = timestampFields(text);
    if (!fields)
        return std::nullopt;
    // Comes before the date check because Qt judges the whole text in these cases, date included.
    if (!fields->inUsualRange())
        return parseUnusual(text);
    if (!QDate::isValid(fields->year, fields->month, fields->day))
        return std::nullopt;
    const qint64 days = QDate(fields->year, fields->month, fields->day).toJulianDay() - unixEpochJulianDay;
    // Subtracting the offset gives UTC, and the result may be negative or exceed a day; the sum
    // below carries that into the date. For 1970-01-02T00:30:00+01:00, days is 1 and this is 1800
    // - 3600 = -1800, so the total is 84600 seconds, which is 23:30 UTC on January 1.
    const qint64 secondOfDay = (fields->hour * 60 + fields->minute) * 60 + fields->second - fields->offsetSeconds;
    return QDateTime::fromMSecsSinceEpoch((days * 86400 + secondOfDay) * 1000 + fields->millisecond, Qt::UTC);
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
    // Zero padding keeps these keys in the same form as calendar-day strings, so
    // compareTimelineDates can compare the two as text.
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
    // The day keeps its own year, while `now` is first moved to the user's zone: at 02:00 UTC on
    // January 1, a user five hours behind is still in the old year.
    const bool sameYear = noon->date().year() == now.toTimeZone(currentTimeZone).date().year();
    // Formatted in UTC, the zone the noon was built in; another zone could shift the label to a
    // neighbouring day.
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

// A valid calendar-day string wins over the date; an invalid one falls back to the date's UTC day.
// There is no key only when both are unusable.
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
    // A missing side has no order, so the pair counts as the same.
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
        // Both keys are equal here, so looking up the left one is enough. A "2026-05-01" entry is
        // therefore the same as a timestamp at 18:00 UTC that day, even though its own instant
        // would be noon.
        const bool knownToTheDay = validatedCalendarDay(leftCalendarDay)
            || validatedCalendarDay(rightCalendarDay) || dayPrecisionDays.contains(*leftKey);
        if (knownToTheDay)
            return ComparisonResult::Same;
    }
    // Reached with two timestamps of one UTC day, or when a side has no key. A side without a key
    // has no date either, so that case ends as the same.
    return compareExact(leftDate, rightDate);
}

} // namespace DateParsing
