#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <cmath>

// Drives a loaded main window the way a person does: finds controls by their
// accessibility identifiers (object names), waits for them to show, and clicks and types.
// A failed step fails the running test, naming the control.
class AppDriver
{
public:
    static constexpr int waitMs = 10000;

    explicit AppDriver(QQuickWindow *window = nullptr) : m_window(window) {}
    void setWindow(QQuickWindow *window) { m_window = window; }
    QQuickWindow *window() const { return m_window; }

    // The shown item named `identifier` under `item`, depth first; null when there is none.
    static QQuickItem *shownItemNamed(QQuickItem *item, const QString &identifier)
    {
        if (!item || !item->isVisible())
            return nullptr;
        if (item->objectName() == identifier)
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = shownItemNamed(child, identifier))
                return found;
        }
        return nullptr;
    }

    // Of the shown items under `window` whose identifiers begin with `prefix` and whose
    // centres lie inside it, the topmost: the first row a person sees. A list hands the rows
    // it recycles to new places, so the order of its children says nothing of where a row
    // stands. Null when there is none.
    static QQuickItem *topmostShownItemWithPrefix(QQuickWindow *window, const QString &prefix)
    {
        QQuickItem *topmost = nullptr;
        qreal topmostY = 0;
        const QRectF inside(QPointF(0, 0), window->size());
        for (QQuickItem *item : shownItemsWithPrefix(window->contentItem(), prefix)) {
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (inside.contains(centre) && (!topmost || centre.y() < topmostY)) {
                topmost = item;
                topmostY = centre.y();
            }
        }
        return topmost;
    }

    // The shown items whose identifiers begin with `prefix`, depth first.
    static QList<QQuickItem *> shownItemsWithPrefix(QQuickItem *item, const QString &prefix)
    {
        QList<QQuickItem *> found;
        if (!item || !item->isVisible())
            return found;
        if (item->objectName().startsWith(prefix))
            found.append(item);
        const auto children = item->childItems();
        for (QQuickItem *child : children)
            found += shownItemsWithPrefix(child, prefix);
        return found;
    }

    // The shown control with this identifier, waiting for it to appear; null (with a
    // warning naming it) when it does not.
    QQuickItem *control(const QString &identifier) const
    {
        QQuickItem *found = nullptr;
        if (!QTest::qWaitFor([&] { return (found = shownItemNamed(m_window->contentItem(), identifier)) != nullptr; },
                             waitMs))
            qWarning("no shown control \"%s\"", qPrintable(identifier));
        return found;
    }

    bool isShown(const QString &identifier) const
    {
        return shownItemNamed(m_window->contentItem(), identifier) != nullptr;
    }

    // The opacity the item is drawn with: a page still fading in takes no clicks, though the
    // control's own opacity is whole.
    static qreal shownOpacity(const QQuickItem *item)
    {
        qreal opacity = 1;
        for (; item; item = item->parentItem())
            opacity *= item->opacity();
        return opacity;
    }

    // Clicks the centre of `item` once it is enabled and settled; false when it cannot be.
    bool clickItem(QQuickItem *item) const
    {
        if (!item || !QTest::qWaitFor([&] { return item->isEnabled() && shownOpacity(item) > 0.99; }, waitMs))
            return false;
        waitUntilPlaced(item);
        if (item->width() <= 0 || item->height() <= 0 || !inWindow(item))
            return false;
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, clickPoint(item));
        return true;
    }

    // An item just shown in a layout stands where it last stood (over the control that took
    // its place meanwhile) until the layout places it, before the next frame draws it: a
    // person clicks what a frame has drawn. Waits for the layouts around it, without failing
    // where they keep moving (an entrance running), as a click then lands anyway.
    static void waitUntilPlaced(const QQuickItem *item)
    {
        (void)QTest::qWaitFor(
            [item] {
                for (const QQuickItem *at = item; at; at = at->parentItem()) {
                    if (QQuickTest::qIsPolishScheduled(at))
                        return false;
                }
                return true;
            },
            waitMs);
    }

    // Where a click on the item lands: its centre, rounded to the whole pixel a mouse event
    // carries. A centre a fraction above the window's bottom edge rounds onto the edge, where
    // the window drops the click.
    static QPoint clickPoint(const QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    static bool inWindow(const QQuickWindow *window, const QQuickItem *item)
    {
        return QRect(QPoint(0, 0), window->size()).contains(clickPoint(item));
    }

    // Whether a click on the item lands inside the window, where it can reach it.
    bool inWindow(const QQuickItem *item) const { return inWindow(m_window, item); }

    bool click(const QString &identifier) const { return clickItem(control(identifier)); }

    // Scrolls `flickable` once so that the shown control `identifier` inside it stands near
    // its top; false when there is no such control now. For a wait's own condition.
    bool scrollOnce(QQuickItem *flickable, const QString &identifier) const
    {
        QQuickItem *item = shownItemNamed(m_window->contentItem(), identifier);
        if (!flickable || !item)
            return false;
        flickable->setProperty("contentY", scrollTarget(flickable, item));
        return true;
    }

    // Scrolls `flickable` so that the shown control `identifier` inside it stands near its
    // top, as a person scrolls to it, and again while the pane grows or shrinks around it
    // (a card unfolding, a section preparing) until it stays there; false when there is no
    // such control or the pane never settles.
    bool scrollTo(QQuickItem *flickable, const QString &identifier) const
    {
        if (!flickable || !control(identifier))
            return false;
        return QTest::qWaitFor(
            [&] {
                QQuickItem *item = shownItemNamed(m_window->contentItem(), identifier);
                if (!item)
                    return false;
                const qreal target = scrollTarget(flickable, item);
                if (std::abs(flickable->property("contentY").toReal() - target) < 0.5
                    && !QQuickTest::qIsPolishScheduled(m_window))
                    return true;
                flickable->setProperty("contentY", target);
                return false;
            },
            waitMs);
    }

    // Scrolls `flickable` to the control until it stays inside the window, as a person
    // scrolls to a control that opened below the fold; the pane may still grow under it (a
    // section preparing, a header settling). False when it never settles in view.
    bool scrollIntoView(QQuickItem *flickable, const QString &identifier, int timeoutMs = waitMs) const
    {
        return QTest::qWaitFor(
            [&] {
                QQuickItem *item = shownItemNamed(m_window->contentItem(), identifier);
                return item && item->isEnabled() && scrollOnce(flickable, identifier)
                    && !QQuickTest::qIsPolishScheduled(m_window) && inWindow(item);
            },
            timeoutMs);
    }

    // Clicks the field and types `text` into it, one key at a time.
    bool typeInto(const QString &identifier, const QString &text) const
    {
        if (!click(identifier))
            return false;
        QQuickItem *field = control(identifier);
        if (!field || !QTest::qWaitFor([&] { return field->hasActiveFocus(); }, waitMs))
            return false;
        for (const QChar character : text)
            QTest::keyClick(m_window, character.toLatin1());
        return field->property("text").toString() == text;
    }

private:
    // The content position that puts `item` just below the top of `flickable`, within the
    // range the pane can scroll.
    static qreal scrollTarget(const QQuickItem *flickable, const QQuickItem *item)
    {
        const auto content = flickable->property("contentItem").value<QQuickItem *>();
        const qreal top = item->mapToItem(content, QPointF(0, 0)).y() - 16;
        const qreal bottom = flickable->property("contentHeight").toReal() - flickable->height();
        return std::clamp(top, 0.0, std::max(0.0, bottom));
    }

    QQuickWindow *m_window;
};
