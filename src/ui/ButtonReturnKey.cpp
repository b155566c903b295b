#include "ui/ButtonReturnKey.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

void ButtonReturnKey::setWindow(QWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    emit windowChanged();
}

QQuickItem *ButtonReturnKey::focusedButton(QWindow *window)
{
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    QQuickItem *item = quickWindow ? quickWindow->activeFocusItem() : nullptr;
    if (!item || !item->inherits("QQuickAbstractButton") || !item->isEnabled() || !item->isVisible())
        return nullptr;
    return item;
}

// The press and release Space makes, so the button does all it does for Space: its pressed
// look, then its click (a toggle for a checkable one).
void ButtonReturnKey::pressAsSpace(QQuickItem *button)
{
    QPointer<QQuickItem> target(button);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(target, &press);
    if (!target)
        return;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(target, &release);
}

bool ButtonReturnKey::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || held != Qt::NoModifier
        || key->isAutoRepeat())
        return false;
    QPointer<QQuickItem> button = focusedButton(m_window);
    if (!button)
        return false;
    // To the button alone, not on to the items around it: a sheet's or a row's own Return
    // is for keys that are not on a button. A button that handles Return itself (its Keys,
    // a menu item's press) keeps it; any other is pressed as Space would press it. The
    // press may delete the button, its window and this object: nothing of them is touched
    // after it but through a guard.
    key->setAccepted(true);
    QCoreApplication::sendEvent(button, key);
    if (!key->isAccepted() && button && button->isEnabled() && button->isVisible())
        pressAsSpace(button);
    return true;
}
