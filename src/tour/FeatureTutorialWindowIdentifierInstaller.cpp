#include "tour/FeatureTutorialWindowIdentifierInstaller.h"

#include "tour/FeatureTutorialWindowCoordinator.h"

#include <QQuickWindow>

FeatureTutorialWindowIdentifierInstaller::FeatureTutorialWindowIdentifierInstaller(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Made inside a window, the scene change came while this was still being built, before
    // itemChange could be this class's own.
    markWindow(window());
}

FeatureTutorialWindowIdentifierInstaller::~FeatureTutorialWindowIdentifierInstaller()
{
    markWindow(nullptr);
}

void FeatureTutorialWindowIdentifierInstaller::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        markWindow(value.window);
}

void FeatureTutorialWindowIdentifierInstaller::markWindow(QWindow *window)
{
    if (m_marked == window)
        return;
    if (m_marked)
        FeatureTutorialWindowCoordinator::setHostsReplayPopup(m_marked, false);
    m_marked = window;
    if (m_marked)
        FeatureTutorialWindowCoordinator::setHostsReplayPopup(m_marked, true);
}
