/*
 * Turns a reply's body and headers into a maintenance notice, or into nothing. normalize() lets an
 * explicit "active": false settle the matter, then weighs the body, code and header signals and
 * fills the gaps in the texts. The wait comes from the body if it names one, otherwise from
 * parseRetryAfterSeconds(), which tries whole seconds before a date. The current time is a
 * parameter, so a fixed `now` gives repeatable results.
 */
#include "net/MaintenanceDetection.h"

#include "net/APIErrorEnvelope.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace MaintenanceDetection {

namespace {

// The three HTTP-date forms; the zone must be GMT (or UTC), as HTTP requires. The weekday
// is dropped before parsing: it is redundant, and a two-digit year would make it disagree.
std::optional<QDateTime> parseHttpDate(QString text)
{
    static const QRegularExpression zone(QStringLiteral("\\s+(GMT|UTC)$"));
    static const QRegularExpression weekday(QStringLiteral("^[A-Za-z]+,?\\s+"));
    const auto match = zone.match(text);
    const bool zoned = match.hasMatch();
    if (zoned)
        text.chop(match.capturedLength());
    // simplified() also collapses the double space that the third form puts before a one-digit
    // day, which "MMM d" would not match.
    text = text.simplified().remove(weekday);
    // The C locale keeps month names English whatever the user's language is.
    const QLocale c = QLocale::c();
    const struct { const char *format; bool needsZone; bool twoDigitYear; } forms[] = {
        {"dd MMM yyyy HH:mm:ss", true, false},
        {"dd-MMM-yy HH:mm:ss", true, true},
        {"MMM d HH:mm:ss yyyy", false, false},
    };
    for (const auto &form : forms) {
        // The first two forms must have carried a zone and the third must not, so a date without
        // its required zone is refused rather than guessed at.
        if (form.needsZone != zoned)
            continue;
        QDateTime parsed = c.toDateTime(text, QString::fromLatin1(form.format));
        if (!parsed.isValid())
            continue;
        // The text was parsed as local time. This relabels the same clock reading as UTC without
        // shifting it; otherwise the wait would be off by the local offset.
        parsed.setTimeSpec(Qt::UTC);
        // Qt reads "yy" as 19yy: "30" arrives as 1930 and becomes 2030, while "94" stays 1994.
        if (form.twoDigitYear && parsed.date().year() < 1970)
            parsed = parsed.addYears(100);
        return parsed;
    }
    return std::nullopt;
}

QString trimmedOrEmpty(const std::optional<QString> &text) { return text ? text->trimmed() : QString(); }

} // namespace

bool isMaintenanceCode(const std::optional<QString> &code)
{
    if (!code)
        return false;
    const QString normalized = code->trimmed().toLower();
    return normalized == u"maintenance_mode" || normalized == u"planned_maintenance"
        || normalized == u"service_maintenance";
}

std::optional<qint64> parseRetryAfterSeconds(const std::optional<QString> &header, const QDateTime &now)
{
    const QString text = trimmedOrEmpty(header);
    if (text.isEmpty())
        return std::nullopt;
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    if (integer.match(text).hasMatch()) {
        bool ok = false;
        const qint64 seconds = text.toLongLong(&ok);
        // Zero, negative and overflowing numbers fall through to the date parser, which matches
        // none of them, so the result is nothing.
        if (ok && seconds > 0)
            return seconds;
    }
    const auto date = parseHttpDate(text);
    if (!date)
        return std::nullopt;
    // 1500 ms gives 1.5 and so 2 seconds, never a retry too early; a date that is past or equal to
    // `now` gives less than 1 and is dropped.
    const double interval = std::ceil(double(now.msecsTo(*date)) / 1000.0);
    if (interval < 1)
        return std::nullopt;
    // As a double the qint64 maximum rounds up to 2^63, which no longer fits, so equality must be
    // caught before the cast as well.
    if (interval >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    return qint64(interval);
}

std::optional<MaintenanceNotice> normalize(const QByteArray &body, const std::optional<QString> &retryAfterHeader,
                                           const std::optional<QString> &maintenanceHeader,
                                           const std::optional<QString> &maintenanceModeHeader,
                                           bool requiresActiveFlag, const QDateTime &now)
{
    const auto envelope = APIErrorEnvelope::decode(body);
    // An absent flag does not compare equal to false, so just an explicit false ends here,
    // overruling codes and headers.
    if (envelope && envelope->active == false)
        return std::nullopt;

    // The status text counts only when the flag is absent.
    const bool bodySignal = envelope
        && (envelope->active == true || (!envelope->active && envelope->status == QStringLiteral("maintenance")));
    bool headerSignal = false;
    if (maintenanceHeader && isMaintenanceCode(maintenanceHeader))
        headerSignal = true;
    else if (maintenanceModeHeader)
        headerSignal = maintenanceModeHeader->trimmed().toLower() == u"true";
    // The body's code takes precedence over the header's. The header's own signal is already
    // recorded above, so an unrelated body code cannot hide it.
    const std::optional<QString> codeCandidate = envelope && envelope->code ? envelope->code : maintenanceHeader;

    if (requiresActiveFlag) {
        if (!envelope || envelope->active != true)
            return std::nullopt;
    } else if (!bodySignal && !isMaintenanceCode(codeCandidate) && !headerSignal) {
        return std::nullopt;
    }

    const QString error = envelope ? trimmedOrEmpty(envelope->error) : QString();
    const QString message = envelope ? trimmedOrEmpty(envelope->message) : QString();
    const QString code = trimmedOrEmpty(codeCandidate);
    MaintenanceNotice notice;
    notice.title = error.isEmpty() ? MaintenanceNotice::defaultTitle() : error;
    // An error text without a message serves as both title and message.
    notice.message = !message.isEmpty() ? message : !error.isEmpty() ? error : MaintenanceNotice::defaultMessage();
    notice.retryAfterSeconds = envelope && envelope->retryAfterSeconds
        ? envelope->retryAfterSeconds
        : parseRetryAfterSeconds(retryAfterHeader, now);
    // Reached without a code when, for instance, the body flag alone announced maintenance; the
    // fallback keeps the code from being empty.
    notice.code = code.isEmpty() ? QStringLiteral("maintenance_mode") : code;
    return notice;
}

} // namespace MaintenanceDetection
