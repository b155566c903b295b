#pragma once

class NotificationCallbacks;

// Connects the desktop's notification server to the application: notifications that pass
// the delivery gate are shown there, and a click on one stages its destination through the
// push service. Installed once at start-up.
namespace NotificationDelivery {

void install();
// None until installed.
NotificationCallbacks *callbacks();

} // namespace NotificationDelivery
