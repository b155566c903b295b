#include "tracker/RelativeDateText.h"

#include "core/DateParsing.h"

#include <array>

namespace RelativeDateText {

namespace {

struct Unit
{
    qint64 seconds;
    const char *abbreviated;
    const char *abbreviatedPlural;
    const char *shortSuffix;
};

constexpr std::array<Unit, 7> units{{
    {365 * 86400, "yr", "yr", "y"},
    {30 * 86400, "mo", "mo", "mo"},
    {7 * 86400, "wk", "wk", "w"},
    {86400, "day", "days", "d"},
    {3600, "hr", "hr", "h"},
    {60, "min", "min", "m"},
    {1, "sec", "sec", "s"},
}};

QString phrase(const QDateTime &instant, const QDateTime &now, bool shortUnits)
{
    const qint64 delta = now.secsTo(instant);
    const qint64 magnitude = delta < 0 ? -delta : delta;
    if (magnitude < 1)
        return QStringLiteral("now");
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (magnitude < units[i].seconds)
            continue;
        // The nearest count, not the whole units passed: a reminder snoozed three days a
        // moment ago is three days off, not two. A count that rounds up to the next unit
        // reads in that unit ("1d", not "24h").
        Unit unit = units[i];
        qint64 count = (magnitude + unit.seconds / 2) / unit.seconds;
        if (i > 0 && count * unit.seconds >= units[i - 1].seconds) {
            unit = units[i - 1];
            count = (magnitude + unit.seconds / 2) / unit.seconds;
        }
        const QString amount = shortUnits
            ? QString::number(count) + QLatin1String(unit.shortSuffix)
            : QString::number(count) + u' ' + QLatin1String(count == 1 ? unit.abbreviated : unit.abbreviatedPlural);
        return delta > 0 ? QStringLiteral("in ") + amount : amount + QStringLiteral(" ago");
    }
    return QStringLiteral("now");
}

} // namespace

QString abbreviated(const QDateTime &instant, const QDateTime &now)
{
    return phrase(instant, now, false);
}

QString shortStyle(const QDateTime &instant, const QDateTime &now)
{
    return phrase(instant, now, true);
}

QString abbreviatedOrVerbatim(const QString &timestamp, const QDateTime &now)
{
    const auto instant = DateParsing::parse(timestamp);
    return instant ? abbreviated(*instant, now) : timestamp;
}

} // namespace RelativeDateText
