#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Whether the application is the active one on the desktop, for screens that pause while it
// is not. Read from here rather than compared against Qt's enum in QML: the QML compiler
// cannot compile `Qt.application.state`, and the script it leaves reads `Qt.ApplicationActive`
// through the engine's copy of the whole Qt namespace, built on its first enum read: some 3 ms
// of the first window's start.
class ApplicationActivity : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged FINAL)
public:
    explicit ApplicationActivity(QObject *parent = nullptr);

    static ApplicationActivity &shared();
    static ApplicationActivity *create(QQmlEngine *, QJSEngine *);

    bool isActive() const;

signals:
    void isActiveChanged();

private:
    bool m_isActive = false;
};
