#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <memory>

struct URelativeDateTimeFormatter;

// How far a moment lies from a reference moment, in the words of a locale ("5 min. ago",
// "in 2 hr.", "vor 3 Tagen"), by ICU's relative date-time formatter. The count is the
// largest whole unit of the gap: years and months by the calendar in local time, then
// weeks, days, hours, minutes and seconds, each rounded down. A moment equal to the
// reference is told as past ("0 sec. ago"), as it is not in the future.
class RelativeDateFormatter
{
public:
    // Full: "5 minutes ago"; Abbreviated: "5 min. ago"; Short: "5m ago" (in English).
    enum class Units { Full, Abbreviated, Short };

    explicit RelativeDateFormatter(Units units, const QLocale &locale = QLocale());
    ~RelativeDateFormatter();
    RelativeDateFormatter(const RelativeDateFormatter &) = delete;
    RelativeDateFormatter &operator=(const RelativeDateFormatter &) = delete;

    QString format(const QDateTime &instant, const QDateTime &reference) const;

    // The formatter rows share: abbreviated units in the user's locale, made on first use.
    static const RelativeDateFormatter &abbreviated();

    // The ICU locale id of a Qt locale; the "C" locale reads as "en_US_POSIX".
    static QByteArray icuLocaleId(const QLocale &locale);

private:
    struct Closer
    {
        void operator()(URelativeDateTimeFormatter *formatter) const;
    };
    std::unique_ptr<URelativeDateTimeFormatter, Closer> m_formatter;
};
