#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;
class QQuickItem;

// The window's one key filter for pressing. While the keys are on a pressable control (any
// Qt Quick button: Button, ItemDelegate, CheckBox, Switch, TabButton, MenuItem and every kit
// control built on AbstractButton), it takes every press and release of Return, Enter and
// Space, whatever its modifiers. A plain key-down that is not an auto-repeat presses the
// control once, as a click does: its pressed look, then its click (a toggle for a checkable
// one, a trigger for a menu item). An auto-repeat (a held key), or the key with Shift, Ctrl,
// Alt or Meta, presses nothing. None of these keys goes on to the control's own Keys, to the
// items around it (a sheet's Done, a row's open) or to a Shortcut, so a held key cannot press
// twice nor a modified one act in the control's place. Keys not on a pressable control go
// their usual way: text fields, lists and the command palette keep their own keys.
//
// A sheet's or a row's default (Return in a field or on a list does Done, or opens the row)
// asks the same rule through `PressKeys.isDefaultKey(event)`: a plain, unrepeated Return or
// Enter; a list's row that Space opens too asks `PressKeys.isPressKey(event)`.
//
//     ApplicationWindow { id: window; PressKeys { window: window } }
//     Keys.onPressed: (event) => { if (PressKeys.isDefaultKey(event)) { done(); event.accepted = true } }
class PressKeys : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // `PressKeys.isDefaultKey(event)` reaches the rule from any item, through the item's
    // attached PressKeys (one that watches no window).
    QML_ATTACHED(PressKeys)
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged FINAL)

public:
    explicit PressKeys(QObject *parent = nullptr);

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);

    // Whether the key event a QML key handler is given may run a sheet's or a row's default:
    // a plain Return or Enter (the keypad's too) that is not an auto-repeat.
    Q_INVOKABLE bool isDefaultKey(QObject *event) const;
    // Whether `event` presses a list's row that Space opens as well as Return (a row that is
    // not a button): a plain Return, Enter or Space that is not an auto-repeat.
    Q_INVOKABLE bool isPressKey(QObject *event) const;

    // The pressable control holding the keys in `window`, or none.
    static QQuickItem *focusedPressable(QWindow *window);

    static PressKeys *qmlAttachedProperties(QObject *object);

    // X11 sends a held key's repeats as a release and a press at the same server time, and
    // Qt marks them as repeats only when it reads the press together with the release: under
    // load a pair comes unmarked. With this on (the default on X11), a press at the very time
    // of the same key's last release counts as a repeat. Elsewhere two quick presses may share
    // a millisecond, so it is off; a test turns it on to try it.
    void setRepeatsKnownByTime(bool on) { m_repeatsKnownByTime = on; }

signals:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void press(QQuickItem *control);

    QPointer<QWindow> m_window;
    // Whether `key` (a press or its ShortcutOverride) repeats a held key, marked or not.
    bool isRepeat(const QKeyEvent &key) const;

    // The key whose key-down was taken on a control, while it is held.
    int m_heldKey = 0;
    // The last release of Return, Enter or Space, and its time.
    int m_releasedKey = 0;
    quint64 m_releasedAt = 0;
    bool m_repeatsKnownByTime;
};
