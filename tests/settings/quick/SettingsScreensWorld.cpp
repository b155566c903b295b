/*
 * Builds the settings screen's objects for QML, all of them over one SettingsFixture that reset()
 * replaces. The fixture and its model exist from construction; the second model, main shell,
 * update service and auth service are made on first request and handed out again until the next
 * reset. Those later objects hold raw pointers into the fixture's store, client, clock or
 * settings, so dropAll() ends them first. signIn(), reportUpToDate() and offerUpdate() call the
 * accessor they depend on, so a test may start with them.
 */
#include "SettingsScreensWorld.h"

#include "harness/PlayedUpdateEngine.h"

#include "auth/AuthService.h"
#include "mainwindow/MainViewModel.h"
#include "resumes/ResumeScoringCoordinator.h"
#include "settings/UpdateService.h"
#include "state/ActionToastCoordinator.h"
#include "state/ApplyConfirmationCoordinator.h"

#include <QPointer>
#include <QQmlEngine>

// What the main window model needs besides the store; kept with it.
struct SettingsScreensWorld::ShellParts
{
    // MainViewModel gets these four as raw pointers, so they have to outlive m_shell.
    std::unique_ptr<ApplyConfirmationCoordinator> prompts;
    std::unique_ptr<ActionToastCoordinator> toasts;
    std::unique_ptr<ResumeScoringCoordinator> scoring;
    std::unique_ptr<UpdateService> updates;
};

// The update service of updateService() and the engine it made.
struct SettingsScreensWorld::Updates
{
    // Set by makeEngine. The engine is handed over to the caller there, so this pointer only
    // watches it and turns null if the engine is destroyed.
    QPointer<PlayedUpdateEngine> engine;
    std::unique_ptr<UpdateService> service;
};

SettingsScreensWorld::SettingsScreensWorld(QObject *parent) : QObject(parent) { reset(); }

// Defined here, where ShellParts, Updates and the forward-declared services are complete types,
// which unique_ptr needs to delete them.
SettingsScreensWorld::~SettingsScreensWorld() { dropAll(); }

// The shell first, then what it uses, then the store and client under both.
void SettingsScreensWorld::dropAll()
{
    // Its callbacks hold the fixture's store as a bare pointer, so it can't outlive m_fixture.
    m_auth.reset();
    m_updates.reset();
    m_shell.reset();
    m_parts.reset();
    m_second.reset();
    m_fixture.reset();
}

void SettingsScreensWorld::reset()
{
    // Replacing m_fixture alone would leave the lazily made objects pointing into a destroyed
    // store. Objects QML fetched before a reset are gone after it and have to be asked for again.
    dropAll();
    m_fixture = std::make_unique<SettingsFixture>();
    // QML takes ownership of a parentless object returned from an invokable unless told otherwise,
    // and its garbage collector would then delete what the unique_ptr also deletes.
    QQmlEngine::setObjectOwnership(m_fixture->model.get(), QQmlEngine::CppOwnership);
}

QObject *SettingsScreensWorld::model() { return m_fixture->model.get(); }

QObject *SettingsScreensWorld::secondModel()
{
    if (!m_second) {
        SettingsViewModel::Dependencies d;
        d.appState = m_fixture->stores.store.get();
        d.browseFilters = &m_fixture->browseFilters;
        d.clock = &m_fixture->stores.clock;
        d.previewDefaults = m_fixture->previewDefaults.get();
        // Events of this model are dropped, so eventCount() and events() report the first model's
        // only.
        d.track = [](const QString &, const QVariantMap &) {};
        SettingsFixture *fixture = m_fixture.get();
        d.analyticsEnabled = [fixture] { return fixture->analyticsEnabled(); };
        // Writes the same switch as the first model but adds no "analytics" line to the fixture's
        // log.
        d.setAnalyticsEnabled = [fixture](bool enabled) { fixture->setAnalyticsEnabled(enabled); };
        d.analyticsDefaults = fixture->analyticsDefaults.get();
        // Not recorded either: copiedTexts() holds the first model's copies only.
        d.copyText = [](const QString &) {};
        d.openUrl = [](const QUrl &) { return true; };
        d.findDesktopAssistant = [] { return std::optional<QString>(); };
        m_second = std::make_unique<SettingsViewModel>(std::move(d));
        QQmlEngine::setObjectOwnership(m_second.get(), QQmlEngine::CppOwnership);
    }
    return m_second.get();
}

QObject *SettingsScreensWorld::appState()
{
    QQmlEngine::setObjectOwnership(m_fixture->stores.store.get(), QQmlEngine::CppOwnership);
    return m_fixture->stores.store.get();
}

QObject *SettingsScreensWorld::mainShell()
{
    if (!m_shell) {
        m_parts = std::make_unique<ShellParts>();
        ShellParts &parts = *m_parts;
        APIClient *client = m_fixture->stores.api.client.get();
        ApplyConfirmationCoordinator::Dependencies prompts;
        prompts.apiClient = client;
        // The same in-memory settings that hold the settings models' preview flag, given to the
        // shell below as well.
        prompts.userDefaults = m_fixture->previewDefaults.get();
        prompts.appState = m_fixture->stores.store.get();
        prompts.clock = &m_fixture->stores.clock;
        parts.prompts = std::make_unique<ApplyConfirmationCoordinator>(prompts);
        ActionToastCoordinator::Dependencies toasts;
        toasts.clock = &m_fixture->stores.clock;
        parts.toasts = std::make_unique<ActionToastCoordinator>(toasts);
        parts.scoring = std::make_unique<ResumeScoringCoordinator>();
        // Separate from the service of updateService(), so the alerts played there don't belong to
        // this one.
        parts.updates = std::make_unique<UpdateService>();
        MainViewModel::Dependencies d;
        d.apiClient = client;
        d.appState = m_fixture->stores.store.get();
        d.applyConfirmation = parts.prompts.get();
        d.actionToast = parts.toasts.get();
        d.scoring = parts.scoring.get();
        d.updates = parts.updates.get();
        d.defaults = m_fixture->previewDefaults.get();
        d.clock = &m_fixture->stores.clock;
        d.isUnitTestHost = true;
        m_shell = std::make_unique<MainViewModel>(d);
        QQmlEngine::setObjectOwnership(m_shell.get(), QQmlEngine::CppOwnership);
    }
    return m_shell.get();
}

QObject *SettingsScreensWorld::authService()
{
    if (!m_auth) {
        SettingsFixture &fixture = *m_fixture;
        const QJsonObject user{{"id", 1}, {"email", "maya.chen@example.com"}, {"name", "Maya Chen"}};
        // The route is in place before the service is made, because its start-up check needs an
        // answer: account 1.
        fixture.backend().on("GET", "/api/roleseek/me",
                             FakeReply::json(200, QJsonObject{{"success", true}, {"user", user}}));
        AuthService::Dependencies d;
        d.api = fixture.stores.api.client.get();
        d.keychain = fixture.stores.api.keychain.get();
        d.clock = &fixture.stores.clock;
        d.googleSignInBaseURL = fixture.backend().url();
        d.resetResumeScoring = [] {};
        d.clearPushRegistrationState = [](bool) {};
        d.clearCrashReporterIdentity = [] {};
        d.trackLaunchForSignedOutStart = [] {};
        d.activateMainWindow = [] {};
        AppState *store = fixture.stores.store.get();
        d.registerAuthenticatedAccount = [store](qint64 accountId) { store->registerAuthenticatedAccount(accountId); };
        d.resetApplicationState = [store] { store->reset(); };
        m_auth = std::make_unique<AuthService>(d);
        QQmlEngine::setObjectOwnership(m_auth.get(), QQmlEngine::CppOwnership);
    }
    return m_auth.get();
}

void SettingsScreensWorld::signIn(int accountId)
{
    // Makes the service if no test step has asked for it yet, with its own start-up check as
    // account 1.
    authService();
    const QJsonObject user{{"id", accountId}, {"email", "sam.okafor@example.com"}, {"name", "Sam Okafor"}};
    m_fixture->backend().on("POST", "/api/auth/mobile",
                            FakeReply::json(200, QJsonObject{{"success", true},
                                                             {"token", "next-access-token"},
                                                             {"refreshToken", "next-refresh-token"},
                                                             {"user", user}}));
    // Only started here: the answer arrives through the event loop, so a test calls settle()
    // before it looks at the result.
    auto task = m_auth->signInWithReview(QStringLiteral("sam.okafor@example.com"), QStringLiteral("password"));
    Q_UNUSED(task); // the service follows it to its end
}

void SettingsScreensWorld::advanceClock(int milliseconds)
{
    m_fixture->advance(std::chrono::milliseconds(milliseconds));
}

void SettingsScreensWorld::settle() { m_fixture->settle(); }

int SettingsScreensWorld::eventCount(const QString &name) const { return int(m_fixture->eventsNamed(name).size()); }

QVariantList SettingsScreensWorld::events(const QString &name) const
{
    QVariantList properties;
    for (const auto &event : m_fixture->eventsNamed(name))
        properties.append(event.properties);
    return properties;
}

QStringList SettingsScreensWorld::copiedTexts() const { return m_fixture->copied; }

QObject *SettingsScreensWorld::updateService()
{
    if (!m_updates) {
        // Made before the service, since makeEngine below captures this address to store the
        // engine. The service lives inside the same struct, so the address stays valid for as long
        // as the service does.
        m_updates = std::make_unique<Updates>();
        UpdateService::Dependencies d;
        d.configuration = [] {
            return UpdateFeedConfiguration::fromEntries(QStringLiteral("production"),
                                                        QStringLiteral("https://downloads.pellora.app/appcast.xml"),
                                                        UpdateDeployment::released());
        };
        d.canaryToken = [] { return std::optional<QString>(); };
        d.makeEngine = [updates = m_updates.get()](PelloraUpdateDriver &driver, PelloraUpdaterDelegate &) {
            auto made = std::make_unique<PlayedUpdateEngine>(driver);
            updates->engine = made.get();
            return made;
        };
        // With no toast to carry it, an offered update has to appear as an alert.
        d.isToastSurfaceAvailable = [] { return false; };
        d.openURL = [](const QUrl &) {};
        // The build that offers are measured against: offerUpdate() offers 6, which is newer than
        // 5.
        d.installedBuild = [] { return std::optional<QString>(QStringLiteral("5")); };
        d.clock = &m_fixture->stores.clock;
        m_updates->service = std::make_unique<UpdateService>(std::move(d));
        m_updates->service->startIfSafe();
        QQmlEngine::setObjectOwnership(m_updates->service.get(), QQmlEngine::CppOwnership);
    }
    return m_updates->service.get();
}

void SettingsScreensWorld::reportUpToDate()
{
    updateService();
    // Asks first, so that the answer played next belongs to a check the user started. The engine
    // must exist by the time the next line uses it.
    m_updates->service->checkForUpdates();
    // Plays the engine's part by calling the driver it was made with; nothing needs to happen once
    // the alert is acknowledged.
    m_updates->engine->driver.showUpdateNotFound(UpdateError::noUpdate(), [] {});
}

void SettingsScreensWorld::offerUpdate()
{
    updateService();
    UpdateOffer offer;
    offer.buildVersion = QStringLiteral("6");
    offer.displayVersion = QStringLiteral("1.1.0");
    m_updates->service->checkForUpdates();
    // The choice made in the alert is discarded, so choosing to install downloads nothing here.
    m_updates->engine->driver.showUpdateFound(offer, UpdateStage::notDownloaded, [](UpdateChoice) {});
}
