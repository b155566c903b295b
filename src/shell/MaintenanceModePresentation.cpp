/*
 * Turns a maintenance notice's optional retry-after value into screen text, a polling delay and a
 * task id, and fills in default wording for blank titles and messages. The QVariant overloads
 * serve QML: each passes its argument through seconds() and calls the std::optional overload that
 * does the work.
 */
#include "shell/MaintenanceModePresentation.h"

#include "net/MaintenanceNotice.h"

#include <algorithm>

namespace {

const QString quietCheckText = QStringLiteral("This app checks quietly in the background.");

// Whole units, a started one counting in full.
qint64 ceilDiv(qint64 value, qint64 unit)
{
    // 61 seconds in minutes is (61 + 59) / 60 = 2. Rounds up only for positive values, which the
    // caller's clamp ensures.
    return (value + unit - 1) / unit;
}

} // namespace

QString MaintenanceModePresentation::formatMaintenanceWindow(qint64 seconds)
{
    // Limits the estimate to between one second and a day, so zero or less reads "1 min" and
    // anything longer than a day "up to 24 hours".
    const qint64 clamped = std::max<qint64>(std::min<qint64>(seconds, 86400), 1);
    const qint64 minutes = ceilDiv(clamped, 60);
    // 3540 seconds is 59 minutes, the last value shown in minutes. 3541 rounds to 60 minutes and
    // gives "up to 1 hour"; 3601 rounds to 61 minutes and so to "up to 2 hours".
    if (seconds > 3540) {
        const qint64 hours = ceilDiv(minutes, 60);
        return QStringLiteral("up to %1 %2").arg(hours).arg(minutes <= 60 ? QStringLiteral("hour") : QStringLiteral("hours"));
    }
    return QStringLiteral("%1 min").arg(minutes);
}

QString MaintenanceModePresentation::displayTitle(const QString &title)
{
    const QString trimmed = title.trimmed();
    return trimmed.isEmpty() ? MaintenanceNotice::defaultTitle() : trimmed;
}

QString MaintenanceModePresentation::displayMessage(const QString &message)
{
    const QString trimmed = message.trimmed();
    return trimmed.isEmpty() ? MaintenanceNotice::defaultMessage() : trimmed;
}

QString MaintenanceModePresentation::retryText(std::optional<qint64> retryAfterSeconds)
{
    if (!retryAfterSeconds || *retryAfterSeconds <= 0)
        return quietCheckText;
    return quietCheckText + QStringLiteral(" Estimated maintenance window: ")
        + formatMaintenanceWindow(*retryAfterSeconds) + QLatin1Char('.');
}

int MaintenanceModePresentation::autoRetryDelaySeconds(std::optional<qint64> retryAfterSeconds)
{
    // No value gives two minutes. Otherwise the server's value is kept within 30 to 900 seconds: 0
    // gives 30, 300 stays 300 and 3600 gives 900. The upper limit is applied before the cast, so
    // the result fits an int.
    if (!retryAfterSeconds)
        return 120;
    if (*retryAfterSeconds < 31)
        return 30;
    return int(std::min<qint64>(*retryAfterSeconds, 900));
}

QString MaintenanceModePresentation::autoRetryTaskId(std::optional<qint64> retryAfterSeconds, bool autoRetryEnabled)
{
    // The id changes when either input does: 300 with retry on gives "300-true", a missing value
    // "-1-true".
    return QStringLiteral("%1-%2")
        .arg(retryAfterSeconds.value_or(-1))
        .arg(autoRetryEnabled ? QStringLiteral("true") : QStringLiteral("false"));
}

QString MaintenanceModePresentation::retryText(const QVariant &retryAfterSeconds)
{
    // seconds() returns an optional, which selects the overload above rather than this one again.
    return retryText(seconds(retryAfterSeconds));
}

int MaintenanceModePresentation::autoRetryDelaySeconds(const QVariant &retryAfterSeconds)
{
    return autoRetryDelaySeconds(seconds(retryAfterSeconds));
}

QString MaintenanceModePresentation::autoRetryTaskId(const QVariant &retryAfterSeconds, bool autoRetryEnabled)
{
    return autoRetryTaskId(seconds(retryAfterSeconds), autoRetryEnabled);
}

std::optional<qint64> MaintenanceModePresentation::seconds(const QVariant &value)
{
    // Undefined and null mean that no value was sent, which is kept apart from a real 0.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // The fraction is dropped, so 30.9 becomes 30.
    return qint64(number);
}
