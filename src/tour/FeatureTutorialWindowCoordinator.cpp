#include "tour/FeatureTutorialWindowCoordinator.h"

#include <QWindow>

namespace {

// The number of replay popups shown in a window, kept on the window itself so that it goes
// with the window.
constexpr char replayPopupCount[] = "pelloraFeatureTutorialReplayPopups";

bool isReplayWindow(const QWindow *window)
{
    return window->objectName() == FeatureTutorialWindowCoordinator::identifier()
        || FeatureTutorialWindowCoordinator::hostsReplayPopup(window);
}

} // namespace

QString FeatureTutorialWindowCoordinator::identifier()
{
    return QStringLiteral("pellora.feature-tutorial-window");
}

bool FeatureTutorialWindowCoordinator::owns(const QWindow *window, bool isReplay)
{
    if (!window)
        return false;
    return isReplay == isReplayWindow(window);
}

void FeatureTutorialWindowCoordinator::setHostsReplayPopup(QWindow *window, bool hosts)
{
    if (!window)
        return;
    const int count = window->property(replayPopupCount).toInt() + (hosts ? 1 : -1);
    window->setProperty(replayPopupCount, qMax(0, count));
}

bool FeatureTutorialWindowCoordinator::hostsReplayPopup(const QWindow *window)
{
    return window && window->property(replayPopupCount).toInt() > 0;
}
