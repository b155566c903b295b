#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QFocusEvent;
class QQmlEngine;
class QJSEngine;
class QQuickItem;

// Whether the user last worked the application with the keys or with a pointer (a press,
// a touch, a wheel turn). Focus kept in view (FocusInView) moves a page only after the
// keys: focus a click gave sits where the user is looking, and scrolling then would move
// the page under the pointer, so the next click lands elsewhere. Focus given with a Tab
// reason (a Tab walk, or code handing on the keys) counts as the keys, focus given with a
// mouse reason as the pointer. Before any input it counts as the keys, so focus given at
// start is brought into view. Heard for the whole application, through an event filter
// that only reads each event's type (and a focus event's reason).
// Code that hands the keys to a control (a step shown, a sheet opened, a menu's item
// acting for the button that opened it) gives them through giveKeys, so that the control
// draws its ring when the keys brought the user there: a Qt Quick control's visualFocus,
// which the rings follow, is false for focus given with any reason but a key's. For the
// same reason a window made active again gives the keys back to its control without the
// ring; the filter gives it back the ring it showed as the window went to the back.
class InputModality : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool keyboard READ isKeyboard NOTIFY keyboardChanged FINAL)
public:
    explicit InputModality(QObject *parent = nullptr);

    static InputModality &shared();
    static InputModality *create(QQmlEngine *, QJSEngine *);

    bool isKeyboard() const { return m_keyboard; }

    // Gives `item` the keys as the last input would have: with Tab's reason after a key, so
    // that it shows its ring as if Tab had reached it; after a pointer, without one, as a
    // click's focus has none.
    Q_INVOKABLE void giveKeys(QQuickItem *item) const;

signals:
    void keyboardChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setKeyboard(bool keyboard);
    void keepRingAcrossWindows(QObject *watched, const QFocusEvent *event);

    bool m_keyboard = true;
    // The controls that showed their ring as their window lost the keys to another window.
    QList<QPointer<QObject>> m_ringsAway;
};
