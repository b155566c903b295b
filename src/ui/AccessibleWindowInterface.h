#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class QQuickWindow;

// What a screen reader is handed for a Qt Quick window: Qt Quick's own node, whose children
// are first given the texts among them that Qt Quick leaves out (AccessibleTexts), as every
// item's node does (AccessibleItemInterface). Everything else is Qt Quick's node as it is.
class AccessibleWindowInterface : public QAccessibleInterface
{
public:
    // Takes over `qtNode`, Qt Quick's node for `window`.
    AccessibleWindowInterface(QQuickWindow *window, QAccessibleInterface *qtNode);
    ~AccessibleWindowInterface() override;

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
    void *interface_cast(QAccessible::InterfaceType type) override;
    void virtual_hook(int id, void *data) override;

private:
    void readTexts() const;

    QPointer<QQuickWindow> m_window;
    QAccessibleInterface *m_qtNode;
    QAccessible::Id m_qtNodeId;
};
