/*
 * Turns the gap between two moments into one count and one unit, then has ICU word it. `format`
 * puts the earlier moment first, `largestUnit` picks the unit, and the sign of the offset carries
 * the direction. The ICU formatter is opened once in the constructor; if that fails it stays null
 * and `format` returns an empty string.
 */
#include "core/RelativeDateFormatter.h"

#include "core/Logging.h"

#include <unicode/ureldatefmt.h>

#include <array>
#include <cmath>

namespace {

UDateRelativeDateTimeFormatterStyle icuStyle(RelativeDateFormatter::Units units)
{
    switch (units) {
    case RelativeDateFormatter::Units::Full:
        return UDAT_STYLE_LONG;
    case RelativeDateFormatter::Units::Abbreviated:
        return UDAT_STYLE_SHORT;
    case RelativeDateFormatter::Units::Short:
        return UDAT_STYLE_NARROW;
    }
    return UDAT_STYLE_SHORT;
}

// In the table of fixed units below, `count` holds the unit's length in seconds; in a result it
// holds how many units fit.
struct Amount
{
    qint64 count;
    URelativeDateTimeUnit unit;
};

// Whole calendar months from `from` to `to` (from <= to), in local time.
qint64 wholeMonths(const QDateTime &from, const QDateTime &to)
{
    const QDate a = from.toLocalTime().date();
    const QDate b = to.toLocalTime().date();
    qint64 months = qint64(b.year() - a.year()) * 12 + (b.month() - a.month());
    // The difference of month numbers counts a month that has only begun. From 20 January to 10
    // March it is 2, but 20 January plus two months is 20 March, past the end, so one whole month
    // remains.
    if (months > 0 && from.addMonths(int(months)) > to)
        --months;
    return months;
}

// Expects `from` not to be later than `to`: a negative gap would match no unit and come back as
// negative seconds.
Amount largestUnit(const QDateTime &from, const QDateTime &to)
{
    const qint64 months = wholeMonths(from, to);
    if (months >= 12)
        return {months / 12, UDAT_REL_UNIT_YEAR};
    if (months >= 1)
        return {months, UDAT_REL_UNIT_MONTH};
    // Ordered from longest to shortest, as the first unit that fits is taken: 90000 seconds give 1
    // day, not 25 hours.
    static constexpr std::array<Amount, 4> fixed{{
        {7 * 86400, UDAT_REL_UNIT_WEEK},
        {86400, UDAT_REL_UNIT_DAY},
        {3600, UDAT_REL_UNIT_HOUR},
        {60, UDAT_REL_UNIT_MINUTE},
    }};
    const qint64 seconds = from.secsTo(to);
    for (const Amount &unit : fixed) {
        if (seconds >= unit.count)
            return {seconds / unit.count, unit.unit};
    }
    return {seconds, UDAT_REL_UNIT_SECOND};
}

} // namespace

RelativeDateFormatter::RelativeDateFormatter(Units units, const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    m_formatter.reset(ureldatefmt_open(icuLocaleId(locale).constData(), nullptr, icuStyle(units),
                                       UDISPCTX_CAPITALIZATION_NONE, &status));
    if (U_FAILURE(status)) {
        qCWarning(lcUi) << "No relative date formatter for" << locale.name() << u_errorName(status);
        m_formatter.reset();
    }
}

RelativeDateFormatter::~RelativeDateFormatter() = default;

void RelativeDateFormatter::Closer::operator()(URelativeDateTimeFormatter *formatter) const
{
    ureldatefmt_close(formatter);
}

QString RelativeDateFormatter::format(const QDateTime &instant, const QDateTime &reference) const
{
    if (!m_formatter || !instant.isValid() || !reference.isValid())
        return {};
    const bool future = instant > reference;
    // The arguments swap so that the gap is never negative.
    const Amount amount = future ? largestUnit(reference, instant) : largestUnit(instant, reference);
    // ICU tells a negative offset, negative zero included, as past; less than a second
    // ahead is no future yet.
    const double offset = future && amount.count > 0 ? double(amount.count) : -double(amount.count);
    std::array<char16_t, 128> buffer{};
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ureldatefmt_formatNumeric(m_formatter.get(), offset, amount.unit, buffer.data(),
                                                     int32_t(buffer.size()), &status);
    // A text too long for the buffer also counts as a failure and gives an empty string, not a cut
    // one.
    if (U_FAILURE(status))
        return {};
    return QString::fromUtf16(buffer.data(), length);
}

const RelativeDateFormatter &RelativeDateFormatter::abbreviated()
{
    // The locale is read when this is first called; a later change of the default locale does not
    // reach the shared formatter.
    static const RelativeDateFormatter shared(Units::Abbreviated);
    return shared;
}

QByteArray RelativeDateFormatter::icuLocaleId(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QByteArrayLiteral("en_US_POSIX");
    // "sr-Latn-RS" keeps the script that name() would drop.
    return locale.bcp47Name().replace(u'-', u'_').toLatin1();
}
