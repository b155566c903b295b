#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class AnalyticsService;
class AppState;

// Turns a tapped notification's payload into a destination staged for the main shell, with
// its toast and its analytics event. Runs on the main thread.
namespace NotificationTapHandling {

inline const QString securityCodeToast =
    QStringLiteral("Security code required. Complete this flow on iPhone for now.");
inline const QString testPushMessage = QStringLiteral(
    "Test notification only. It does not open a job. Use a real job alert to test deep links.");

// `activate` brings the application to the front; it runs for every payload, even one that
// opens nothing.
void handle(const QVariantMap &userInfo, AppState &state, AnalyticsService &analytics,
            const std::function<void()> &activate);

// Raises the application's first visible window.
void activateApplication();

} // namespace NotificationTapHandling
