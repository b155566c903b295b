/*
 * Runs the keyboard practice as a small state machine. A press comes from the key monitor through
 * handleKeyEvent, which filters it, to handleKey, which compares it with the move the current
 * state expects. An accepted key puts the card in a travelling state, and arrive then records its
 * destination and sets the next state. The last arrival marks the practice complete on the
 * controller.
 */
#include "tour/InteractiveShortcutSandbox.h"

#include "analytics/AnalyticsService.h"
#include "core/Clock.h"
#include "tour/FeatureTutorialController.h"
#include "tour/FeatureTutorialWindowCoordinator.h"
#include "ui/KeyMonitor.h"
#include "ui/MotionPreferences.h"

#include <QGuiApplication>
#include <QKeyEvent>

InteractiveShortcutSandbox::InteractiveShortcutSandbox(QObject *parent)
    : QObject(parent)
{
}

InteractiveShortcutSandbox::~InteractiveShortcutSandbox()
{
    m_trip.cancel();
}

void InteractiveShortcutSandbox::setController(FeatureTutorialController *controller)
{
    if (m_controller == controller)
        return;
    // Otherwise the previous controller's window changes would go on calling updateMonitor.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller)
        connect(m_controller, &FeatureTutorialController::windowChanged, this, &InteractiveShortcutSandbox::updateMonitor);
    updateMonitor();
    emit controllerChanged();
}

void InteractiveShortcutSandbox::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    updateMonitor();
    emit activeChanged();
}

QString InteractiveShortcutSandbox::expectedKey() const
{
    const auto move = SandboxStates::move(m_state);
    return move ? move->key : QString();
}

QString InteractiveShortcutSandbox::prompt() const
{
    switch (SandboxStates::cardIndex(m_state)) {
    case 0:
        return tr("Press A to mark as applied");
    case 1:
        return tr("Press S to check it later");
    case 2:
        return tr("Press D if not interested");
    default:
        return tr("You're ready!");
    }
}

bool InteractiveShortcutSandbox::handleKey(const QString &key)
{
    const auto move = SandboxStates::move(m_state);
    // A state without a move takes no key, so a second press during a trip returns false and
    // cannot start another.
    if (!move || key != move->key)
        return false;
    AnalyticsService::shared().track(QStringLiteral("feature_tutorial_sandbox_key_pressed"),
                                     {{QStringLiteral("key"), key},
                                      {QStringLiteral("state"), stateValue()},
                                      {QStringLiteral("tutorial_version"), FeatureTutorialSteps::currentVersion()}});
    // With reduced motion the travelling state and the glow are skipped, and the card is recorded
    // within this call.
    if (MotionPreferences::shared().prefersReducedMotion()) {
        arrive(*move);
        return true;
    }
    // Set before setState, whose stateChanged also announces the glowing destination.
    m_glowingDestination = move->destination;
    setState(move->travelling);
    // The controller times the last card as well, because m_trip is cancelled with this object if
    // the user leaves the step before it lands.
    if (move->next == SandboxState::AllDone && m_controller)
        m_controller->completeSandboxAfter(cardTrip);
    Clock *clock = m_controller ? &m_controller->clock() : &Clock::shared();
    m_trip.start([self = QPointer<InteractiveShortcutSandbox>(this), clock, move = *move](CancellationToken token) -> QCoro::Task<> {
        auto trip = clock->sleep(cardTrip, token);
        const bool arrived = co_await trip;
        if (!arrived || token.isCancelled() || !self)
            co_return;
        self->arrive(move);
    });
    return true;
}

bool InteractiveShortcutSandbox::handleKeyEvent(const QKeyEvent &event)
{
    // Holding a key down counts as one press, so it cannot answer for a later card.
    if (event.isAutoRepeat())
        return false;
    const QWindow *window = m_controller ? m_controller->window() : nullptr;
    // Ownership is tested first because it refuses a null window; with no tour window and no
    // focused window, the comparison alone would match.
    if (!ownsPressesOf(window) || QGuiApplication::focusWindow() != window)
        return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Shift+A gives "A", lowered to "a"; keys that produce no text, such as the arrows, are passed
    // on below.
    const QString key = event.text().toLower();
    if (key.isEmpty())
        return false;
    return handleKey(key);
}

void InteractiveShortcutSandbox::updateMonitor()
{
    // The monitor exists only while the practice is active and has a controller. Each change to
    // either calls this again, and an existing monitor is kept and just rebound to the window.
    const bool listens = m_active && m_controller;
    if (!listens) {
        delete m_monitor;
        m_monitor = nullptr;
        return;
    }
    if (!m_monitor) {
        m_monitor = new KeyMonitor([this](const QKeyEvent &event) { return handleKeyEvent(event); }, this);
        m_monitor->install();
    }
    // Bound to the tour's window even before it has one: no other window's presses count.
    m_monitor->setWindow(m_controller->window());
}

bool InteractiveShortcutSandbox::ownsPressesOf(const QWindow *window) const
{
    // The mode is read at each press, so a change of isReplay needs no new monitor.
    return m_controller && FeatureTutorialWindowCoordinator::owns(window, m_controller->isReplay());
}

void InteractiveShortcutSandbox::arrive(const SandboxStates::Move &move)
{
    // The list and the glow change before setState, since views learn of both through
    // stateChanged.
    if (!m_completedDestinations.contains(move.destination))
        m_completedDestinations.append(move.destination);
    m_glowingDestination.clear();
    setState(move.next);
    // Comes after setState, so listeners to the controller's completion already see isDone as
    // true.
    if (move.next == SandboxState::AllDone && m_controller)
        m_controller->setSandboxCompleted(true);
}

void InteractiveShortcutSandbox::setState(SandboxState state)
{
    // Emitted without comparing states, because the signal also covers the destinations list and
    // the glow.
    m_state = state;
    emit stateChanged();
}
