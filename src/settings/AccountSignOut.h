#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class APIClient;
class DeviceTokenRegistrationCoordinator;

// Signs out from the account settings. The push layer's logout plan brackets the sign-out,
// so this installation's registration is withdrawn with the sign-in credentials captured
// before they are cleared; then delivery is set up again for whoever signs in next. One
// sign-out at a time: a second press while one runs does nothing. Main thread.
class AccountSignOut : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSigningOut READ isSigningOut NOTIFY isSigningOutChanged FINAL)

public:
    struct Dependencies
    {
        DeviceTokenRegistrationCoordinator *coordinator = nullptr; // none: the shared one
        APIClient *api = nullptr;                                  // none: the shared client
        // The local sign-out. None: the authentication service's, with the clean-up established.
        std::function<void()> signOut;
        // None: the push service's registration retry after a logout.
        std::function<QCoro::Task<>()> retryRegistration;
    };

    explicit AccountSignOut(QObject *parent = nullptr);
    explicit AccountSignOut(Dependencies dependencies, QObject *parent = nullptr);

    bool isSigningOut() const { return m_isSigningOut; }
    Q_INVOKABLE void signOut();
    // The same, awaited; returns at once while another sign-out runs.
    QCoro::Task<> run();

signals:
    void isSigningOutChanged();

private:
    void setSigningOut(bool signingOut);

    Dependencies m_deps;
    bool m_isSigningOut = false;
};
