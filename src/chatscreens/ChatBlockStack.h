#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Stands a reply's blocks one under another, like a Column, and shows only those that meet
// the part of it in view. A long reply has hundreds of blocks: a block that is merely not
// drawn still costs every frame a scene-graph node, a place in the hover walk and a binding
// to decide it, and a block added anywhere made the scene graph rebuild the node list of
// all of them. Hidden here, a block takes no node at all, yet keeps its place and size, and
// the stack's width is still its widest block's. A Repeater among the children is skipped.
class ChatBlockStack : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged FINAL)
    // The part in view, in the stack's own coordinates; unbounded by default.
    Q_PROPERTY(qreal viewportTop READ viewportTop WRITE setViewportTop NOTIFY viewportTopChanged FINAL)
    Q_PROPERTY(qreal viewportBottom READ viewportBottom WRITE setViewportBottom NOTIFY viewportBottomChanged FINAL)

public:
    explicit ChatBlockStack(QQuickItem *parent = nullptr);

    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    qreal viewportTop() const { return m_viewportTop; }
    void setViewportTop(qreal top);
    qreal viewportBottom() const { return m_viewportBottom; }
    void setViewportBottom(qreal bottom);

signals:
    void spacingChanged();
    void viewportTopChanged();
    void viewportBottomChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void updatePolish() override;

private:
    static bool isStacked(const QQuickItem *child);
    // Whether `child` takes room in the stack: as in a Column, an empty block does not.
    static bool takesRoom(const QQuickItem *child);
    // Shows the blocks that meet the part in view, hides the others, where they stand now.
    void showBlocksInView();

    qreal m_spacing = 0;
    qreal m_viewportTop = -qInf();
    qreal m_viewportBottom = qInf();
};
