#include "ui/KeyMonitor.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

KeyMonitor::KeyMonitor(QObject *parent)
    : QObject(parent)
{
}

KeyMonitor::KeyMonitor(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

KeyMonitor::~KeyMonitor()
{
    remove();
}

void KeyMonitor::install()
{
    if (m_installed || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
    emit enabledChanged();
}

void KeyMonitor::remove()
{
    if (!m_installed)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
    emit enabledChanged();
}

void KeyMonitor::setKeys(const QList<int> &keys)
{
    if (m_keys == keys)
        return;
    m_keys = keys;
    emit keysChanged();
}

void KeyMonitor::setWindow(QWindow *window)
{
    if (m_windowSet && m_window == window)
        return;
    m_window = window;
    m_windowSet = true;
    emit windowChanged();
}

void KeyMonitor::setYieldsToPopups(bool yields)
{
    if (m_yieldsToPopups == yields)
        return;
    m_yieldsToPopups = yields;
    emit yieldsToPopupsChanged();
}

bool KeyMonitor::focusTakesText()
{
    const auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
    const QQuickItem *item = window ? window->activeFocusItem() : nullptr;
    if (!item || !(item->flags() & QQuickItem::ItemAcceptsInputMethod))
        return false;
    const QVariant readOnly = item->property("readOnly");
    return !readOnly.isValid() || !readOnly.toBool();
}

bool KeyMonitor::focusInPopup()
{
    // Qt Quick Controls shows a popup's content under its popup item in the window's
    // overlay, so the focused item's ancestors tell whether it is in one.
    const auto *window = qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
    for (const QQuickItem *item = window ? window->activeFocusItem() : nullptr; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem"))
            return true;
    }
    return false;
}

bool KeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // A press reaches the filter once for the window and again for each item it is
    // delivered to; only the window's delivery counts, so a press is seen once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    // Bound to a window that is gone (or not yet shown): no press is ours.
    if (m_windowSet && watched != m_window)
        return false;
    // A held Return, Enter or Space acts once, on its key-down: its repeats go on to the
    // window's press keys, which take the rest of a key that pressed a control, so a held
    // key that opened a surface does not go on to run that surface's default.
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space))
        return false;
    return handle(*key);
}

bool KeyMonitor::handle(const QKeyEvent &event)
{
    if (m_handler)
        return m_handler(event);
    if (!m_keys.contains(event.key()) || (m_yieldsToPopups && focusInPopup()))
        return false;
    emit pressed(event.key(), int(event.modifiers()));
    return true;
}
