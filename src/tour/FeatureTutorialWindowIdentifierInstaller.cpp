#include "tour/FeatureTutorialWindowIdentifierInstaller.h"

#include "tour/FeatureTutorialWindowCoordinator.h"

#include <QQuickWindow>

FeatureTutorialWindowIdentifierInstaller::FeatureTutorialWindowIdentifierInstaller(QQuickItem *parent)
    : QQuickItem(parent)
{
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
