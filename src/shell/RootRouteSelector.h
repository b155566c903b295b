#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Which one of the full-window screens the main window shows. The inputs are plain values
// the root view binds from the application store, the sign-in and the account catch-up;
// the first rule of select() that holds gives the route.
class RootRouteSelector : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool hasMaintenanceNotice READ hasMaintenanceNotice WRITE setHasMaintenanceNotice NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated WRITE setIsAuthenticated NOTIFY inputsChanged FINAL)
    // The account catch-up's verdict that the signed-in account is not settled yet.
    Q_PROPERTY(bool isAccountLoadUnresolved READ isAccountLoadUnresolved WRITE setIsAccountLoadUnresolved NOTIFY inputsChanged FINAL)
    // true, false, or undefined/null while the onboarding state is unknown.
    Q_PROPERTY(QVariant onboarded READ onboarded WRITE setOnboarded NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool hasPendingOnboardingCompletionBridge READ hasPendingOnboardingCompletionBridge
                   WRITE setHasPendingOnboardingCompletionBridge NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool shouldPresentMainShell READ shouldPresentMainShell WRITE setShouldPresentMainShell NOTIFY inputsChanged FINAL)

    Q_PROPERTY(RootRoute rootRoute READ rootRoute NOTIFY rootRouteChanged FINAL)
    // The route's case name ("maintenance", "signedOut", ...), for screens to switch on.
    Q_PROPERTY(QString routeName READ routeName NOTIFY rootRouteChanged FINAL)

public:
    enum class RootRoute { maintenance, signedOut, resolvingAccount, onboarding, completionBridge, mainShell, tutorial };
    Q_ENUM(RootRoute)

    struct Inputs
    {
        bool hasMaintenanceNotice = false;
        bool isAuthenticated = false;
        bool isAccountLoadUnresolved = false;
        std::optional<bool> isOnboarded;
        bool hasPendingOnboardingCompletionBridge = false;
        bool shouldPresentMainShell = false;
    };

    explicit RootRouteSelector(QObject *parent = nullptr);

    // Maintenance wins over everything; then the sign-in; then an unsettled account (also
    // while the onboarding state is unknown); then onboarding, the completion bridge, and
    // finally the main shell or the feature tour.
    static RootRoute select(const Inputs &inputs);
    static QString name(RootRoute route);

    bool hasMaintenanceNotice() const { return m_inputs.hasMaintenanceNotice; }
    bool isAuthenticated() const { return m_inputs.isAuthenticated; }
    bool isAccountLoadUnresolved() const { return m_inputs.isAccountLoadUnresolved; }
    QVariant onboarded() const;
    bool hasPendingOnboardingCompletionBridge() const { return m_inputs.hasPendingOnboardingCompletionBridge; }
    bool shouldPresentMainShell() const { return m_inputs.shouldPresentMainShell; }

    void setHasMaintenanceNotice(bool value);
    void setIsAuthenticated(bool value);
    void setIsAccountLoadUnresolved(bool value);
    void setOnboarded(const QVariant &value);
    void setHasPendingOnboardingCompletionBridge(bool value);
    void setShouldPresentMainShell(bool value);

    RootRoute rootRoute() const { return m_route; }
    QString routeName() const { return name(m_route); }

signals:
    void inputsChanged();
    void rootRouteChanged();

private:
    template<typename T>
    void setInput(T Inputs::*field, const T &value);
    void update();

    Inputs m_inputs;
    RootRoute m_route;
};
