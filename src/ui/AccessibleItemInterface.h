#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class AccessiblePasswordText;
class QQuickItem;

// What a screen reader is handed for a Qt Quick item: Qt Quick's own node, with what Qt 6.4
// leaves out put back. A field is named by its placeholder where nothing else names it. A
// node read once its item is out of view reads as it last did in view. A control that cannot be used (an item not `enabled`, itself or through
// an item above it) says so, so that a reader says it is unavailable: Qt Quick's node calls
// every item usable. A password field reads as its dots, never as the password it holds. A
// popup under a modal one is unseen and holds nothing, as the window's content behind a
// modal popup is (AccessibleScope). Everything else is Qt Quick's node as it is.
class AccessibleItemInterface : public QAccessibleInterface
{
public:
    // Takes over `qtNode`, Qt Quick's node for `item`.
    AccessibleItemInterface(QQuickItem *item, QAccessibleInterface *qtNode);
    ~AccessibleItemInterface() override;

    // Qt Quick's node for `object` (an item, or a window: AccessibleWindowInterface), wrapped,
    // or nothing where Qt Quick has none. Installed as an accessibility factory with the first
    // AccessibleScope.
    static QAccessibleInterface *interfaceFor(const QString &className, QObject *object);

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QColor foregroundColor() const override;
    QColor backgroundColor() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;
    void virtual_hook(int id, void *data) override;

    // Whether `item` is left out of the tree (`Accessible.ignored`), its children read in its
    // place.
    static bool isLeftOut(const QQuickItem *item);
    // Whether `item` hides what is typed into it (a field whose echo mode is not Normal).
    static bool hidesItsText(const QObject *item);

private:
    // Whether `item` is shown: visible, in a window that shows.
    static bool isInView(const QQuickItem *item);

    QPointer<QQuickItem> m_item;
    QAccessibleInterface *m_qtNode;
    QAccessible::Id m_qtNodeId;
    AccessiblePasswordText *m_passwordText = nullptr;
    // The name and description last read while the item was in view.
    mutable QString m_shownName;
    mutable QString m_shownDescription;
};
