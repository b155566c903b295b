#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;
class QQuickItem;

// Return (and Enter) presses the focused button as Space does, in every window that holds
// one of these: Qt Quick's buttons take Space only. The press goes to the button alone,
// never to the items around it, so that a sheet's default (Done) or a row's own Return
// cannot act in the button's place; a button that handles Return itself (its Keys, a menu
// item) keeps it, any other is clicked as Space would press it. A checkable button
// toggles, a disabled one does nothing. Keys not on a button go their usual way.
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
};
