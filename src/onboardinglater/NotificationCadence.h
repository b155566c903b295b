#pragma once

#include <QList>
#include <QString>

#include <optional>

// How new matches are delivered: instant alerts or one summary each morning. The raw value
// is the step's own name; the server knows the cadences by their frequency strings.
enum class NotificationCadence { Realtime, MorningDigest };

namespace NotificationCadences {

QList<NotificationCadence> allCases();
QString rawValue(NotificationCadence cadence);
std::optional<NotificationCadence> fromRawValue(const QString &raw);
// "daily_digest" and "daily" (exactly so) are the digest; every other string is instant.
NotificationCadence fromNotificationFrequency(const QString &frequency);
QString notificationFrequency(NotificationCadence cadence);

QString title(NotificationCadence cadence);
QString subtitle(NotificationCadence cadence);
QString icon(NotificationCadence cadence);
QString accessibilityIdentifier(NotificationCadence cadence);
QString primaryButtonTitle(NotificationCadence cadence);
QString previewTitle(NotificationCadence cadence, const QString &jobFunction);
QString previewSubtitle(NotificationCadence cadence, const QString &location);

} // namespace NotificationCadences
