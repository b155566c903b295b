#include "chatscreens/ChatBlockStack.h"

#include <QtMath>

ChatBlockStack::ChatBlockStack(QQuickItem *parent) : QQuickItem(parent) {}

void ChatBlockStack::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    emit spacingChanged();
    polish();
}

void ChatBlockStack::setViewportTop(qreal top)
{
    if (m_viewportTop == top)
        return;
    m_viewportTop = top;
    emit viewportTopChanged();
    // At once, as the view moves: the blocks' places do not change with it.
    showBlocksInView();
}

void ChatBlockStack::setViewportBottom(qreal bottom)
{
    if (m_viewportBottom == bottom)
        return;
    m_viewportBottom = bottom;
    emit viewportBottomChanged();
    // At once, as the view moves: the blocks' places do not change with it.
    showBlocksInView();
}

bool ChatBlockStack::isStacked(const QQuickItem *child)
{
    // A Repeater is an item of its own among the blocks it makes.
    return !child->inherits("QQuickRepeater");
}

bool ChatBlockStack::takesRoom(const QQuickItem *child)
{
    return isStacked(child) && child->height() > 0 && child->width() > 0;
}

void ChatBlockStack::showBlocksInView()
{
    const QList<QQuickItem *> children = childItems();
    for (QQuickItem *child : children) {
        if (takesRoom(child))
            child->setVisible(child->y() + child->height() >= m_viewportTop && child->y() <= m_viewportBottom);
    }
}

void ChatBlockStack::componentComplete()
{
    QQuickItem::componentComplete();
    // The blocks made with the stack stand at once, as in a Column: a view that makes a row
    // for a whole reply reads its height before any frame is drawn.
    updatePolish();
}

void ChatBlockStack::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemChildAddedChange && value.item) {
        QQuickItem *child = value.item;
        connect(child, &QQuickItem::widthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::heightChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange && value.item) {
        disconnect(value.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, value);
}

void ChatBlockStack::updatePolish()
{
    // One pass, in C++: only the growing last block and the blocks at the edges of the view
    // change from one piece of a reply to the next, and the setters below do nothing when
    // nothing changed.
    qreal y = 0;
    qreal widest = 0;
    bool first = true;
    const QList<QQuickItem *> children = childItems();
    for (QQuickItem *child : children) {
        if (!isStacked(child))
            continue;
        const qreal at = first ? y : y + m_spacing;
        child->setY(at);
        if (!takesRoom(child))
            continue;
        first = false;
        widest = std::max(widest, child->width());
        y = at + child->height();
    }
    showBlocksInView();
    setImplicitSize(widest, y);
}
