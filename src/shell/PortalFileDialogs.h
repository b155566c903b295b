#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <optional>

// The desktop's own file dialogs through the XDG desktop portal. Qt shows a file dialog of
// its own drawing unless its platform theme offers the desktop's, and where nobody chose a
// theme it picks one by the desktop's name, which on most desktops offers none. Where no
// theme is chosen and the portal's FileChooser answers on the session bus, the app asks Qt
// for the portal's theme, which shows the desktop's dialogs and leaves everything else to
// the theme Qt would have picked. A choice made by the user or the desktop stays: any
// QT_QPA_PLATFORMTHEME, even an empty one (the one way to keep Qt's own pick), and a
// -platformtheme argument.
//
// Qt reads the theme when the application object is made, so the choice is made before,
// with a bare D-Bus call: a running portal answers in about a millisecond; one not running
// is not started (that takes a second), and a bus that does not answer within
// `probeTimeoutMs`, its connection and handshake included, counts as no portal.
namespace PortalFileDialogs {

// Qt's platform theme of the portal (package qt6-xdgdesktopportal-platformtheme).
inline constexpr char themeName[] = "xdgdesktopportal";
inline constexpr int probeTimeoutMs = 200;

// What the process was started with.
struct Launch
{
    std::optional<QByteArray> platformTheme; // QT_QPA_PLATFORMTHEME, when set
    QByteArray platform;                     // QT_QPA_PLATFORM
    QByteArrayList arguments;                // the command line, the program first
};

// Whether the choice is the app's to make: no theme chosen, on a desktop's window system
// (X11 or Wayland: the platform Qt picks by itself, or named), where a user sees the dialogs.
bool isOurs(const Launch &launch);

// Whether the portal's FileChooser answers on the session bus now, within `probeTimeoutMs`;
// false without a session bus, without asking for one to be started.
bool answersOnSessionBus();
// The same on the bus at `address` (the session's when empty).
bool answersOnBusAt(const QString &address);

// Called before the application object exists: asks Qt for the portal's theme where the
// choice is ours and the portal answers.
void choose(int argc, char *argv[]);

} // namespace PortalFileDialogs
