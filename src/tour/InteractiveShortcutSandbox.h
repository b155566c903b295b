#pragma once

#include "core/TaskHandle.h"
#include "tour/FeatureTutorialController.h"
#include "tour/SandboxState.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class KeyMonitor;
class QKeyEvent;
class QWindow;

// The tour's keyboard practice: three sample cards moved with the real triage keys, A to
// Applied, S to Check Later, D to Not Interested, one expected key at a time. While
// `active` (its step is on screen) it listens through a key monitor bound to the window its
// tour runs in; an accepted key is swallowed, any other press goes on to the application as
// if the practice were not there. It touches no job, service or stored preference: the one
// side effect besides its tour's completion flag is an analytics event per accepted key.
//
// An accepted key sends its card on a half-second trip (on the tour store's clock) before
// the next key is taken; with reduced motion the card arrives at once. The trip belongs to
// this object, which its step's view owns: when the step or the tour goes, the trip goes
// with it and nothing more is written. InteractiveShortcutSandboxView draws it.
class InteractiveShortcutSandbox : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(FeatureTutorialController *controller READ controller WRITE setController NOTIFY controllerChanged FINAL)
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged FINAL)
    // The state's raw value ("waitingForA" … "allDone").
    Q_PROPERTY(QString state READ stateValue NOTIFY stateChanged FINAL)
    Q_PROPERTY(int cardIndex READ cardIndex NOTIFY stateChanged FINAL)
    // The key the practice takes now ("a", "s", "d"), empty while a card travels or once done.
    Q_PROPERTY(QString expectedKey READ expectedKey NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString expectedDestination READ expectedDestination NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString prompt READ prompt NOTIFY stateChanged FINAL)
    Q_PROPERTY(bool isDone READ isDone NOTIFY stateChanged FINAL)
    Q_PROPERTY(QStringList completedDestinations READ completedDestinations NOTIFY stateChanged FINAL)
    Q_PROPERTY(QString glowingDestination READ glowingDestination NOTIFY stateChanged FINAL)

public:
    static constexpr std::chrono::milliseconds cardTrip{500};

    explicit InteractiveShortcutSandbox(QObject *parent = nullptr);
    ~InteractiveShortcutSandbox() override;

    FeatureTutorialController *controller() const { return m_controller; }
    void setController(FeatureTutorialController *controller);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    SandboxState state() const { return m_state; }
    QString stateValue() const { return SandboxStates::rawValue(m_state); }
    int cardIndex() const { return SandboxStates::cardIndex(m_state); }
    QString expectedKey() const;
    QString expectedDestination() const { return SandboxStates::expectedDestination(m_state); }
    QString prompt() const;
    bool isDone() const { return m_state == SandboxState::AllDone; }
    QStringList completedDestinations() const { return m_completedDestinations; }
    QString glowingDestination() const { return m_glowingDestination; }

    // Takes one key as lower-cased text; true when it was the expected one (the press is then
    // swallowed), false for any other key or while a card travels.
    Q_INVOKABLE bool handleKey(const QString &key);
    // The monitor's rules, then handleKey: repeats, presses outside the tour's window or
    // while it is not the active window, and Ctrl, Alt or Meta held pass on; Shift counts
    // as nothing; the key is read from the press's text, lower-cased.
    bool handleKeyEvent(const QKeyEvent &event);

signals:
    void controllerChanged();
    void activeChanged();
    void stateChanged();

private:
    void updateMonitor();
    bool ownsPressesOf(const QWindow *window) const;
    void arrive(const SandboxStates::Move &move);
    void setState(SandboxState state);

    QPointer<FeatureTutorialController> m_controller;
    KeyMonitor *m_monitor = nullptr;
    bool m_active = false;
    SandboxState m_state = SandboxState::WaitingForA;
    QStringList m_completedDestinations;
    QString m_glowingDestination;
    // Last, so that it goes first: a trip still under way ends before anything it would touch.
    TaskHandle m_trip;
};
