#pragma once

#include <QAccessible>
#include <QQuickItem>
#include <QVariantMap>

// The role and name a reader is handed for `item` (empty: it has no node). Qt's controls fill
// in their roles and names only while a reader runs, so one runs while the node is read.
inline QVariantMap readAccessibleNode(QQuickItem *item)
{
    const bool readerRan = QAccessible::isActive();
    QAccessible::setActive(true);
    QAccessibleInterface *node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    const QVariantMap read = node ? QVariantMap{{QStringLiteral("role"), int(node->role())},
                                                {QStringLiteral("name"), node->text(QAccessible::Name)}}
                                  : QVariantMap{};
    QAccessible::setActive(readerRan);
    return read;
}
