#include "shell/UpdateToastSurface.h"

#include "state/AppState.h"

#include <QWindow>

#include <algorithm>

namespace {

bool canBecomeMain(const QWindow *window)
{
    const Qt::WindowType type = window->type();
    return window->isVisible() && !(window->windowStates() & Qt::WindowMinimized)
        && (type == Qt::Window || type == Qt::Widget);
}

} // namespace

bool UpdateToastSurface::isAvailable(const AppState &state, bool signedIn, const QList<QWindow *> &windows)
{
    return signedIn && state.isOnboarded() == std::optional<bool>(true) && state.shouldPresentMainShell()
        && !state.maintenanceNotice().has_value() && !state.hasPendingOnboardingCompletionBridge()
        && std::any_of(windows.cbegin(), windows.cend(), [](const QWindow *window) { return canBecomeMain(window); });
}
