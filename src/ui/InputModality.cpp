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
    case QEvent::FocusOut:
        keepRingAcrossWindows(watched, static_cast<QFocusEvent *>(event));
        break;
    case QEvent::FocusIn:
        keepRingAcrossWindows(watched, static_cast<QFocusEvent *>(event));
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

namespace {

// Whether a control given the keys for `reason` (its focusReason, if it is a Qt Quick
// control) draws its ring: for the keys' reasons alone, as its visualFocus is.
bool showsRingFor(const QVariant &reason)
{
    if (!reason.isValid())
        return false;
    switch (reason.toInt()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

} // namespace

// A window made active again hands the keys back to the control that had them with the
// window's reason, which sets the control's own and draws no ring: one that showed its ring
// as its window went to the back (another window in front, a file dialog, the settings
// closing) shows it again, as the user left it.
void InputModality::keepRingAcrossWindows(QObject *watched, const QFocusEvent *event)
{
    const bool byWindow = event->reason() == Qt::ActiveWindowFocusReason;
    if (event->type() == QEvent::FocusOut) {
        // The keys are gone from it by now, and with them its visualFocus; the reason it had
        // them for (a Qt Quick control's focusReason) is changed only as it takes this event.
        if (byWindow && showsRingFor(watched->property("focusReason")))
            m_ringsAway.append(watched);
        return;
    }
    const bool wasAway = m_ringsAway.removeAll(watched) > 0;
    m_ringsAway.removeIf([](const QPointer<QObject> &control) { return control.isNull(); });
    if (!wasAway || !byWindow)
        return;
    // Once the control has taken the event, which sets its reason.
    QMetaObject::invokeMethod(
        watched,
        [control = QPointer<QObject>(watched)] {
            if (control && control->property("activeFocus").toBool())
                control->setProperty("focusReason", QVariant::fromValue(Qt::TabFocusReason));
        },
        Qt::QueuedConnection);
}

void InputModality::setKeyboard(bool keyboard)
{
    if (m_keyboard == keyboard)
        return;
    m_keyboard = keyboard;
    emit keyboardChanged();
}
