/*
 * Maps a permission status to the step's next action, the granted flag and the source string to
 * report.
 */
#include "onboardinglater/NotificationPermissionRoute.h"

NotificationPermissionRoute NotificationPermissionRoute::forStatus(NotificationPermissionStatus status)
{
    switch (status) {
    case NotificationPermissionStatus::Authorized:
    case NotificationPermissionStatus::Provisional:
    case NotificationPermissionStatus::Ephemeral:
        return {Action::MakeDeliveryReady, true, QStringLiteral("already_authorized")};
    case NotificationPermissionStatus::Denied:
        return {Action::OpenSettings, false, QStringLiteral("denied_open_settings")};
    case NotificationPermissionStatus::NotDetermined:
        return {Action::Prompt, false, QStringLiteral("system_prompt")};
    case NotificationPermissionStatus::Unknown:
        // Falls to the return below, which also covers a value outside the enumeration, so every
        // path yields a route.
        break;
    }
    return {Action::None, false, QStringLiteral("unknown_status")};
}
