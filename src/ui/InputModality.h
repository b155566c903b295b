#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Whether the user last worked the application with the keys or with a pointer (a press,
// a touch, a wheel turn). Focus kept in view (FocusInView) moves a page only after the
// keys: focus a click gave sits where the user is looking, and scrolling then would move
// the page under the pointer, so the next click lands elsewhere. Focus given with a Tab
// reason (a Tab walk, or code handing on the keys) counts as the keys, focus given with a
// mouse reason as the pointer. Before any input it counts as the keys, so focus given at
// start is brought into view. Heard for the whole application, through an event filter
// that only reads each event's type.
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

signals:
    void keyboardChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setKeyboard(bool keyboard);

    bool m_keyboard = true;
};
