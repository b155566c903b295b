#pragma once

#include "settings/UpdateAlert.h"
#include "settings/UpdateCheckGates.h"
#include "settings/PelloraUpdateDriver.h"
#include "settings/UpdateEngine.h"
#include "settings/UpdateFeedConfiguration.h"
#include "settings/PendingUpdate.h"
#include "settings/PelloraUpdaterDelegate.h"
#include "core/Cancellation.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Clock;

// The application's one owner of the update engine. It makes the engine when the build names
// a valid feed (and, for a canary feed, when the token file yields a token), publishes
// whether a check can start now and the offer waiting in the main window's toast, and runs
// two one-shot checks: the background check asked for when the main window first shows, and
// one recheck 5 s after a stale offer was thrown away. The engine's questions and notices
// reach the user as alerts, one at a time, that the main window shows (`hasAlert` …,
// answered with `answerAlert`). Main thread; everything the engine reports is taken on a
// later turn of the event loop.
class UpdateService : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged FINAL)
    Q_PROPERTY(bool hasPendingUpdate READ hasPendingUpdate NOTIFY pendingUpdateChanged FINAL)
    Q_PROPERTY(QString pendingVersion READ pendingVersion NOTIFY pendingUpdateChanged FINAL)
    Q_PROPERTY(bool pendingIsInformationOnly READ pendingIsInformationOnly NOTIFY pendingUpdateChanged FINAL)
    Q_PROPERTY(bool hasAlert READ hasAlert NOTIFY alertChanged FINAL)
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged FINAL)
    Q_PROPERTY(QString alertText READ alertText NOTIFY alertChanged FINAL)
    Q_PROPERTY(QStringList alertButtons READ alertButtons NOTIFY alertChanged FINAL)

public:
    static constexpr std::chrono::milliseconds staleOfferRecheckDelay{5000};
    static constexpr std::chrono::seconds checkInterval{14400};

    using EngineFactory = std::function<std::unique_ptr<UpdateEngine>(PelloraUpdateDriver &, PelloraUpdaterDelegate &)>;

    struct Dependencies
    {
        // The build's feed; none means no updater.
        std::function<std::optional<UpdateFeedConfiguration>()> configuration;
        // Asked once, in canary mode only; none means no updater.
        std::function<std::optional<QString>()> canaryToken;
        // The feed engine of this platform when not set.
        EngineFactory makeEngine;
        // Whether the main window can show the toast now.
        std::function<bool()> isToastSurfaceAvailable;
        // The link gate when not set.
        std::function<void(const QUrl &)> openURL;
        // The running build when not set.
        std::function<std::optional<QString>()> installedBuild;
        Clock *clock = nullptr;
    };

    // Without dependencies there is never an updater: nothing to check, no toast.
    explicit UpdateService(QObject *parent = nullptr);
    explicit UpdateService(Dependencies dependencies, QObject *parent = nullptr);
    ~UpdateService() override;

    // The application's service over the build's feed (made by the shell's wiring); QML's
    // singleton "UpdateService" (UpdateServiceForeign).
    static UpdateService &shared();

    // Once, when launching has finished.
    void startIfSafe();
    // The main window asks each time it first shows; only the first call counts.
    Q_INVOKABLE void requestAutomaticLaunchCheck();
    bool launchCheckRequested() const { return m_launchGate.isRequested; }
    // A check the user asked for ("Check for Updates...", the settings screen).
    Q_INVOKABLE void checkForUpdates();
    // The toast's actions.
    Q_INVOKABLE void installPendingUpdate();
    Q_INVOKABLE void dismissPendingUpdate();
    Q_INVOKABLE void openReleaseNotes();
    // An offer whose toast can no longer show is not left open.
    Q_INVOKABLE void resolvePendingUpdateIfSurfaceLost();
    // The alert on screen closed with this button.
    Q_INVOKABLE void answerAlert(int button);

    bool hasUpdater() const { return m_engine != nullptr; }
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    const std::optional<PendingUpdate> &pendingUpdate() const { return m_pendingUpdate; }
    bool hasPendingUpdate() const { return m_pendingUpdate.has_value(); }
    QString pendingVersion() const { return m_pendingUpdate ? m_pendingUpdate->version : QString(); }
    bool pendingIsInformationOnly() const { return !m_pendingUpdate || m_pendingUpdate->isInformationOnly; }
    bool hasAlert() const { return !m_alerts.isEmpty(); }
    QString alertTitle() const { return m_alerts.isEmpty() ? QString() : m_alerts.constFirst().alert.title; }
    QString alertText() const { return m_alerts.isEmpty() ? QString() : m_alerts.constFirst().alert.text; }
    QStringList alertButtons() const { return m_alerts.isEmpty() ? QStringList() : m_alerts.constFirst().alert.buttons; }
    PelloraUpdateDriver &driver() { return m_driver; }
    UpdateEngine *engine() const { return m_engine.get(); }

signals:
    void canCheckForUpdatesChanged();
    void pendingUpdateChanged();
    void alertChanged();
    // The engine asks for the application to come to the front.
    void activationRequested();

private:
    struct QueuedAlert
    {
        UpdateAlert alert;
        PelloraUpdateDriver::AlertAnswer answer;
    };

    void wireDriver();
    void prepareUpdaterIfNeeded();
    void makeUpdater();
    void observeEngine();
    void canCheckValueArrived(bool canCheck);
    void setPendingUpdate(const std::optional<PendingUpdate> &update);
    QCoro::Task<> runStaleOfferStepLater(bool userInitiated);
    void staleOfferStep(bool userInitiated);
    void fireStaleOfferRecheckIfIdle();
    bool engineIsIdle() const;
    Clock &clock() const;

    Dependencies m_dependencies;
    PelloraUpdateDriver m_driver;
    std::unique_ptr<PelloraUpdaterDelegate> m_updaterDelegate;
    std::unique_ptr<UpdateEngine> m_engine;
    bool m_prepared = false;
    AutomaticLaunchUpdateCheckGate m_launchGate;
    StaleOfferRecheckGate m_staleOfferRecheckGate;
    bool m_userStaleOfferRecheckUsed = false;
    bool m_userStaleOfferRecheckPending = false;
    bool m_canCheckForUpdates = false;
    std::optional<PendingUpdate> m_pendingUpdate;
    QList<QueuedAlert> m_alerts;
    // Cancelled with the service: a recheck waiting on the clock goes with it.
    CancellationToken m_lifetime;
};
