#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;
class QQuickItem;

// Return (and Enter) presses the focused button as Space does, in every window that holds
// one of these: Qt Quick's buttons take Space only. The press goes first to the button and
// the items around it as usual; only when none of them takes it (a button that handles
// Return itself, a list that opens its row, keep theirs) is the button clicked, as Space
// would press it. A checkable button toggles, a disabled one does nothing.
//
//     ApplicationWindow { id: window; ButtonReturnKey { window: window } }
class ButtonReturnKey : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged FINAL)

public:
    using QObject::QObject;

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);

    // The focused button a Return press in `window` would press, or none.
    static QQuickItem *focusedButton(QWindow *window);

signals:
    void windowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void pressAsSpace(QQuickItem *button);

    QPointer<QWindow> m_window;
    bool m_delivering = false;
};
