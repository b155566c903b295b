#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QSignalSpy>

#include <memory>
#include <vector>

// What a screen state is made of, read from the live windows the way a person meets them:
// the QML files whose objects are shown, the open popups, the things a pointer can press,
// and whether a press was taken by each of them. The state table's checks are built on it.
class ScreenStateProbe
{
public:
    // A thing the pointer can press: a button of Qt Quick's (any AbstractButton), a mouse
    // area that answers a click, or a tap handler; `item` is what it covers.
    struct Pressable
    {
        QPointer<QObject> source; // the button, mouse area or tap handler
        QPointer<QQuickItem> item;
        QString kind;
        // The same control in every row of a list, and again after the state is entered anew.
        QString signature;
    };

    // The windows of the app that are shown.
    static QList<QQuickWindow *> shownWindows();
    // Every shown item of `window`, its popups' included.
    static QList<QQuickItem *> shownItems(QQuickWindow *window);
    // The source files (as "area/qml/File.qml") of the objects shown in the app's windows.
    static QSet<QString> liveFiles();
    static QString fileOf(const QObject *object);
    // The app's open popups (dialogs, sheets, menus, popovers), tool tips left out.
    static QList<QObject *> openPopups();
    static QQuickItem *popupItem(QObject *popup);
    static bool isModal(QObject *popup);
    // Whether the pointer reaches nothing but the popups while `popup` is open.
    static bool covers(QObject *popup);
    // The items of the popups a click reaches while one covers the window (the topmost modal
    // or closing one, and those above it); empty when none covers it.
    static QList<QQuickItem *> reachablePopupItems(QQuickWindow *window);
    // Whether `item` is shown: visible, not faded out, and its centre inside the window and
    // inside every clip above it, where a click reaches it.
    static bool reachable(QQuickItem *item);
    static bool isInside(const QQuickItem *item, const QQuickItem *ancestor);
    // Whether a shown item is fading out (an animation of its opacity to nothing runs): a
    // toast a press dismissed is still there, drawn ever fainter, until it ends.
    static bool fadingOut();
    // The pressables under `scope` that a click reaches now: none that another item drawn
    // over it takes the press from, and under a modal popup, only what lies in an open popup.
    static QList<Pressable> pressablesUnder(QQuickItem *scope);
    // How many times each pressable of `within` (its window's items) was pressed since
    // `start`.
    class PressCount
    {
    public:
        PressCount();
        ~PressCount();
        void start(const QList<Pressable> &pressables);
        void stop();
        int of(const QObject *source) const;
        // The pressables other than `except` (and what holds it or it holds) that were pressed.
        QStringList othersThan(const Pressable &except) const;

    private:
        std::vector<std::unique_ptr<QSignalSpy>> m_spies;
        QHash<const QObject *, QSignalSpy *> m_spyOf;
        QHash<const QObject *, Pressable> m_pressables;
    };

    static QString describe(const QQuickItem *item);
};
