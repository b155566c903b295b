#pragma once

class NotificationCallbacks;

// Connects the desktop's notification server to the application's delivery gate and tap
// handling (a click on a shown notification stages its destination through the push
// service). Installed once at start-up; no notification reaches a Linux desktop, so in
// practice it shows none (DesktopNotificationCenter.h).
namespace NotificationDelivery {

void install();
// None until installed.
NotificationCallbacks *callbacks();

} // namespace NotificationDelivery
