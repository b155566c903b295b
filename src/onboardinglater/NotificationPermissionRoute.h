#pragma once

#include <QString>

// The notification permission as the alerts step acts on it. `Unknown` stands for every
// state the step cannot act on; on this desktop that is "no notification server answers".
enum class NotificationPermissionStatus { NotDetermined, Denied, Authorized, Provisional, Ephemeral, Unknown };

// What the alerts step does with a permission status, and the source it reports.
struct NotificationPermissionRoute
{
    enum class Action {
        MakeDeliveryReady, // already allowed: set up delivery, then go on
        OpenSettings,      // refused earlier: show where to allow it, then go on
        Prompt,            // never asked: ask, and set up delivery when allowed
        None,              // nothing to do but go on
    };

    Action action = Action::None;
    // The granted flag reported, when known before any prompt.
    bool granted = false;
    QString source;

    static NotificationPermissionRoute forStatus(NotificationPermissionStatus status);
};
