#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QAccessibleInterface;

// Holds a window's content for a screen reader. While a modal popup (a sheet, a dialog with
// `modal: true`) is open in the window, a person with a mouse reaches nothing behind it, and
// neither may a reader: the scope then tells the accessibility tree it has no children, so
// the popup is all a reader finds. Nothing a sighted user sees changes: the content stays
// visible and enabled, and the scope draws nothing of its own.
//
// From QML: `AccessibleScope { anchors.fill: parent; ContentView { anchors.fill: parent } }`.
// It follows every popup of its window's overlay; `hidden` says when the content is out of
// the tree. A popup below a modal one (the tour's invitation under the keyring notice) is
// out of the tree in the same way, its node unseen (AccessibleItemInterface).
class AccessibleScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hidden READ isHidden NOTIFY hiddenChanged FINAL)

public:
    explicit AccessibleScope(QQuickItem *parent = nullptr);

    bool isHidden() const { return m_hidden; }
    // Whether `item` is a popup's item with a modal popup shown above it in its window's
    // overlay.
    static bool isBelowModalPopup(const QQuickItem *item);

signals:
    void hiddenChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // Whether `popupItem` (an item of the window's overlay) shows a modal popup.
    static bool showsModalPopup(const QQuickItem *popupItem);
    static QAccessibleInterface *interfaceFor(const QString &className, QObject *object);
    void followWindow(QQuickWindow *window);
    void followOverlay();
    void update();

    bool m_hidden = false;
    QPointer<QQuickItem> m_root;
    QPointer<QQuickItem> m_overlay;
    QList<QMetaObject::Connection> m_rootConnections;
    QList<QMetaObject::Connection> m_overlayConnections;
};
