#pragma once

#include <QList>

class AppState;
class QWindow;

// Whether the main shell can show the update toast now: someone is signed in, the account is
// onboarded (known, not pending), the main shell is the route (no maintenance screen,
// completion bridge or first-run tour in front) and the main window (MainWindowCoordinator's)
// is on screen, not minimised. The other windows (settings, keyboard shortcuts, the tour),
// dialogs, tool windows and popups do not count: the toast shows in the main window only.
// Signed out, the store may still hold the last account's flags, so the sign-in is asked too.
namespace UpdateToastSurface {

bool isAvailable(const AppState &state, bool signedIn, const QList<QWindow *> &windows);

} // namespace UpdateToastSurface
