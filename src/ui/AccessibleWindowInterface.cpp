/*
 * Stands in the accessibility tree for the node Qt Quick makes for a window. Most queries pass
 * straight to that wrapped node; those that count, fetch or find children first attach Accessible
 * to the bare texts under the window's content item, so the wrapped node then lists them itself.
 * The window is held by a pointer that turns null when it is destroyed, while the wrapped node is
 * owned and goes in the destructor.
 */
#include "ui/AccessibleWindowInterface.h"

#include "ui/AccessibleTexts.h"

#include <QQuickItem>
#include <QQuickWindow>

// uniqueId enters the node in Qt's cache if it is not there yet; the id is kept so the destructor
// can delete it through that cache.
AccessibleWindowInterface::AccessibleWindowInterface(QQuickWindow *window, QAccessibleInterface *qtNode)
    : m_window(window), m_qtNode(qtNode), m_qtNodeId(QAccessible::uniqueId(qtNode))
{
}

AccessibleWindowInterface::~AccessibleWindowInterface()
{
    // Qt's cache holds Qt Quick's node too; it goes with this one, by its id.
    QAccessible::deleteAccessibleInterface(m_qtNodeId);
}

void AccessibleWindowInterface::readTexts() const
{
    if (m_window)
        AccessibleTexts::readTextsBelow(m_window->contentItem());
}

bool AccessibleWindowInterface::isValid() const
{
    // The window is tested first: once it is destroyed, the answer is false without asking the
    // wrapped node.
    return m_window && m_qtNode->isValid();
}

QObject *AccessibleWindowInterface::object() const
{
    return m_window;
}

QWindow *AccessibleWindowInterface::window() const
{
    return m_window;
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>> AccessibleWindowInterface::relations(QAccessible::Relation match) const
{
    return m_qtNode->relations(match);
}

// Qt Quick's node, with the keys on the window itself, asks the window's node (this one) for
// its focus child again: it is answered here, as Qt Quick answers for its own node.
QAccessibleInterface *AccessibleWindowInterface::focusChild() const
{
    QObject *focus = m_window ? m_window->focusObject() : nullptr;
    if (!focus)
        return nullptr;
    // Passing this case on would have the two nodes ask each other without end.
    if (focus == m_window)
        return const_cast<AccessibleWindowInterface *>(this);
    return m_qtNode->focusChild();
}

QAccessibleInterface *AccessibleWindowInterface::childAt(int x, int y) const
{
    return m_qtNode->childAt(x, y);
}

QAccessibleInterface *AccessibleWindowInterface::parent() const
{
    return m_qtNode->parent();
}

QAccessibleInterface *AccessibleWindowInterface::child(int index) const
{
    // Attached before the lookup, as in childCount and indexOfChild, so an index means the same
    // child in all three.
    readTexts();
    return m_qtNode->child(index);
}

int AccessibleWindowInterface::childCount() const
{
    readTexts();
    return m_qtNode->childCount();
}

int AccessibleWindowInterface::indexOfChild(const QAccessibleInterface *child) const
{
    readTexts();
    return m_qtNode->indexOfChild(child);
}

QString AccessibleWindowInterface::text(QAccessible::Text type) const
{
    return m_qtNode->text(type);
}

void AccessibleWindowInterface::setText(QAccessible::Text type, const QString &text)
{
    m_qtNode->setText(type, text);
}

QRect AccessibleWindowInterface::rect() const
{
    return m_qtNode->rect();
}

QAccessible::Role AccessibleWindowInterface::role() const
{
    return m_qtNode->role();
}

QAccessible::State AccessibleWindowInterface::state() const
{
    return m_qtNode->state();
}

void *AccessibleWindowInterface::interface_cast(QAccessible::InterfaceType type)
{
    return m_qtNode->interface_cast(type);
}

void AccessibleWindowInterface::virtual_hook(int id, void *data)
{
    m_qtNode->virtual_hook(id, data);
}
