#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class UserDefaults;

// The notice, stored after an account deletion, that Sign in with Apple must still be
// removed by hand. It lives in user defaults so that it comes back at every start until
// the user acknowledges it; empty text means no notice.
class PendingAppleRevocationMessage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged FINAL)
    Q_PROPERTY(bool isPending READ isPending NOTIFY messageChanged FINAL)

public:
    static inline const QString storageKey = QStringLiteral("accountDeletion.pendingAppleRevocationMessage");

    // The standard store.
    explicit PendingAppleRevocationMessage(QObject *parent = nullptr);
    explicit PendingAppleRevocationMessage(UserDefaults &defaults, QObject *parent = nullptr);

    QString message() const;
    void setMessage(const QString &message);
    // Any non-empty text, spaces included.
    bool isPending() const { return !message().isEmpty(); }

    // The user saw it: the stored text becomes empty.
    Q_INVOKABLE void acknowledge() { setMessage(QString()); }

signals:
    void messageChanged();

private:
    QPointer<UserDefaults> m_defaults;
};
