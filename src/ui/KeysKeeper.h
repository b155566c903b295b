#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

// Keeps the keys of a window on a control the user can see. When the item holding them
// hides (it or an ancestor turns invisible), is disabled or goes away, or the keys fall to
// no item, the window itself or a popup's own item, the keeper gives them, at the end of
// that turn, to the nearest visible, enabled Tab stop of the same surface: the popup,
// sheet or dialog the lost item was in, else the window. Nearest is the next Tab stop
// after the old place within the nearest ancestor that still has one, else the surface's
// first stop. Left where they are, the keys reach nothing: Tab starts again from the
// window's first control, and a reader is told of no control at all.
// At the end of the turn, so that a press which hands the keys on itself wins; and only
// when they are lost, so that a move code makes on purpose is never undone. It never gives
// them to a hidden screen, nor out of an open modal popup. A control disabled while its
// work runs has them back when it is enabled again, if they are still where the keeper put
// them. The keys are given as
// InputModality gives them: with the ring after a key, without after a click.
//
//     ApplicationWindow { id: window; KeysKeeper { window: window } }
class KeysKeeper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged FINAL)

public:
    using QObject::QObject;

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

signals:
    void windowChanged();

private:
    // Where the keys were: the item, the surface it was on (a popup's item, or the window's
    // root), and what surrounded it as they arrived, for an item that may since be gone.
    struct Place
    {
        QPointer<QQuickItem> item;
        QPointer<QQuickItem> surface;
        QList<QPointer<QQuickItem>> ancestors;
        QList<QPointer<QQuickItem>> nextStops;
    };

    void followFocus();
    void watch(QQuickItem *item);
    void checkLater();
    void check();
    Place placeOf(QQuickItem *item) const;
    QQuickItem *nearestTo(const Place &place, QQuickItem *surface) const;
    QQuickItem *firstStopOf(QQuickItem *surface) const;
    QList<QQuickItem *> stopsAfter(QQuickItem *item, int most) const;
    QQuickItem *surfaceOf(const QQuickItem *item) const;
    QQuickItem *modalSurface() const;
    bool holdsNothing(const QQuickItem *item) const;
    bool fellToScope(const QQuickItem *item) const;
    bool canTakeKeys(const QQuickItem *item, const QQuickItem *surface) const;
    bool keysAreLost() const;
    void holdForReturn(QQuickItem *disabled, QQuickItem *standIn);
    void giveBackOnceEnabled();

    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_windowConnections;
    QList<QMetaObject::Connection> m_itemConnections;
    Place m_place;
    // The last place on the window itself, for keys lost with the popup they were in.
    Place m_windowPlace;
    bool m_checkPending = false;
    // The keys were given to the item of the place while it was hidden.
    bool m_awaitingShow = false;
    // A control disabled for a while (its work running) and the one holding its keys
    // meanwhile: enabled again, it has them back, unless they moved on since.
    QPointer<QQuickItem> m_disabled;
    QPointer<QQuickItem> m_standIn;
    QMetaObject::Connection m_disabledConnection;
};
