#include "shell/UpdateToastSurface.h"

#include "shell/MainWindowCoordinator.h"
#include "state/AppState.h"

#include <QWindow>

#include <algorithm>

namespace {

// The toast lives in the main window alone: the settings, shortcut and tour windows cannot
// show it, so their being on screen says nothing.
bool canShowToast(const QWindow *window)
{
    const Qt::WindowType type = window->type();
    return MainWindowCoordinator::isMainWindow(window) && window->isVisible()
        && !(window->windowStates() & Qt::WindowMinimized) && (type == Qt::Window || type == Qt::Widget);
}

} // namespace

bool UpdateToastSurface::isAvailable(const AppState &state, bool signedIn, const QList<QWindow *> &windows)
{
    return signedIn && state.isOnboarded() == std::optional<bool>(true) && state.shouldPresentMainShell()
        && !state.maintenanceNotice().has_value() && !state.hasPendingOnboardingCompletionBridge()
        && std::any_of(windows.cbegin(), windows.cend(), [](const QWindow *window) { return canShowToast(window); });
}
