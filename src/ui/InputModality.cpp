#include "ui/InputModality.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QQmlEngine>
#include <QQuickItem>

InputModality::InputModality(QObject *parent) : QObject(parent)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

InputModality &InputModality::shared()
{
    // Never destroyed: it outlives every engine that reads it.
    static auto *modality = new InputModality;
    return *modality;
}

InputModality *InputModality::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void InputModality::giveKeys(QQuickItem *item) const
{
    if (item)
        item->forceActiveFocus(m_keyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

bool InputModality::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // A key a shortcut takes is offered to the focused item first, as an override.
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        setKeyboard(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
    case QEvent::Wheel:
        setKeyboard(false);
        break;
    // Focus given as the keys give it (a walk of Tab stops, or code that hands on the
    // keys) counts as the keys; focus a click gave, as the pointer.
    case QEvent::FocusIn:
        switch (static_cast<QFocusEvent *>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            setKeyboard(true);
            break;
        case Qt::MouseFocusReason:
            setKeyboard(false);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void InputModality::setKeyboard(bool keyboard)
{
    if (m_keyboard == keyboard)
        return;
    m_keyboard = keyboard;
    emit keyboardChanged();
}
