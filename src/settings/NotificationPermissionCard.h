#pragma once

#include "core/Result.h"
#include "core/TaskHandle.h"
#include "net/APIError.h"
#include "push/RemoteNotificationPlatform.h"
#include "push/TestPushResponse.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QVariantMap>

#include <chrono>
#include <functional>

class Clock;
class PushNotificationsService;

// The "Real-time Job Alerts" card's state. Job alerts are pushed to the devices registered
// for the account; remote push does not reach Linux, so this computer shows none. The card
// tells whether a notification server answers on this desktop's session bus, looks again on
// its button, and offers the test push whenever an account
// is signed in, whatever the desktop has. The last result is one line that clears itself
// 2.4 s after each new text. Acts only between appear() and disappear(); a request under way
// when it goes still reports into the card, unless the account left meanwhile. Main thread.
class NotificationPermissionCard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "notDetermined", "denied", "authorized", "provisional" or "ephemeral".
    Q_PROPERTY(QString status READ status NOTIFY changed FINAL)
    Q_PROPERTY(QString pillText READ pillText NOTIFY changed FINAL)
    // Authorized, provisional or ephemeral: a server answers, and the button rests.
    Q_PROPERTY(bool isAllowed READ isAllowed NOTIFY changed FINAL)
    Q_PROPERTY(bool isRequestingPermission READ isRequestingPermission NOTIFY changed FINAL)
    Q_PROPERTY(bool isSendingTestPush READ isSendingTestPush NOTIFY changed FINAL)
    Q_PROPERTY(bool canSendTestPush READ canSendTestPush NOTIFY changed FINAL)
    // Whether an account is signed in; its host follows the sign-in. The test push and
    // what the card said are the account's: when it leaves they go with it.
    Q_PROPERTY(bool signedIn READ signedIn WRITE setSignedIn NOTIFY changed FINAL)
    // Empty while there is none.
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY changed FINAL)
    Q_PROPERTY(bool isError READ isError NOTIFY changed FINAL)

public:
    using Status = RemoteNotificationPlatform::AuthorizationStatus;
    static constexpr std::chrono::milliseconds messageLifetime{2400};

    struct Dependencies
    {
        PushNotificationsService *push = nullptr; // none: the shared service
        // None: the shared client's test push.
        std::function<QCoro::Task<Result<TestPushResponse, APIError>>()> sendTestPush;
        std::function<void(const QString &event, const QVariantMap &properties)> track; // none: analytics
        Clock *clock = nullptr; // none: the shared clock
    };

    explicit NotificationPermissionCard(QObject *parent = nullptr);
    explicit NotificationPermissionCard(Dependencies dependencies, QObject *parent = nullptr);

    Q_INVOKABLE void appear();
    Q_INVOKABLE void disappear();
    Q_INVOKABLE void requestPermission();
    Q_INVOKABLE void sendTestPush();

    QString status() const;
    QString pillText() const;
    bool isAllowed() const;
    bool isRequestingPermission() const { return m_isRequesting; }
    bool isSendingTestPush() const { return m_isSendingTestPush; }
    // The push goes to the account's other devices, so this desktop's notification server
    // has no say in it.
    bool canSendTestPush() const { return m_signedIn && !m_isSendingTestPush; }
    bool signedIn() const { return m_signedIn; }
    void setSignedIn(bool signedIn);
    QString statusMessage() const { return m_message; }
    bool isError() const { return m_isError; }

    static QString enabledMessage()
    {
        return QStringLiteral("A notification server answers on this desktop. Pellora still shows no job alerts "
                              "here: they go to your other devices.");
    }
    static QString unavailableMessage()
    {
        return QStringLiteral("Nothing changed: no notification server answers on this desktop. "
                              "Job alerts go to your other devices either way.");
    }

signals:
    void changed();

private:
    static QCoro::Task<> refreshStatus(QPointer<NotificationPermissionCard> self);
    static QCoro::Task<> runPermissionRequest(QPointer<NotificationPermissionCard> self);
    static QCoro::Task<> runTestPush(QPointer<NotificationPermissionCard> self);
    void showMessage(const QString &text, bool isError);
    void clearMessage();
    void forgetAccount();

    Dependencies m_deps;
    QPointer<PushNotificationsService> m_push;
    Clock *m_clock;
    Status m_status = Status::NotDetermined;
    bool m_shown = false;
    bool m_signedIn = false;
    // Counts the accounts that left: an answer started under an earlier count is dropped.
    quint64 m_accountsLeft = 0;
    bool m_isRequesting = false;
    bool m_isSendingTestPush = false;
    QString m_message;
    bool m_isError = false;
    TaskHandle m_clearTask;
};
