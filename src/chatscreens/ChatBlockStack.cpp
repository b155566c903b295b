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
    polish();
}

void ChatBlockStack::setViewportBottom(qreal bottom)
{
    if (m_viewportBottom == bottom)
        return;
    m_viewportBottom = bottom;
    emit viewportBottomChanged();
    polish();
}

bool ChatBlockStack::isStacked(const QQuickItem *child)
{
    // A Repeater is an item of its own among the blocks it makes.
    return !child->inherits("QQuickRepeater");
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
        const qreal height = child->height();
        // As in a Column, an empty block takes no room and no spacing.
        if (height <= 0 || child->width() <= 0)
            continue;
        first = false;
        child->setVisible(at + height >= m_viewportTop && at <= m_viewportBottom);
        widest = std::max(widest, child->width());
        y = at + height;
    }
    setImplicitSize(widest, y);
}
