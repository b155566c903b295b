#pragma once

#include "net/ClientFixture.h"

#include "core/ManualClock.h"

#include <QObject>
#include <QVariantList>

#include <memory>

class AppState;
class MainViewModel;

// The real objects for the Qt Quick tests of the tour: stores on in-memory settings and a
// manual clock, a main window's model over one of them and a signed-in client on the
// loopback backend, and every analytics event the tour records. Reduced motion is the
// application's own setting, on the in-memory settings of the test process.
class TourWorld : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList eventNames READ eventNames NOTIFY eventsChanged)

public:
    explicit TourWorld(QObject *parent = nullptr);
    ~TourWorld() override;

    QStringList eventNames() const;

    // A fresh store holding `stored`: "onboarded", "featureTutorialCompleted" (bools) and
    // "featureTutorialVersionSeen" (a number). It lives until the next call.
    Q_INVOKABLE QObject *makeStore(const QVariantMap &stored = {});
    // A main window's model over the last store, in the test mode that offers the tour's
    // invitation. It lives until the next call or the next store.
    Q_INVOKABLE QObject *makeMainViewModel();
    // The properties of each event of that name, in order.
    Q_INVOKABLE QVariantList eventsNamed(const QString &name) const;
    Q_INVOKABLE void clearEvents();
    Q_INVOKABLE void advanceClock(int milliseconds);
    Q_INVOKABLE void setReducedMotion(bool reduced);
    // Activates `window` (a Window) and waits until it is the active window.
    Q_INVOKABLE bool activate(QObject *window);
    // Presses and releases `key` in `window`, as a person typing there would; the test
    // case's own key functions reach only its window.
    Q_INVOKABLE void keyClickIn(QObject *window, int key, int modifiers = 0);

signals:
    void eventsChanged();

private:
    ClientFixture m_client;
    ManualClock m_clock;
    std::unique_ptr<UserDefaults> m_storeDefaults;
    std::unique_ptr<AppState> m_store;
    std::unique_ptr<UserDefaults> m_shellDefaults;
    std::unique_ptr<MainViewModel> m_shell;
};
