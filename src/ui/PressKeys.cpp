#include "ui/PressKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

constexpr Qt::KeyboardModifiers kHeldModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool isPressingKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

bool isPlain(Qt::KeyboardModifiers modifiers)
{
    return !(modifiers & kHeldModifiers);
}

// A QML key event (Keys' KeyEvent) with no modifier held that is not an auto-repeat.
bool isPlainKeyDown(const QObject *event)
{
    return isPlain(Qt::KeyboardModifiers(event->property("modifiers").toInt()))
        && !event->property("isAutoRepeat").toBool();
}

} // namespace

PressKeys::PressKeys(QObject *parent)
    : QObject(parent), m_repeatsKnownByTime(QGuiApplication::platformName() == u"xcb")
{
}

void PressKeys::setWindow(QWindow *window)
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

bool PressKeys::isDefaultKey(QObject *event) const
{
    const int key = event ? event->property("key").toInt() : 0;
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && isPlainKeyDown(event);
}

bool PressKeys::isPressKey(QObject *event) const
{
    const int key = event ? event->property("key").toInt() : 0;
    return isPressingKey(key) && isPlainKeyDown(event);
}

QQuickItem *PressKeys::focusedPressable(QWindow *window)
{
    auto *quickWindow = qobject_cast<QQuickWindow *>(window);
    QQuickItem *item = quickWindow ? quickWindow->activeFocusItem() : nullptr;
    return item && item->inherits("QQuickAbstractButton") ? item : nullptr;
}

PressKeys *PressKeys::qmlAttachedProperties(QObject *object)
{
    return new PressKeys(object);
}

// The press and release Space makes, so the control does all a press does: its pressed
// look, then its click, toggle or trigger.
void PressKeys::press(QQuickItem *control)
{
    QPointer<QQuickItem> target(control);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(target, &down);
    if (!target)
        return;
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(target, &up);
}

bool PressKeys::isRepeat(const QKeyEvent &key) const
{
    return key.isAutoRepeat()
        || (m_repeatsKnownByTime && key.key() == m_releasedKey && key.timestamp() != 0 && key.timestamp() == m_releasedAt);
}

bool PressKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_window
        || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isPressingKey(key->key()))
        return false;
    const bool repeat = type != QEvent::KeyRelease && isRepeat(*key);
    if (type == QEvent::KeyRelease) {
        m_releasedKey = key->key();
        m_releasedAt = key->timestamp();
    }
    // The rest of a key taken on a control (its repeats and its release) is taken too, wherever
    // the keys went with the press: a held Return that pressed a sheet's last button must not
    // go on repeating in the field or list that has the keys after it.
    const bool restOfHeldKey = key->key() == m_heldKey && (repeat || type == QEvent::KeyRelease);
    if (type == QEvent::KeyPress && !repeat)
        m_heldKey = 0;
    QQuickItem *control = focusedPressable(m_window);
    if (!control && !restOfHeldKey)
        return false;
    // Taken here, whatever comes of it: a Shortcut asks first (ShortcutOverride), then the
    // press and the release would go to the control's Keys and on to its parents.
    key->accept();
    if (type != QEvent::KeyPress || repeat)
        return true;
    m_heldKey = key->key();
    if (!isPlain(key->modifiers()) || !control->isEnabled() || !control->isVisible())
        return true;
    // The press may delete the control, its window and this object: nothing of them is
    // touched after it.
    press(control);
    return true;
}
