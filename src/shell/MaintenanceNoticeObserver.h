#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class AppState;

// The application store's maintenance notice as QML reads it: null while there is none,
// else {code, title, message, retryAfterSeconds} with retryAfterSeconds null when the
// server gave no estimate. Follows every change of the notice, also from one notice to
// another.
class MaintenanceNoticeObserver : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant notice READ notice NOTIFY noticeChanged FINAL)

public:
    // Watches the shared store.
    explicit MaintenanceNoticeObserver(QObject *parent = nullptr);
    explicit MaintenanceNoticeObserver(AppState &store, QObject *parent = nullptr);

    QVariant notice() const;

signals:
    void noticeChanged();

private:
    QPointer<AppState> m_store;
};
