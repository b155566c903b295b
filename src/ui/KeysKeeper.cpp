#include "ui/KeysKeeper.h"

#include "ui/InputModality.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

// How many Tab stops after an item are remembered as the keys arrive, and how many are
// walked when they are lost: a surface's whole chain, within reason.
constexpr int rememberedStops = 16;
constexpr int walkedStops = 400;

bool isPopupItem(const QQuickItem *item)
{
    return item && item->inherits("QQuickPopupItem");
}

// Shown to the user: visible, with every ancestor, and not faded out to nothing inside its
// surface (a screen put away by its opacity). A popup's own fade is its opening or closing,
// which Qt's visibility tells. Only a new place for the keys must be shown: keys given to a
// screen still fading in are where they belong.
bool isShown(const QQuickItem *item)
{
    if (!item || !item->isVisible())
        return false;
    for (const QQuickItem *ancestor = item; ancestor && !isPopupItem(ancestor); ancestor = ancestor->parentItem()) {
        if (ancestor->opacity() <= 0)
            return false;
    }
    return true;
}

// A popup's item shown and not closing (its exit transition running), or the window's root.
bool isOpen(const QQuickItem *surface);

// The popup a popup's item shows (Qt Quick Controls makes the item a child of its popup).
QObject *popupOf(const QQuickItem *popupItem)
{
    for (QObject *owner = popupItem ? popupItem->parent() : nullptr; owner; owner = owner->parent()) {
        if (owner->inherits("QQuickPopup"))
            return owner;
    }
    return nullptr;
}

bool isOpen(const QQuickItem *surface)
{
    if (!surface || !surface->isVisible())
        return false;
    const QObject *popup = isPopupItem(surface) ? popupOf(surface) : nullptr;
    const QObject *exit = popup ? popup->property("exit").value<QObject *>() : nullptr;
    return !exit || !exit->property("running").toBool();
}

} // namespace

void KeysKeeper::setWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    for (const auto &connection : std::as_const(m_windowConnections))
        disconnect(connection);
    m_windowConnections.clear();
    m_window = window;
    m_place = {};
    m_windowPlace = {};
    if (m_window) {
        m_windowConnections.append(
            connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &KeysKeeper::followFocus));
        // A window made active again gives the keys back to what had them: it may have hidden
        // meanwhile.
        m_windowConnections.append(connect(m_window, &QWindow::activeChanged, this, &KeysKeeper::checkLater));
    }
    followFocus();
    emit windowChanged();
}

void KeysKeeper::followFocus()
{
    QQuickItem *item = m_window ? m_window->activeFocusItem() : nullptr;
    if (holdsNothing(item) || fellToScope(item)) {
        checkLater();
        return;
    }
    // The keys moved on from the control standing in: the disabled one does not take them back.
    if (m_disabled && item != m_standIn && item != m_disabled) {
        disconnect(m_disabledConnection);
        m_disabled = nullptr;
        m_standIn = nullptr;
    }
    m_place = placeOf(item);
    if (m_place.surface == m_window->contentItem())
        m_windowPlace = m_place;
    watch(item);
    // Keys given to a screen not shown yet (a route being switched to) wait for it.
    m_awaitingShow = !item->isVisible();
}

void KeysKeeper::watch(QQuickItem *item)
{
    for (const auto &connection : std::as_const(m_itemConnections))
        disconnect(connection);
    m_itemConnections.clear();
    // Its visibility and its enabled state are its own and its ancestors' together. Shown at
    // last, keys given to it while hidden are where they were meant to be.
    m_itemConnections.append(connect(item, &QQuickItem::visibleChanged, this, [this, item] {
        if (item->isVisible())
            m_awaitingShow = false;
        checkLater();
    }));
    m_itemConnections.append(connect(item, &QQuickItem::enabledChanged, this, &KeysKeeper::checkLater));
    m_itemConnections.append(connect(item, &QObject::destroyed, this, &KeysKeeper::checkLater));
}

void KeysKeeper::checkLater()
{
    if (m_checkPending)
        return;
    m_checkPending = true;
    // After what the turn has queued too: a screen that hands on the keys of a control it
    // hid (Qt.callLater) places them as it means to, also where it queued that after the
    // keys were lost. Calls queued while queued calls run wait for the next round.
    QMetaObject::invokeMethod(
        this, [this] { QMetaObject::invokeMethod(this, &KeysKeeper::check, Qt::QueuedConnection); },
        Qt::QueuedConnection);
}

// Whether the keys are nowhere a user can see them: on no item, on the window or a popup
// as a whole, fallen to the scope around a control that went, or on a hidden or disabled
// item.
bool KeysKeeper::keysAreLost() const
{
    QQuickItem *item = m_window->activeFocusItem();
    if (m_awaitingShow && item == m_place.item && !item->isVisible())
        return false;
    // A control disabled while its work runs, still in view, hands them to its focus scope,
    // which gives them back as it is enabled again: moved meanwhile, they would take the
    // page away from it (kept in view) and back.
    if (!holdsNothing(item) && fellToScope(item) && m_place.item && m_place.item->isVisible()
        && !m_place.item->isEnabled())
        return false;
    return holdsNothing(item) || fellToScope(item) || !item->isVisible() || !item->isEnabled();
}

void KeysKeeper::check()
{
    m_checkPending = false;
    // An inactive window holds no keys to lose, one going away is left alone, and keys that
    // were never on a control (a window just shown) have not fallen: its screen gives them.
    if (!m_window || !m_window->isVisible() || !m_window->isActive() || !m_place.surface || !keysAreLost())
        return;
    QQuickItem *root = m_window->contentItem();
    QQuickItem *held = m_window->activeFocusItem();
    QQuickItem *target = nullptr;
    if (isPopupItem(held) && isOpen(held) && held != m_place.surface) {
        // A popup opened holding the keys as a whole: they belong on its first control.
        target = firstStopOf(held);
    } else if (isOpen(m_place.surface) && !(m_place.surface == root && modalSurface())) {
        target = nearestTo(m_place, m_place.surface);
        if (!target)
            target = firstStopOf(m_place.surface);
    } else if (QQuickItem *modal = modalSurface()) {
        // A modal popup keeps the keys while it is open.
        target = firstStopOf(modal);
    } else {
        // Lost with the popup they were in: back to where they were on the window.
        target = canTakeKeys(m_windowPlace.item, root) ? m_windowPlace.item.data() : nearestTo(m_windowPlace, root);
        if (!target)
            target = firstStopOf(root);
    }
    QQuickItem *lost = m_place.item;
    if (!target)
        return;
    InputModality::shared().giveKeys(target);
    if (lost && lost->isVisible() && !lost->isEnabled() && target->hasActiveFocus())
        holdForReturn(lost, target);
}

void KeysKeeper::holdForReturn(QQuickItem *disabled, QQuickItem *standIn)
{
    disconnect(m_disabledConnection);
    m_disabled = disabled;
    m_standIn = standIn;
    m_disabledConnection = connect(disabled, &QQuickItem::enabledChanged, this, &KeysKeeper::giveBackOnceEnabled);
}

void KeysKeeper::giveBackOnceEnabled()
{
    if (!m_disabled || !m_disabled->isEnabled())
        return;
    disconnect(m_disabledConnection);
    QQuickItem *disabled = m_disabled;
    const bool untouched = m_standIn && m_standIn->hasActiveFocus();
    m_disabled = nullptr;
    m_standIn = nullptr;
    if (untouched && canTakeKeys(disabled, surfaceOf(disabled)))
        InputModality::shared().giveKeys(disabled);
}

KeysKeeper::Place KeysKeeper::placeOf(QQuickItem *item) const
{
    Place place;
    place.item = item;
    place.surface = surfaceOf(item);
    for (QQuickItem *ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        place.ancestors.append(ancestor);
        if (ancestor == place.surface)
            break;
    }
    const auto stops = stopsAfter(item, rememberedStops);
    for (QQuickItem *stop : stops)
        place.nextStops.append(stop);
    return place;
}

// The place itself where it can still take the keys, else the next Tab stop after it within
// its nearest ancestor that still has one. An item
// still there (hidden or disabled) is walked from where it stands, so that a control shown in
// its place (a confirmation) counts; one gone, from the stops remembered after it.
QQuickItem *KeysKeeper::nearestTo(const Place &place, QQuickItem *surface) const
{
    // Keys let go of by a control still in view go back to it.
    if (canTakeKeys(place.item, surface))
        return place.item;
    QList<QQuickItem *> ancestors;
    QList<QQuickItem *> stops;
    if (place.item) {
        for (QQuickItem *ancestor = place.item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
            ancestors.append(ancestor);
            if (ancestor == surface)
                break;
        }
        stops = stopsAfter(place.item, walkedStops);
    } else {
        for (const auto &ancestor : place.ancestors) {
            if (ancestor)
                ancestors.append(ancestor);
        }
        for (const auto &stop : place.nextStops) {
            if (stop)
                stops.append(stop);
        }
        // Then the stops of the nearest ancestor still shown, from its first.
        for (QQuickItem *ancestor : std::as_const(ancestors)) {
            if (isShown(ancestor)) {
                stops.append(stopsAfter(ancestor, walkedStops));
                break;
            }
        }
    }
    for (QQuickItem *ancestor : std::as_const(ancestors)) {
        for (QQuickItem *stop : std::as_const(stops)) {
            if (ancestor->isAncestorOf(stop) && canTakeKeys(stop, surface))
                return stop;
        }
        if (ancestor == surface)
            break;
    }
    return nullptr;
}

QQuickItem *KeysKeeper::firstStopOf(QQuickItem *surface) const
{
    if (!surface)
        return nullptr;
    const auto stops = stopsAfter(surface, walkedStops);
    for (QQuickItem *stop : stops) {
        if (canTakeKeys(stop, surface))
            return stop;
    }
    return nullptr;
}

// The Tab stops after `item` in its window's chain, in order, until the chain comes round.
QList<QQuickItem *> KeysKeeper::stopsAfter(QQuickItem *item, int most) const
{
    QList<QQuickItem *> stops;
    QQuickItem *stop = item;
    while (stops.size() < most) {
        stop = stop->nextItemInFocusChain(true);
        if (!stop || stop == item || stops.contains(stop))
            break;
        stops.append(stop);
    }
    return stops;
}

// The surface an item is on: the popup's item it is shown in, else the window's root.
QQuickItem *KeysKeeper::surfaceOf(const QQuickItem *item) const
{
    for (QQuickItem *ancestor = item ? item->parentItem() : nullptr; ancestor; ancestor = ancestor->parentItem()) {
        if (isPopupItem(ancestor))
            return ancestor;
    }
    return m_window ? m_window->contentItem() : nullptr;
}

// The topmost open modal popup's item, if one is open.
QQuickItem *KeysKeeper::modalSurface() const
{
    QQuickItem *modal = nullptr;
    const auto layers = m_window->contentItem()->childItems();
    for (QQuickItem *layer : layers) {
        if (!layer->inherits("QQuickOverlay"))
            continue;
        // The overlay draws its popups by z, and those of one z in the order they entered it.
        const auto popups = layer->childItems();
        for (QQuickItem *popupItem : popups) {
            QObject *popup = popupOf(popupItem);
            if (!isPopupItem(popupItem) || !popupItem->isVisible() || !popup || !popup->property("modal").toBool())
                continue;
            if (!modal || popupItem->z() >= modal->z())
                modal = popupItem;
        }
    }
    return modal;
}

// The keys on nothing a user can press: no item, the window's root or content, a popup as
// a whole or the overlay it is shown in.
bool KeysKeeper::holdsNothing(const QQuickItem *item) const
{
    if (!item || item == m_window->contentItem() || isPopupItem(item) || item->inherits("QQuickOverlay"))
        return true;
    return item == m_window->property("contentItem").value<QQuickItem *>();
}

// A control disabled, hidden, destroyed or let go of hands the keys up to the focus scope
// around it (a sheet, a delegate, a page), which is no control the user can see holding
// them. A list is: its own keys move through its rows.
bool KeysKeeper::fellToScope(const QQuickItem *item) const
{
    if (!item || item->activeFocusOnTab() || item == m_place.item || item->inherits("QQuickItemView"))
        return false;
    return m_place.ancestors.contains(const_cast<QQuickItem *>(item));
}

bool KeysKeeper::canTakeKeys(const QQuickItem *item, const QQuickItem *surface) const
{
    return item && m_window && item->window() == m_window && item->activeFocusOnTab() && isShown(item)
        && item->isEnabled() && !holdsNothing(item) && surfaceOf(item) == surface;
}
