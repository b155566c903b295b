/*
 * Derives one route from a set of plain inputs and announces when it changes. The setters go
 * through setInput(), which drops values that change nothing, stores the rest and has update() run
 * select() over all inputs again. The route therefore depends only on the current inputs, not on
 * the order in which they were set.
 */
#include "shell/RootRouteSelector.h"

#include "shell/StartupTime.h"

#include <QMetaEnum>

namespace {

// The start-up trace's name of the moment a route is taken (a literal, as marks keep it).
const char *routeStep(RootRouteSelector::RootRoute route)
{
    using Route = RootRouteSelector::RootRoute;
    // Without a default label, compilers can warn when a new route lacks a name here.
    switch (route) {
    case Route::maintenance: return "route-maintenance";
    case Route::signedOut: return "route-signedOut";
    case Route::resolvingAccount: return "route-resolvingAccount";
    case Route::onboarding: return "route-onboarding";
    case Route::completionBridge: return "route-completionBridge";
    case Route::mainShell: return "route-mainShell";
    case Route::tutorial: return "route-tutorial";
    }
    return "route";
}

} // namespace

// The default inputs give signedOut. m_inputs must stay declared before m_route, since select()
// reads it here. This first route is neither marked nor signalled.
RootRouteSelector::RootRouteSelector(QObject *parent)
    : QObject(parent)
    , m_route(select(m_inputs))
{
}

RootRouteSelector::RootRoute RootRouteSelector::select(const Inputs &inputs)
{
    if (inputs.hasMaintenanceNotice)
        return RootRoute::maintenance;
    if (!inputs.isAuthenticated)
        return RootRoute::signedOut;
    // An unknown onboarding state must return here, because the next rule dereferences the
    // optional.
    if (inputs.isAccountLoadUnresolved || !inputs.isOnboarded)
        return RootRoute::resolvingAccount;
    if (!*inputs.isOnboarded)
        return RootRoute::onboarding;
    if (inputs.hasPendingOnboardingCompletionBridge)
        return RootRoute::completionBridge;
    return inputs.shouldPresentMainShell ? RootRoute::mainShell : RootRoute::tutorial;
}

QString RootRouteSelector::name(RootRoute route)
{
    // The names come from the enum's own keys through Q_ENUM, so renaming an enumerator changes
    // what QML compares with.
    return QString::fromLatin1(QMetaEnum::fromType<RootRoute>().valueToKey(int(route)));
}

QVariant RootRouteSelector::onboarded() const
{
    // An invalid QVariant reaches QML as undefined.
    return m_inputs.isOnboarded ? QVariant(*m_inputs.isOnboarded) : QVariant();
}

void RootRouteSelector::setHasMaintenanceNotice(bool value) { setInput(&Inputs::hasMaintenanceNotice, value); }
void RootRouteSelector::setIsAuthenticated(bool value) { setInput(&Inputs::isAuthenticated, value); }
void RootRouteSelector::setIsAccountLoadUnresolved(bool value) { setInput(&Inputs::isAccountLoadUnresolved, value); }
void RootRouteSelector::setShouldPresentMainShell(bool value) { setInput(&Inputs::shouldPresentMainShell, value); }

void RootRouteSelector::setHasPendingOnboardingCompletionBridge(bool value)
{
    setInput(&Inputs::hasPendingOnboardingCompletionBridge, value);
}

// QML hands over undefined or null for an unknown state; anything else reads as a Boolean.
void RootRouteSelector::setOnboarded(const QVariant &value)
{
    const bool unknown = !value.isValid() || value.isNull();
    setInput(&Inputs::isOnboarded, unknown ? std::nullopt : std::optional<bool>(value.toBool()));
}

template<typename T>
void RootRouteSelector::setInput(T Inputs::*field, const T &value)
{
    // For the optional, unknown and false differ, so moving from one to the other counts as a
    // change.
    if (m_inputs.*field == value)
        return;
    m_inputs.*field = value;
    // Sent before the route is recomputed: a directly connected handler still reads the old
    // rootRoute.
    emit inputsChanged();
    update();
}

void RootRouteSelector::update()
{
    const RootRoute route = select(m_inputs);
    // Several inputs can change under one route; while maintenance holds, signing in neither marks
    // nor signals anything.
    if (route == m_route)
        return;
    m_route = route;
    StartupTime::mark(routeStep(route));
    emit rootRouteChanged();
}
