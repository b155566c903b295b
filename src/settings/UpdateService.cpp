/*
 * Owns the driver, the delegate and the engine, and turns their callbacks into signals.
 * startIfSafe prepares them once and starts the engine; with no configuration, or no token in
 * canary mode, there is no engine and requests to check, install or dismiss do nothing. Launch
 * checks and automatic rechecks after a stale offer pass through gates that are told when the
 * engine is ready. Engine events are handled on a later turn, so a new check does not start inside
 * the engine's own callback.
 */
#include "settings/UpdateService.h"

#include "settings/UpdateFeedEngine.h"
#include "core/Clock.h"
#include "core/LinkGate.h"
#include "core/Logging.h"

#include <QPointer>

UpdateService::UpdateService(QObject *parent) : UpdateService(Dependencies{}, parent) {}

UpdateService::UpdateService(Dependencies dependencies, QObject *parent)
    : QObject(parent), m_dependencies(std::move(dependencies))
{
    // Must come before makeUpdater, which hands the driver's installedBuild on to the engine.
    wireDriver();
}

UpdateService::~UpdateService()
{
    // Cancelled first, so a stale-offer pause still waiting does not go on to use the engine.
    m_lifetime.cancel();
    // The engine reports to the driver and the delegate: it goes first.
    m_engine.reset();
}

Clock &UpdateService::clock() const { return m_dependencies.clock ? *m_dependencies.clock : Clock::shared(); }

void UpdateService::wireDriver()
{
    QPointer<UpdateService> self(this);
    m_driver.onPendingUpdateChange = [self](const std::optional<PendingUpdate> &update) {
        if (!self)
            return;
        // Queued so that the driver finishes its step before listeners run. Qt drops the call if
        // the service is destroyed first, so the inner lambda needs no test.
        QMetaObject::invokeMethod(
            self.data(), [self, update] { self->setPendingUpdate(update); }, Qt::QueuedConnection);
    };
    if (m_dependencies.isToastSurfaceAvailable)
        m_driver.isToastSurfaceAvailable = m_dependencies.isToastSurfaceAvailable;
    m_driver.onStaleOfferDiscarded = [self](bool userInitiated) {
        if (self)
            self->runStaleOfferStepLater(userInitiated);
    };
    if (m_dependencies.installedBuild)
        m_driver.installedBuild = m_dependencies.installedBuild;
    if (m_dependencies.openURL)
        m_driver.openURL = m_dependencies.openURL;
    m_driver.presentAlert = [self](const UpdateAlert &alert, const PelloraUpdateDriver::AlertAnswer &answer) {
        if (!self)
            return;
        self->m_alerts.append({alert, answer});
        // The first alert in the queue is the one shown, so a later arrival changes nothing until
        // answerAlert takes those before it.
        if (self->m_alerts.size() == 1)
            emit self->alertChanged();
    };
    m_driver.bringToFront = [self] {
        if (self)
            emit self->activationRequested();
    };
    // Needed even without an engine, since openReleaseNotes reads it; makeUpdater replaces it with
    // the configuration's own deployment.
    m_driver.deployment = UpdateDeployment::forThisBuild();
}

void UpdateService::startIfSafe()
{
    // Where the copy runs from is the package manager's business here: no location is refused.
    prepareUpdaterIfNeeded();
    if (!m_engine) {
        qCInfo(lcUpdates) << "[Update] Updates are disabled: the updater is unavailable";
        return;
    }
    // An empty result means success, so the else branch is the normal path.
    if (const std::optional<int> failure = m_engine->start())
        qCWarning(lcUpdates).nospace() << "[Update] Failed to start updater (code " << *failure << ")";
    else
        m_engine->resetStoredFeedURL();
}

void UpdateService::prepareUpdaterIfNeeded()
{
    if (m_prepared)
        return;
    // Set even if no engine results, so the configuration and token are asked for just once.
    m_prepared = true;
    makeUpdater();
    if (m_updaterDelegate) {
        QPointer<UpdateService> self(this);
        m_updaterDelegate->onUpdateCycleFinished = [self] {
            if (!self)
                return;
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    self->m_launchGate.recordExistingCycleFinished();
                    self->fireStaleOfferRecheckIfIdle();
                },
                Qt::QueuedConnection);
        };
    }
    // Observed before startIfSafe calls start, so the change that start announces is caught.
    if (m_engine)
        observeEngine();
}

void UpdateService::makeUpdater()
{
    const std::optional<UpdateFeedConfiguration> configuration =
        m_dependencies.configuration ? m_dependencies.configuration() : std::nullopt;
    if (!configuration)
        return;
    std::optional<QString> token;
    if (configuration->isCanaryBaseline()) {
        token = m_dependencies.canaryToken ? m_dependencies.canaryToken() : std::nullopt;
        // Without a token there would be no authorisation headers, so no engine is made at all.
        if (!token)
            return;
    }
    m_driver.deployment = configuration->deployment();
    m_updaterDelegate = std::make_unique<PelloraUpdaterDelegate>(UpdateRequestPolicy(*configuration, token));
    if (m_dependencies.makeEngine) {
        m_engine = m_dependencies.makeEngine(m_driver, *m_updaterDelegate);
    } else {
        m_engine = std::make_unique<UpdateFeedEngine>(m_driver, *m_updaterDelegate, clock(), m_driver.installedBuild);
    }
    if (!m_engine)
        return;
    m_engine->setFeedRequestHeaders(configuration->authorizationHeaders(token, QDateTime::currentDateTimeUtc()));
    // These settings precede start, which decides from them whether to run a schedule.
    m_engine->setUpdateCheckInterval(checkInterval);
    m_engine->setAutomaticallyDownloadsUpdates(true);
    m_engine->setAutomaticallyChecksForUpdates(true);
}

void UpdateService::observeEngine()
{
    // The current value at once and every change after, each on a later turn.
    UpdateEngine *engine = m_engine.get();
    // The value is read when the queued call runs, so quick changes in a row deliver the latest
    // state.
    connect(engine, &UpdateEngine::canCheckForUpdatesChanged, this,
            [this, engine] { canCheckValueArrived(engine->canCheckForUpdates()); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        this, [this, engine] { canCheckValueArrived(engine->canCheckForUpdates()); }, Qt::QueuedConnection);
}

void UpdateService::canCheckValueArrived(bool canCheck)
{
    if (m_canCheckForUpdates != canCheck) {
        m_canCheckForUpdates = canCheck;
        emit canCheckForUpdatesChanged();
    }
    if (!canCheck || !m_engine)
        return;
    // The launch check goes first. One session runs at a time, so a waiting recheck is left for a
    // later turn when the engine is idle.
    if (m_launchGate.updaterBecameReady())
        m_engine->checkForUpdatesInBackground();
    else
        fireStaleOfferRecheckIfIdle();
}

void UpdateService::requestAutomaticLaunchCheck()
{
    const bool canCheckNow = m_engine && m_engine->canCheckForUpdates();
    // The gate must answer true only when given true, because canCheckNow is the one test of
    // m_engine here.
    if (m_launchGate.request(canCheckNow))
        m_engine->checkForUpdatesInBackground();
}

bool UpdateService::engineIsIdle() const
{
    return m_engine && m_engine->canCheckForUpdates() && !m_engine->sessionInProgress();
}

QCoro::Task<> UpdateService::runStaleOfferStepLater(bool userInitiated)
{
    QPointer<UpdateService> self(this);
    auto pause = clock().sleep(staleOfferRecheckDelay, m_lifetime);
    const bool elapsed = co_await pause;
    if (!elapsed || !self)
        co_return;
    self->staleOfferStep(userInitiated);
}

// An automatic check's stale offer goes through the gate. A user's check gets one recheck: the
// first stale offer marks it pending, firing it marks it used, and a second stale offer then stops
// here instead of looping.
void UpdateService::staleOfferStep(bool userInitiated)
{
    if (!userInitiated) {
        if (m_staleOfferRecheckGate.staleOfferDiscarded(engineIsIdle()))
            m_engine->checkForUpdatesInBackground();
        return;
    }
    if (m_userStaleOfferRecheckUsed)
        return;
    m_userStaleOfferRecheckPending = true;
    fireStaleOfferRecheckIfIdle();
}

void UpdateService::fireStaleOfferRecheckIfIdle()
{
    if (!engineIsIdle())
        return;
    if (m_userStaleOfferRecheckPending) {
        m_userStaleOfferRecheckUsed = true;
        m_userStaleOfferRecheckPending = false;
        // Calls the engine directly: this class's own checkForUpdates would clear the used flag
        // and allow rechecks without end.
        m_engine->checkForUpdates();
        return;
    }
    if (m_staleOfferRecheckGate.updaterBecameReady())
        m_engine->checkForUpdatesInBackground();
}

void UpdateService::checkForUpdates()
{
    // A new request from the user earns a new recheck.
    m_userStaleOfferRecheckUsed = false;
    if (m_engine)
        m_engine->checkForUpdates();
}

void UpdateService::installPendingUpdate()
{
    if (m_engine)
        m_driver.requestInstall();
}

void UpdateService::dismissPendingUpdate()
{
    if (m_engine)
        m_driver.requestDismiss();
}

void UpdateService::openReleaseNotes()
{
    const std::optional<QUrl> notes = m_pendingUpdate ? m_pendingUpdate->releaseNotesURL : std::nullopt;
    m_driver.openURL(m_driver.deployment.releaseNotesPage(notes));
}

void UpdateService::resolvePendingUpdateIfSurfaceLost()
{
    // UpdateFeedEngine keeps its session open until the offer is answered, which blocks further
    // checks, so an offer that can no longer be shown is dismissed.
    if (m_pendingUpdate)
        dismissPendingUpdate();
}

void UpdateService::answerAlert(int button)
{
    if (m_alerts.isEmpty())
        return;
    // Removed before the answer runs, because the answer may raise another alert, and presentAlert
    // signals only when its alert is first in the queue.
    QueuedAlert shown = m_alerts.takeFirst();
    emit alertChanged();
    // With two buttons, -1 and 2 both answer 1. An alert needs at least one button, or the answer
    // would be -1.
    const int buttons = int(shown.alert.buttons.size());
    // A closed dialog (Escape) is its last button: "Later", or the one OK.
    shown.answer(button >= 0 && button < buttons ? button : buttons - 1);
}

void UpdateService::setPendingUpdate(const std::optional<PendingUpdate> &update)
{
    if (m_pendingUpdate == update)
        return;
    m_pendingUpdate = update;
    emit pendingUpdateChanged();
}
