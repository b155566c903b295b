/*
 * Turns loosely written job fields into short display text, giving nothing or a neutral text when
 * the input makes no sense. Salary text takes the longest path: both bounds are checked, currency
 * and period are each resolved through a table with a fallback, and only then are the amounts
 * rounded and joined. The overloads that take optional or structured input unwrap it and pass it
 * to the plain ones, so each rule sits in one place.
 */
#include "jobs/JobFormatters.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace {

// Entries are lower-cased as the set is built, so they can be written here in display case;
// isAllowedFundingStage lower-cases its input to match.
const QSet<QString> &allowedFundingStagesNormalized()
{
    static const QSet<QString> stages = [] {
        const QStringList allowed{
            QStringLiteral("Pre-Seed"),       QStringLiteral("Seed"),          QStringLiteral("Series A"),
            QStringLiteral("Series A1"),      QStringLiteral("Series B"),      QStringLiteral("Series B1"),
            QStringLiteral("Series C"),       QStringLiteral("Series D"),      QStringLiteral("Series E"),
            QStringLiteral("Series F"),       QStringLiteral("Series G"),      QStringLiteral("Series H"),
            QStringLiteral("Late Stage VC"),  QStringLiteral("Later Stage VC"), QStringLiteral("Public"),
            QStringLiteral("Acquired"),       QStringLiteral("IPO"),           QStringLiteral("Convertible Note"),
        };
        QSet<QString> lowered;
        for (const QString &stage : allowed)
            lowered.insert(stage.toLower());
        return lowered;
    }();
    return stages;
}

// Keys must be upper case, because currencyDisplay upper-cases the code before it looks here.
const QHash<QString, QString> &currencySymbols()
{
    static const QHash<QString, QString> symbols{
        {QStringLiteral("USD"), QStringLiteral("$")},  {QStringLiteral("EUR"), QStringLiteral("€")},
        {QStringLiteral("GBP"), QStringLiteral("£")},  {QStringLiteral("CAD"), QStringLiteral("C$")},
        {QStringLiteral("AUD"), QStringLiteral("A$")},
    };
    return symbols;
}

// Periods whose amounts are shown in thousands.
const QHash<QString, QString> &periodKSuffixMap()
{
    static const QHash<QString, QString> map{
        {QStringLiteral("annual"), QStringLiteral("/yr")}, {QStringLiteral("annually"), QStringLiteral("/yr")},
        {QStringLiteral("yearly"), QStringLiteral("/yr")}, {QStringLiteral("year"), QStringLiteral("/yr")},
        {QStringLiteral("yr"), QStringLiteral("/yr")},     {QStringLiteral("monthly"), QStringLiteral("/mo")},
        {QStringLiteral("month"), QStringLiteral("/mo")},  {QStringLiteral("mo"), QStringLiteral("/mo")},
    };
    return map;
}

// Periods whose amounts are shown whole.
const QHash<QString, QString> &periodRawSuffixMap()
{
    static const QHash<QString, QString> map{
        {QStringLiteral("weekly"), QStringLiteral("/wk")}, {QStringLiteral("week"), QStringLiteral("/wk")},
        {QStringLiteral("wk"), QStringLiteral("/wk")},     {QStringLiteral("daily"), QStringLiteral("/day")},
        {QStringLiteral("day"), QStringLiteral("/day")},   {QStringLiteral("hourly"), QStringLiteral("/hr")},
        {QStringLiteral("hour"), QStringLiteral("/hr")},   {QStringLiteral("hr"), QStringLiteral("/hr")},
    };
    return map;
}

// The locale is fixed to US English so month names don't follow the system language, while the day
// is that of the user's local time zone.
QString absoluteDate(const QDateTime &date)
{
    static const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    return enUS.toString(date.toLocalTime(), QStringLiteral("MMM d, yyyy"));
}

// How a currency is written around an amount: either a prefix glued to the front, or a code set
// after it. When suffixCode is present the prefix is empty.
struct CurrencyDisplay
{
    QString prefix;
    std::optional<QString> suffixCode;
};

// Tries a known symbol, then any three letters as a code, then falls back to the dollar sign. "
// eur " gives the prefix "€", "chf" gives the suffix "CHF", and a missing currency or "US" gives
// "$".
CurrencyDisplay currencyDisplay(const std::optional<QString> &currency)
{
    const QString code = currency.value_or(QString()).trimmed().toUpper();
    if (const auto symbol = currencySymbols().constFind(code); !code.isEmpty() && symbol != currencySymbols().cend())
        return {*symbol, std::nullopt};
    const bool isCode = code.size() == 3
        && std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isLetter(); });
    if (isCode)
        return {QString(), code};
    return {QStringLiteral("$"), std::nullopt};
}

// The text after the range, and whether amounts from 1000 up are shortened to K.
struct PeriodSuffix
{
    QString suffix;
    bool inThousands = true;
};

// A blank period is taken as yearly. A period in neither table, such as "biweekly", gets no suffix
// but still shortens thousands, so its amounts read "4K" with no unit of time.
PeriodSuffix periodSuffix(const std::optional<QString> &period)
{
    const QString key = period.value_or(QString()).trimmed().toLower();
    if (key.isEmpty())
        return {QStringLiteral("/yr"), true};
    if (const auto k = periodKSuffixMap().constFind(key); k != periodKSuffixMap().cend())
        return {*k, true};
    if (const auto raw = periodRawSuffixMap().constFind(key); raw != periodRawSuffixMap().cend())
        return {*raw, false};
    return {QString(), true};
}

// std::round rounds halves away from zero.
QString formatVal(bool inThousands, double amount)
{
    // Amounts under 1000 stay whole even for yearly pay, as dividing would round 400 down to "0K".
    // 1499 becomes "1K" and 1500 becomes "2K".
    if (inThousands && amount >= 1000)
        return QString::number(qint64(std::round(amount / 1000))) + u'K';
    return QString::number(qint64(std::round(amount)));
}

// Zero, negative and absent bounds fail, and so does NaN, since every comparison with it is false.
// The upper limit also keeps the later conversion to qint64 in range.
bool isPlausibleBound(std::optional<double> bound)
{
    return bound && *bound > 0 && *bound <= 10'000'000;
}

} // namespace

// Each unit is cut down, not rounded: 5400 seconds is "1h ago" and 86399 seconds is "23h ago". A
// date later than `now` gives a negative interval and so reads "Now".
QString JobFormatters::timeAgo(const QDateTime &date, const QDateTime &now)
{
    const double interval = date.msecsTo(now) / 1000.0;
    if (interval < 60)
        return QStringLiteral("Now");
    if (interval < 3600)
        return QString::number(qint64(interval / 60)) + QStringLiteral("m ago");
    if (interval < 86400)
        return QString::number(qint64(interval / 3600)) + QStringLiteral("h ago");
    if (interval < 604800)
        return QString::number(qint64(interval / 86400)) + QStringLiteral("d ago");
    return absoluteDate(date);
}

QString JobFormatters::timeAgo(const std::optional<QDateTime> &date)
{
    if (!date)
        return QStringLiteral("—");
    return timeAgo(*date, QDateTime::currentDateTimeUtc());
}

std::optional<QString> JobFormatters::formatSalaryRange(std::optional<double> lower,
                                                       std::optional<double> upper,
                                                       const std::optional<QString> &currency,
                                                       const std::optional<QString> &period)
{
    // Both bounds are checked before they are dereferenced in the last comparison. Equal bounds
    // pass and are printed as a range with the same amount twice.
    if (!isPlausibleBound(lower) || !isPlausibleBound(upper) || *upper < *lower)
        return std::nullopt;
    const CurrencyDisplay money = currencyDisplay(currency);
    const PeriodSuffix per = periodSuffix(period);
    const QString low = formatVal(per.inThousands, *lower);
    const QString high = formatVal(per.inThousands, *upper);
    // A code follows each amount, while the period comes once at the end: 45000 to 52000 in SEK
    // per month gives "45K SEK–52K SEK/mo".
    if (money.suffixCode) {
        const QString code = u' ' + *money.suffixCode;
        return low + code + u'–' + high + code + per.suffix;
    }
    return money.prefix + low + u'–' + money.prefix + high + per.suffix;
}

std::optional<QString> JobFormatters::formatSalaryRange(const std::optional<SalaryRange> &range,
                                                       const std::optional<QString> &period)
{
    if (!range)
        return std::nullopt;
    // The cast to double is exact for every amount that can be shown, since doubles hold whole
    // numbers up to 2^53 and larger bounds are dropped by isPlausibleBound.
    const auto toAmount = [](std::optional<qint64> bound) -> std::optional<double> {
        if (!bound)
            return std::nullopt;
        return double(*bound);
    };
    // An override that is present but blank still wins over the range's own period, and then reads
    // as yearly.
    return formatSalaryRange(toAmount(range->min), toAmount(range->max), range->currency,
                             period ? period : range->period);
}

QString JobFormatters::formatLocationLabel(const std::optional<QString> &raw)
{
    if (!raw || raw->trimmed().isEmpty())
        return QString();
    QString text = *raw;
    // Drops a "place" prefix only when a capital follows directly, so "placeBerlin" becomes
    // "Berlin" but "placenta" stays. The size test must come before at(5), which needs a valid
    // index.
    if (text.startsWith(u"place") && text.size() >= 6 && text.at(5).isUpper())
        text.remove(0, 5);

    static const QRegularExpression more(QStringLiteral(R"(;?\s*\+(\d+)\s+more)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Takes the count out of a "+N more" tail before splitting, or the tail would be counted as a
    // location. "Austin; Boston; +3 more" leaves two pieces and an extra of 3, which ends as
    // "Austin +4 more". A number too large for qint64 counts as 0, but its text is still removed.
    qint64 extra = 0;
    if (const auto match = more.match(text); match.hasMatch()) {
        bool ok = false;
        extra = match.captured(1).toLongLong(&ok);
        if (!ok)
            extra = 0;
        text.remove(more);
    }
    // All separators become semicolons, so one split handles them; empty pieces are skipped.
    text.replace(QStringLiteral("||"), QStringLiteral(";")).replace(u'|', u';');

    QStringList pieces;
    for (const QString &piece : text.split(u';', Qt::SkipEmptyParts)) {
        if (const QString trimmed = piece.trimmed(); !trimmed.isEmpty())
            pieces.append(trimmed);
    }
    if (pieces.isEmpty())
        return QString();
    // A count too large to add to is shown as it stands rather than overflowing.
    qint64 further = extra;
    if (extra <= std::numeric_limits<qint64>::max() - pieces.size())
        further = (pieces.size() - 1) + extra;
    if (further == 0)
        return pieces.first();
    return pieces.first() + QStringLiteral(" +") + QString::number(further) + QStringLiteral(" more");
}

bool JobFormatters::isAllowedFundingStage(const std::optional<QString> &text)
{
    if (!text)
        return false;
    const QString key = text->trimmed().toLower();
    return !key.isEmpty() && allowedFundingStagesNormalized().contains(key);
}

std::optional<QString> JobFormatters::pickAllowedFundingStage(const std::optional<QString> &series,
                                                             const std::optional<QString> &stage)
{
    // The text is returned in the case it came in, only trimmed; the lower-cased key is used for
    // the lookup alone.
    if (isAllowedFundingStage(series))
        return series->trimmed();
    if (isAllowedFundingStage(stage))
        return stage->trimmed();
    return std::nullopt;
}

QString JobFormatters::matchScoreColor(qint64 score)
{
    if (score > 74)
        return QStringLiteral("34D399");
    if (score > 54)
        return QStringLiteral("22D3EE");
    if (score > 39)
        return QStringLiteral("F59E0B");
    // The checks run from the top down, so only scores up to 39 get here: those below 25 are red,
    // and 25 to 39 fall through to orange.
    if (score < 25)
        return QStringLiteral("EF4444");
    return QStringLiteral("F97316");
}
