#include "ui/AccessibleScope.h"

#include "ui/AccessibleItemInterface.h"
#include "ui/AccessibleScopeInterface.h"

#include <QAccessible>
#include <QQmlProperty>
#include <QQuickWindow>

#include <algorithm>

AccessibleScope::AccessibleScope(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Qt asks the factories for an object's most derived class first, so the scope's own
    // interface is found before Qt Quick's for any item. The main window's content is held by a
    // scope, made before any other window, so the nodes that mend what Qt Quick's leave out
    // (AccessibleItemInterface) are installed with the first scope, for every window.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleScope::interfaceFor);
        QAccessible::installFactory(&AccessibleItemInterface::interfaceFor);
        return true;
    }();
    Q_UNUSED(installed);
}

QAccessibleInterface *AccessibleScope::interfaceFor(const QString &className, QObject *object)
{
    if (className != QLatin1String(staticMetaObject.className()))
        return nullptr;
    auto *scope = qobject_cast<AccessibleScope *>(object);
    return scope ? new AccessibleScopeInterface(scope) : nullptr;
}

void AccessibleScope::componentComplete()
{
    QQuickItem::componentComplete();
    // Qt Quick reads an item as a node of the tree only once it is marked accessible, which
    // attaching Accessible does; unmarked, its children would be read in its place and the
    // scope could hide nothing.
    const QQmlProperty role(this, QStringLiteral("Accessible.role"), qmlContext(this));
    if (!role.isValid())
        qWarning("AccessibleScope: Accessible could not be attached");
}

void AccessibleScope::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        followWindow(value.window);
}

void AccessibleScope::followWindow(QQuickWindow *window)
{
    for (const auto &connection : std::as_const(m_rootConnections))
        disconnect(connection);
    m_rootConnections.clear();
    m_root = window ? window->contentItem() : nullptr;
    // The window makes its overlay with its first popup: until then, and should it be
    // replaced, the window's root says when it comes. The root tells while the overlay is
    // still being made, before it can be told from any item, so it is looked for after.
    if (m_root)
        m_rootConnections.append(connect(m_root, &QQuickItem::childrenChanged, this, &AccessibleScope::followOverlay,
                                         Qt::QueuedConnection));
    followOverlay();
}

void AccessibleScope::followOverlay()
{
    QQuickItem *overlay = nullptr;
    if (m_root) {
        const auto layers = m_root->childItems();
        for (QQuickItem *layer : layers) {
            if (layer->inherits("QQuickOverlay"))
                overlay = layer;
        }
    }
    if (overlay != m_overlay) {
        for (const auto &connection : std::as_const(m_overlayConnections))
            disconnect(connection);
        m_overlayConnections.clear();
        m_overlay = overlay;
        // A popup shows by entering the overlay and hides by leaving it or turning invisible.
        if (m_overlay)
            m_overlayConnections.append(connect(m_overlay, &QQuickItem::visibleChildrenChanged, this, &AccessibleScope::update));
    }
    update();
}

bool AccessibleScope::showsModalPopup(const QQuickItem *popupItem)
{
    if (!popupItem || !popupItem->isVisible() || !popupItem->inherits("QQuickPopupItem"))
        return false;
    // Qt Quick Controls makes a popup's item a child object of its popup.
    for (const QObject *owner = popupItem->parent(); owner; owner = owner->parent()) {
        if (owner->inherits("QQuickPopup"))
            return owner->property("modal").toBool();
    }
    return false;
}

bool AccessibleScope::isBelowModalPopup(const QQuickItem *item)
{
    const QQuickItem *overlay = item ? item->parentItem() : nullptr;
    if (!overlay || !overlay->inherits("QQuickOverlay") || !item->inherits("QQuickPopupItem"))
        return false;
    // The overlay draws its popups by z, and those of one z in the order they entered it.
    const auto popups = overlay->childItems();
    bool entered = false;
    for (const QQuickItem *popup : popups) {
        if (popup == item) {
            entered = true;
            continue;
        }
        const bool above = popup->z() > item->z() || (entered && qFuzzyCompare(popup->z(), item->z()));
        if (above && showsModalPopup(popup))
            return true;
    }
    return false;
}

void AccessibleScope::update()
{
    bool modalOpen = false;
    if (m_overlay) {
        const auto items = m_overlay->childItems();
        modalOpen = std::any_of(items.begin(), items.end(), &AccessibleScope::showsModalPopup);
    }
    if (modalOpen == m_hidden)
        return;
    m_hidden = modalOpen;
    emit hiddenChanged();
    // A reader holding the tree reads the scope's children again.
    QAccessibleEvent event(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}
