/*
 * Translates a cadence to and from its strings and supplies the texts and icon shown for it. Two
 * vocabularies stay apart: the raw value names the cadence within the step, and the frequency
 * string is what the settings carry. Most functions test for one cadence and treat anything else
 * as the other, so a new enumerator would silently take an existing one's strings.
 */
#include "onboardinglater/NotificationCadence.h"

#include <QCoreApplication>

namespace NotificationCadences {

QList<NotificationCadence> allCases()
{
    return {NotificationCadence::Realtime, NotificationCadence::MorningDigest};
}

QString rawValue(NotificationCadence cadence)
{
    return cadence == NotificationCadence::Realtime ? QStringLiteral("realtime") : QStringLiteral("morningDigest");
}

std::optional<NotificationCadence> fromRawValue(const QString &raw)
{
    // Searches the listed cases, so a cadence left out of allCases() could not be parsed. The
    // match is exact, including letter case.
    for (NotificationCadence cadence : allCases()) {
        if (rawValue(cadence) == raw)
            return cadence;
    }
    return std::nullopt;
}

NotificationCadence fromNotificationFrequency(const QString &frequency)
{
    if (frequency == u"daily_digest" || frequency == u"daily")
        return NotificationCadence::MorningDigest;
    return NotificationCadence::Realtime;
}

QString notificationFrequency(NotificationCadence cadence)
{
    // Not a strict inverse of the parsing: "daily" reads as the digest but is written back as
    // "daily_digest".
    return cadence == NotificationCadence::Realtime ? QStringLiteral("realtime") : QStringLiteral("daily_digest");
}

QString title(NotificationCadence cadence)
{
    return cadence == NotificationCadence::Realtime ? QCoreApplication::translate("NotificationCadence", "Instant")
                                                    : QCoreApplication::translate("NotificationCadence", "Morning digest");
}

QString subtitle(NotificationCadence cadence)
{
    return cadence == NotificationCadence::Realtime
               ? QCoreApplication::translate("NotificationCadence", "When matching roles appear.")
               : QCoreApplication::translate("NotificationCadence", "One summary each morning.");
}

QString icon(NotificationCadence cadence)
{
    return cadence == NotificationCadence::Realtime ? QStringLiteral("bolt.fill") : QStringLiteral("sun.max.fill");
}

QString accessibilityIdentifier(NotificationCadence cadence)
{
    // Built on the raw value, for example "onboarding.notification.cadence.morningDigest", so
    // renaming a raw value changes this identifier too.
    return QStringLiteral("onboarding.notification.cadence.") + rawValue(cadence);
}

QString primaryButtonTitle(NotificationCadence cadence)
{
    return cadence == NotificationCadence::Realtime
               ? QCoreApplication::translate("NotificationCadence", "Send instant alerts to my devices")
               : QCoreApplication::translate("NotificationCadence", "Send a morning digest to my devices");
}

QString previewTitle(NotificationCadence cadence, const QString &jobFunction)
{
    // A digest covers many jobs, so the job function is used only for instant alerts: "Design"
    // gives "Design role posted".
    if (cadence == NotificationCadence::MorningDigest)
        return QCoreApplication::translate("NotificationCadence", "Your morning job digest is ready");
    return jobFunction + QStringLiteral(" role posted");
}

QString previewSubtitle(NotificationCadence cadence, const QString &location)
{
    if (cadence == NotificationCadence::MorningDigest)
        return location + QStringLiteral(" - fresh roles from today");
    return location + QStringLiteral(" - matches your filters");
}

} // namespace NotificationCadences
