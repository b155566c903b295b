#pragma once

#include <QAccessibleObject>
#include <QList>

class AccessibleScope;
class QQuickItem;

// What a screen reader is handed for an AccessibleScope: a plain container, as Qt reads any
// item, whose children are the scope's child items, and none while the scope is hidden.
class AccessibleScopeInterface : public QAccessibleObject
{
public:
    explicit AccessibleScopeInterface(AccessibleScope *scope);

    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text type) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QRect rect() const override;

private:
    AccessibleScope *scope() const;
    QList<QQuickItem *> children() const;
};
