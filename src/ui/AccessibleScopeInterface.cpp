#include "ui/AccessibleScopeInterface.h"

#include "ui/AccessibleItemInterface.h"
#include "ui/AccessibleScope.h"
#include "ui/AccessibleTexts.h"

#include <QQuickWindow>

AccessibleScopeInterface::AccessibleScopeInterface(AccessibleScope *scope)
    : QAccessibleObject(scope)
{
}

AccessibleScope *AccessibleScopeInterface::scope() const
{
    return static_cast<AccessibleScope *>(object());
}

namespace {

// The node a reader reads for `item`, or none: Qt offers an interface only for an item marked
// accessible, and lists none left out (`Accessible.ignored`), a hidden notice among them.
QAccessibleInterface *readNode(QQuickItem *item)
{
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(item);
    return node && node->isValid() && !AccessibleItemInterface::isLeftOut(item) ? node : nullptr;
}

// The items under `item` a reader reads, as Qt Quick gathers them: an item without a node
// has its children stand in its place.
void collectReadItems(const QQuickItem *item, QList<QQuickItem *> &read)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (readNode(child))
            read.append(child);
        else
            collectReadItems(child, read);
    }
}

} // namespace

QList<QQuickItem *> AccessibleScopeInterface::children() const
{
    QList<QQuickItem *> read;
    const AccessibleScope *item = scope();
    if (item && !item->isHidden()) {
        AccessibleTexts::readTextsBelow(const_cast<AccessibleScope *>(item));
        collectReadItems(item, read);
    }
    return read;
}

QWindow *AccessibleScopeInterface::window() const
{
    return scope() ? scope()->window() : nullptr;
}

// The nearest item above that a reader reads, or the window at the window's root, as Qt
// answers for any item.
QAccessibleInterface *AccessibleScopeInterface::parent() const
{
    const AccessibleScope *item = scope();
    QQuickWindow *window = item ? item->window() : nullptr;
    for (QQuickItem *above = item ? item->parentItem() : nullptr; above; above = above->parentItem()) {
        if (window && (above == window->contentItem() || !above->parentItem()))
            return QAccessible::queryAccessibleInterface(window);
        if (QAccessibleInterface *read = readNode(above))
            return read;
    }
    return nullptr;
}

QAccessibleInterface *AccessibleScopeInterface::child(int index) const
{
    const QList<QQuickItem *> items = children();
    return index >= 0 && index < items.size() ? QAccessible::queryAccessibleInterface(items.at(index)) : nullptr;
}

int AccessibleScopeInterface::childCount() const
{
    return int(children().size());
}

int AccessibleScopeInterface::indexOfChild(const QAccessibleInterface *child) const
{
    auto *item = child ? qobject_cast<QQuickItem *>(child->object()) : nullptr;
    return item ? int(children().indexOf(item)) : -1;
}

// A container says nothing of its own: what it holds speaks.
QString AccessibleScopeInterface::text(QAccessible::Text) const
{
    return {};
}

QAccessible::Role AccessibleScopeInterface::role() const
{
    return QAccessible::Client;
}

QAccessible::State AccessibleScopeInterface::state() const
{
    QAccessible::State state;
    const AccessibleScope *item = scope();
    const QQuickWindow *window = item ? item->window() : nullptr;
    if (!window || !window->isVisible() || !item->isVisible() || qFuzzyIsNull(item->opacity()))
        state.invisible = true;
    return state;
}

// The scope's place on the screen.
QRect AccessibleScopeInterface::rect() const
{
    const AccessibleScope *item = scope();
    const QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return {};
    const QRectF inScene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRect(window->mapToGlobal(inScene.topLeft().toPoint()), inScene.size().toSize());
}
