#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Marks the window a replay is shown in as the tour's while the replay is there. The tour
// puts one in its background in replay mode. The tour window carries the tour's name
// already; a popup over the main window or the settings window cannot rename that window,
// so it marks it instead (FeatureTutorialWindowCoordinator::setHostsReplayPopup), and the
// mark goes when the replay leaves the window, since the window outlives the popup.
class FeatureTutorialWindowIdentifierInstaller : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit FeatureTutorialWindowIdentifierInstaller(QQuickItem *parent = nullptr);
    ~FeatureTutorialWindowIdentifierInstaller() override;

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void markWindow(QWindow *window);

    QPointer<QWindow> m_marked;
};
