/*
 * Runs tables of text and dates through the date functions and pins down what they accept, what
 * they refuse and the exact text they return. Qt Test calls the slot named X_data first, then runs
 * X once for each row added there, and QFETCH reads the cells by column name and type. Expected
 * instants are built in UTC by the helpers in the anonymous namespace. The label tests pass in the
 * current time and the zone wherever the compared text depends on them, so the machine's clock and
 * zone do not matter. Refused input is expected to give an empty optional.
 */
#include "harness/TestRegistry.h"
#include "core/DateParsing.h"

#include <QTest>

using namespace DateParsing;

namespace {

// An impossible date such as February 30 gives an invalid QDateTime, which the tables read as
// refused or absent, so a typing slip in a row changes its meaning instead of failing here.
QDateTime utcAt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), QTimeZone::utc());
}

// The flag alone decides: an empty text with present left true is still a value, not an absent
// one.
std::optional<QString> optionalText(const QString &text, bool present = true)
{
    return present ? std::optional<QString>(text) : std::nullopt;
}

// Table columns hold a plain QDateTime, so an invalid date marks an absent one and becomes nullopt
// here.
std::optional<QDateTime> optionalDate(const QDateTime &date)
{
    return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs a test with its table by name
// alone. Renaming parsesTimestamps without parsesTimestamps_data would leave the test with no rows
// to fetch from.
class TestDateParsing : public QObject
{
    Q_OBJECT

private slots:
    void parsesTimestamps_data();
    void parsesTimestamps();
    void formatsTimestampsForRequests();
    void validatesCalendarDays_data();
    void validatesCalendarDays();
    void calendarDayIsNoonUtc();
    void calendarDayOfInstantIsTakenInUtc();
    void sourceDayLabelShowsYearOnlyOutsideTheCurrentYear_data();
    void sourceDayLabelShowsYearOnlyOutsideTheCurrentYear();
    void labels_data();
    void labels();
    void labelsRefuseUnreadableText();
    void labelsFollowTheLocaleOrder();
    void ordersTimelineDates_data();
    void ordersTimelineDates();
};

void TestDateParsing::parsesTimestamps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected"); // invalid: refused

    QTest::newRow("fraction") << "2024-05-01T10:00:00.123Z" << utcAt(2024, 5, 1, 10, 0, 0, 123);
    QTest::newRow("no fraction") << "2024-05-01T10:00:00Z" << utcAt(2024, 5, 1, 10);
    QTest::newRow("microseconds") << "2024-05-01T10:00:00.123456Z" << utcAt(2024, 5, 1, 10, 0, 0, 123);
    QTest::newRow("offset") << "2024-05-01T12:00:00+02:00" << utcAt(2024, 5, 1, 10);
    // A fraction is read by place value, so .5 is 500 ms and not 5 ms. Subtracting the offset of
    // -5 hours turns 05:00 into 10:00 UTC.
    QTest::newRow("negative offset") << "2024-05-01T05:00:00.5-05:00" << utcAt(2024, 5, 1, 10, 0, 0, 500);
    QTest::newRow("offset without colon") << "2024-05-01T12:30:00+0230" << utcAt(2024, 5, 1, 10);
    // 01:00 minus three hours is 22:00 on the day before, so the month changes too.
    QTest::newRow("offset across midnight") << "2024-05-01T01:00:00+03:00" << utcAt(2024, 4, 30, 22);
    // Digits past the millisecond are cut off, not rounded: .987654321 would round to 988, but 987
    // is expected. The microseconds row cannot show this, since .123456 gives 123 either way.
    QTest::newRow("nine fraction digits") << "2024-05-01T10:00:00.987654321Z" << utcAt(2024, 5, 1, 10, 0, 0, 987);
    // Nine fraction digits are the limit; a tenth makes the whole text refused instead of being
    // cut off.
    QTest::newRow("ten fraction digits") << "2024-05-01T10:00:00.9876543210Z" << QDateTime();
    QTest::newRow("empty fraction") << "2024-05-01T10:00:00.Z" << QDateTime();
    QTest::newRow("lower-case zone") << "2024-05-01T10:00:00z" << QDateTime();
    QTest::newRow("offset minutes 60") << "2024-05-01T10:00:00+01:60" << QDateTime();
    QTest::newRow("trailing text") << "2024-05-01T10:00:00Zjunk" << QDateTime();
    QTest::newRow("date only") << "2024-05-01" << QDateTime();
    QTest::newRow("no zone") << "2024-05-01T10:00:00" << QDateTime();
    QTest::newRow("no seconds") << "2024-05-01T10:00Z" << QDateTime();
    QTest::newRow("space separator") << "2024-05-01 10:00:00Z" << QDateTime();
    QTest::newRow("leading blank") << " 2024-05-01T10:00:00Z" << QDateTime();
    // The shape is right but February 2024 ends on the 29th, so the date itself has to be checked
    // and must not roll over into March.
    QTest::newRow("impossible day") << "2024-02-30T10:00:00Z" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
    QTest::newRow("words") << "yesterday" << QDateTime();
}

void TestDateParsing::parsesTimestamps()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const auto parsed = parse(text);
    // Comparing has_value() first means a wrong refusal fails here, before anything is
    // dereferenced.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed) {
        QCOMPARE(*parsed, expected);
        // Equality of two QDateTime values compares the instant only, so a result left at +02:00
        // would pass the line above. The UTC form needs its own check.
        QCOMPARE(parsed->timeSpec(), Qt::UTC);
    }
    QCOMPARE(parseTimestamp(text), parsed);
}

void TestDateParsing::formatsTimestampsForRequests()
{
    const QDateTime instant = utcAt(2026, 1, 2, 3, 4, 5);
    // The instant has zero milliseconds, yet the three digits are still written.
    QCOMPARE(formatTimestamp(instant), QStringLiteral("2026-01-02T03:04:05.000Z"));
    QCOMPARE(parse(formatTimestamp(instant)), instant);
}

void TestDateParsing::validatesCalendarDays_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");

    QTest::newRow("ordinary") << "2024-05-01" << true;
    QTest::newRow("leap day") << "2024-02-29" << true;
    // 2023 is not divisible by four, so the day that passes in the row above is refused here.
    QTest::newRow("leap day of a common year") << "2023-02-29" << false;
    QTest::newRow("month 13") << "2024-13-01" << false;
    QTest::newRow("month 0") << "2024-00-10" << false;
    QTest::newRow("day 0") << "2024-05-00" << false;
    QTest::newRow("day 31 of a 30-day month") << "2024-04-31" << false;
    QTest::newRow("one-digit month") << "2024-1-01" << false;
    QTest::newRow("leading blank") << " 2024-05-01" << false;
    QTest::newRow("trailing blank") << "2024-05-01 " << false;
    QTest::newRow("timestamp") << "2024-05-01T00:00:00Z" << false;
    QTest::newRow("slashes") << "2024/05/01" << false;
    // The year is written in Arabic-Indic digits, which Unicode also classes as decimal digits. A
    // check based on QChar::isDigit() would let them through.
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("٢٠٢٤-05-01") << false;
    QTest::newRow("empty") << "" << false;
}

void TestDateParsing::validatesCalendarDays()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // All four functions must agree on which texts are days, and an accepted text comes back
    // unchanged.
    QCOMPARE(validatedCalendarDay(text), valid ? std::optional<QString>(text) : std::nullopt);
    QCOMPARE(calendarDayDate(text).has_value(), valid);
    QCOMPARE(sourceCalendarDayLabel(text).has_value(), valid);
    QCOMPARE(dateOnlyLabel(text).has_value(), valid);
}

void TestDateParsing::calendarDayIsNoonUtc()
{
    QCOMPARE(validatedCalendarDay(std::nullopt), std::nullopt);
    QCOMPARE(calendarDayDate(std::nullopt), std::nullopt);
    // Noon leaves twelve hours on the earlier side and almost as many on the later one: at UTC-11
    // it is 01:00 and at UTC+11 it is 23:00, both still May 1.
    QCOMPARE(calendarDayDate(QStringLiteral("2024-05-01")), utcAt(2024, 5, 1, 12));
}

void TestDateParsing::calendarDayOfInstantIsTakenInUtc()
{
    const QDateTime lateUtc = utcAt(2024, 5, 1, 23, 30);
    const QDateTime sameInstantPlusTwo = lateUtc.toTimeZone(QTimeZone(2 * 3600));
    // Confirms the setup: 23:30 UTC is 01:30 on May 2 at +02:00. Without a local date that
    // differs, the next check could pass without any conversion to UTC.
    QCOMPARE(sameInstantPlusTwo.date(), QDate(2024, 5, 2));
    QCOMPARE(calendarDayUTC(sameInstantPlusTwo), QStringLiteral("2024-05-01"));
    // The year is padded to four digits, as the day format requires.
    QCOMPARE(calendarDayUTC(utcAt(987, 1, 2)), QStringLiteral("0987-01-02"));
}

void TestDateParsing::sourceDayLabelShowsYearOnlyOutsideTheCurrentYear_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("offsetSeconds");
    QTest::addColumn<QString>("expected");

    QTest::newRow("current year") << "2024-05-01" << utcAt(2024, 8, 1) << 0 << "May 1";
    QTest::newRow("last year") << "2023-05-01" << utcAt(2024, 8, 1) << 0 << "May 1, 2023";
    QTest::newRow("next year") << "2025-01-03" << utcAt(2024, 8, 1) << 0 << "Jan 3, 2025";
    // 2025-01-01 04:00 UTC is still December 31, 2024 at 23:00 in UTC-5.
    QTest::newRow("year taken in the user's zone")
        << "2025-01-01" << utcAt(2025, 1, 1, 4) << -5 * 3600 << "Jan 1, 2025";
    // Only the offset differs from the row above. In UTC the current year is already 2025, so the
    // label drops the year.
    QTest::newRow("same instant in UTC") << "2025-01-01" << utcAt(2025, 1, 1, 4) << 0 << "Jan 1";
}

void TestDateParsing::sourceDayLabelShowsYearOnlyOutsideTheCurrentYear()
{
    QFETCH(QString, day);
    QFETCH(QDateTime, now);
    QFETCH(int, offsetSeconds);
    QFETCH(QString, expected);
    QCOMPARE(sourceCalendarDayLabel(day, now, QTimeZone(offsetSeconds)), expected);
}

void TestDateParsing::labels_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("offsetSeconds");
    QTest::addColumn<QString>("expected");

    QTest::newRow("day only, never a year") << "dateOnly" << "2019-12-25" << 0 << "Dec 25";
    // A calendar day is read at noon UTC, so no zone moves it to another day.
    QTest::newRow("day only ignores the user's zone") << "dateOnly" << "2024-05-01" << -11 * 3600 << "May 1";
    QTest::newRow("local date in UTC") << "localDate" << "2024-05-01T23:30:00Z" << 0 << "May 1";
    // 23:30 plus two hours is 01:30 on the next day.
    QTest::newRow("local date moves with the zone") << "localDate" << "2024-05-01T23:30:00Z" << 2 * 3600 << "May 2";
    QTest::newRow("minute morning") << "minute" << "2024-05-01T09:05:00Z" << 0 << "May 1, 9:05 AM";
    // 22:30 plus two hours is 00:30 on May 2, and the 12-hour clock writes that hour as 12 AM.
    QTest::newRow("minute afternoon in zone") << "minute" << "2024-05-01T22:30:00Z" << 2 * 3600 << "May 2, 12:30 AM";
    QTest::newRow("short date") << "shortDate" << "2024-07-04T12:00:00Z" << 0 << "Jul 4";
    // 15:45 minus four hours is 11:45, so both the hour and the AM mark come from the zone.
    QTest::newRow("short minute") << "shortMinute" << "2024-07-04T15:45:00Z" << -4 * 3600 << "Jul 4, 11:45 AM";
}

void TestDateParsing::labels()
{
    QFETCH(QString, operation);
    QFETCH(QString, input);
    QFETCH(int, offsetSeconds);
    QFETCH(QString, expected);
    // A zone built from seconds has a fixed offset without daylight saving, so the expected hours
    // hold for any date.
    const QTimeZone zone(offsetSeconds);
    // Stays empty if a row names an operation that no branch knows, and the final comparison then
    // fails. The two short labels take a QDateTime, so their rows must hold text that parse()
    // accepts, because its result is dereferenced unchecked.
    std::optional<QString> label;
    if (operation == u"dateOnly")
        label = dateOnlyLabel(input);
    else if (operation == u"localDate")
        label = localDateLabel(input, zone);
    else if (operation == u"minute")
        label = minuteLabel(input, zone);
    else if (operation == u"shortDate")
        label = shortDateLabel(*parse(input), zone);
    else if (operation == u"shortMinute")
        label = shortMinuteLabel(*parse(input), zone);
    QCOMPARE(label, expected);
}

void TestDateParsing::labelsRefuseUnreadableText()
{
    // Labels that depend on a zone need a full timestamp with its own zone, while the day label
    // accepts nothing but a bare day.
    QCOMPARE(localDateLabel(QStringLiteral("2024-05-01")), std::nullopt);
    QCOMPARE(minuteLabel(QStringLiteral("2024-05-01T10:00:00")), std::nullopt);
    QCOMPARE(dateOnlyLabel(QStringLiteral("2024-05-01T10:00:00Z")), std::nullopt);
}

void TestDateParsing::labelsFollowTheLocaleOrder()
{
    // Passing the locale explicitly shows that both the month name and the order of day and month
    // come from it. The year follows in the second label because 2020 is not the year of the given
    // time, 2024.
    const QLocale german(QLocale::German, QLocale::Germany);
    QCOMPARE(dateOnlyLabel(QStringLiteral("2024-05-01"), german), QStringLiteral("1 Mai"));
    QCOMPARE(sourceCalendarDayLabel(QStringLiteral("2020-05-01"), utcAt(2024, 1, 1), QTimeZone::utc(), german),
             QStringLiteral("1 Mai 2020"));
}

void TestDateParsing::ordersTimelineDates_data()
{
    QTest::addColumn<QString>("leftDay"); // "-": absent
    QTest::addColumn<QDateTime>("leftDate"); // invalid: absent
    QTest::addColumn<QString>("rightDay");
    QTest::addColumn<QDateTime>("rightDate");
    QTest::addColumn<QStringList>("dayPrecision");
    QTest::addColumn<int>("expected");

    const QDateTime none;
    const QStringList noDays;
    QTest::newRow("day before a later date, times not consulted")
        << "2024-05-01" << none << "-" << utcAt(2024, 5, 2, 8) << noDays << -1;
    // The left day, May 3, outranks its own date of May 1. Comparing the dates would give -1.
    QTest::newRow("later day after an earlier date")
        << "2024-05-03" << utcAt(2024, 5, 1) << "-" << utcAt(2024, 5, 2, 23) << noDays << 1;
    QTest::newRow("day wins over its own date")
        << "2024-05-01" << utcAt(2024, 6, 1) << "-" << utcAt(2024, 5, 20) << noDays << -1;
    QTest::newRow("same UTC day, ordered by time")
        << "-" << utcAt(2024, 5, 1, 9) << "-" << utcAt(2024, 5, 1, 17) << noDays << -1;
    QTest::newRow("same UTC day, later first")
        << "-" << utcAt(2024, 5, 1, 17) << "-" << utcAt(2024, 5, 1, 9) << noDays << 1;
    // The set lists May 1 as known only to the day, so 09:00 and 17:00 on it count as equal.
    QTest::newRow("same UTC day known only to the day")
        << "-" << utcAt(2024, 5, 1, 9) << "-" << utcAt(2024, 5, 1, 17) << QStringList{"2024-05-01"} << 0;
    QTest::newRow("day-precision list of another day does not apply")
        << "-" << utcAt(2024, 5, 1, 9) << "-" << utcAt(2024, 5, 1, 17) << QStringList{"2024-05-02"} << -1;
    // The left side has no time of day to compare, so an equal day ends in 0.
    QTest::newRow("calendar day equals the date's day")
        << "2024-05-01" << none << "-" << utcAt(2024, 5, 1, 17) << noDays << 0;
    QTest::newRow("equal dates") << "-" << utcAt(2024, 5, 1, 9) << "-" << utcAt(2024, 5, 1, 9) << noDays << 0;
    // With nothing known on one side the result is 0, which here means undecided and not the same
    // day.
    QTest::newRow("left has nothing") << "-" << none << "-" << utcAt(2024, 5, 1) << noDays << 0;
    QTest::newRow("right has nothing") << "2024-05-01" << none << "-" << none << noDays << 0;
    // The impossible day is ignored, leaving May 3 against May 2. Using its text would put 2023
    // first and give -1.
    QTest::newRow("invalid day falls back to the date")
        << "2023-02-29" << utcAt(2024, 5, 3) << "-" << utcAt(2024, 5, 2) << noDays << 1;
    // The left side has neither a valid day nor a date, so it counts as having nothing. Compared
    // as plain text, 2024-13-01 would come after 2020-01-01.
    QTest::newRow("invalid day without a date")
        << "2024-13-01" << none << "2020-01-01" << none << noDays << 0;
    QTest::newRow("two calendar days") << "2024-05-02" << none << "2024-05-01" << none << noDays << 1;
}

void TestDateParsing::ordersTimelineDates()
{
    QFETCH(QString, leftDay);
    QFETCH(QDateTime, leftDate);
    QFETCH(QString, rightDay);
    QFETCH(QDateTime, rightDate);
    QFETCH(QStringList, dayPrecision);
    QFETCH(int, expected);
    const auto result = compareTimelineDates(optionalText(leftDay, leftDay != u"-"), optionalDate(leftDate),
                                             optionalText(rightDay, rightDay != u"-"), optionalDate(rightDate),
                                             QSet<QString>(dayPrecision.begin(), dayPrecision.end()));
    // The cast ties the result's numeric values to the table: before, equal and after must be
    // exactly -1, 0 and 1.
    QCOMPARE(static_cast<int>(result), expected);
}

// The class with Q_OBJECT is declared in this .cpp, so the generated moc code has to be included
// below it.
PELLORA_TEST_GUILESS_MAIN(TestDateParsing)
#include "tst_dateparsing.moc"
